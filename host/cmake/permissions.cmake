# The permission set, the permission check and the script message channel, with their tests.
# Included from the top of the host project once shell_core and tervalo_app exist.
set(perm_root ${CMAKE_CURRENT_LIST_DIR}/..)

add_subdirectory(${perm_root}/gen/permissions ${CMAKE_BINARY_DIR}/gen/permissions)

target_sources(shell_core PRIVATE
  ${perm_root}/shell/core/command_dispatch.cpp
  ${perm_root}/shell/core/commands_app_event.cpp
  ${perm_root}/shell/core/commands_path.cpp
  ${perm_root}/shell/core/commands_window.cpp
  ${perm_root}/shell/core/event_hub.cpp
  ${perm_root}/shell/core/message_channel.cpp
  ${perm_root}/shell/core/path_text.cpp
  ${perm_root}/shell/core/permission_gate.cpp
  ${perm_root}/shell/core/permission_set.cpp
  ${perm_root}/shell/core/script_value.cpp
)

# The manifests are read at build time only; the program carries the generated tables.
file(GLOB perm_manifests CONFIGURE_DEPENDS ${perm_root}/config/permissions/*.json)
set(perm_capability ${perm_root}/config/permissions/capability/main-window.json)
set(perm_output ${CMAKE_BINARY_DIR}/generated/permission_data.cpp)
tervalo_generate(OUTPUT ${perm_output} GENERATOR permissions
                 ARGS --capability ${perm_capability} ${perm_manifests}
                 DEPENDS ${perm_manifests} ${perm_capability})
add_library(tervalo_permissions STATIC ${perm_output})
target_include_directories(tervalo_permissions PUBLIC ${perm_root}/src)
target_link_libraries(tervalo_permissions PUBLIC shell_core)
tervalo_warnings(tervalo_permissions)

target_link_libraries(tervalo_app PUBLIC tervalo_permissions)

# The fuzz build runs its fuzz targets only.
if(TERVALO_FUZZ)
  return()
endif()

tervalo_unit_tests(permission_tests
  SOURCES
    ${perm_root}/tests/unit/command_dispatch_test.cpp
    ${perm_root}/tests/unit/gen_permissions_test.cpp
    ${perm_root}/tests/unit/message_channel_test.cpp
    ${perm_root}/tests/unit/path_text_test.cpp
    ${perm_root}/tests/unit/permission_gate_test.cpp
    ${perm_root}/tests/unit/permission_table_test.cpp
    ${perm_root}/tests/unit/script_value_test.cpp
  LIBRARIES tervalo_app tervalo_permissions gen_permissions_lib)

# The channel in the real web view; the test links the runtime itself to drive its windows.
pkg_check_modules(webkit_for_tests REQUIRED IMPORTED_TARGET webkit2gtk-4.1)
find_program(XVFB_RUN xvfb-run REQUIRED)
add_executable(script_channel_e2e ${perm_root}/tests/e2e/script_channel_e2e.cpp)
target_include_directories(script_channel_e2e PRIVATE ${perm_root}/shell/platform/gtk)
target_link_libraries(script_channel_e2e PRIVATE shell_gtk tervalo_permissions
                      PkgConfig::webkit_for_tests GTest::gtest_main)
target_compile_definitions(script_channel_e2e PRIVATE
  TERVALO_PROBE_FILE="${perm_root}/tests/e2e/channel_probe.html"
  TERVALO_PAGE_FILE="${perm_root}/../src/index.html")
tervalo_warnings(script_channel_e2e)
add_test(NAME e2e_script_channel
         COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1024x24 -nolisten tcp"
                 $<TARGET_FILE:script_channel_e2e>)
# The toolkit keeps its caches until the process ends; those are no leaks of ours.
# Each web view test keeps both cores busy; counted so, fewer of them run side by side.
set_tests_properties(e2e_script_channel PROPERTIES TIMEOUT 120 LABELS e2e PROCESSORS 2
                     ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0;NO_AT_BRIDGE=1")

# The real program with a probe page in place of the workbench, to call through its channel.
tervalo_embed_assets(
  OUTPUT ${CMAKE_BINARY_DIR}/generated/channel_probe_assets.cpp
  FUNCTION tervalo::probe_asset_table
  ASSETS /index.html=${perm_root}/tests/e2e/channel_program_probe.html)
tervalo_program(tervalo_channel_probe
  SOURCES ${perm_root}/tests/e2e/probe_main.cpp ${CMAKE_BINARY_DIR}/generated/channel_probe_assets.cpp
  PLATFORM shell_gtk)
target_include_directories(tervalo_channel_probe PRIVATE ${perm_root}/tests/e2e)
add_test(NAME e2e_channel_program
         COMMAND bash ${perm_root}/tests/e2e/channel_program_test.sh
                 $<TARGET_FILE:tervalo_channel_probe>)
set_tests_properties(e2e_channel_program PROPERTIES TIMEOUT 120 SKIP_RETURN_CODE 77 LABELS e2e
                     PROCESSORS 2)
