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
add_custom_command(
  OUTPUT ${perm_output}
  COMMAND permissions --capability ${perm_capability} --output ${perm_output}.tmp ${perm_manifests}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${perm_output}.tmp ${perm_output}
  COMMAND ${CMAKE_COMMAND} -E remove ${perm_output}.tmp
  DEPENDS permissions ${perm_manifests} ${perm_capability}
  COMMENT "Compiling the permission manifests"
  VERBATIM)
add_library(tervalo_permissions STATIC ${perm_output})
target_include_directories(tervalo_permissions PUBLIC ${perm_root}/src)
target_link_libraries(tervalo_permissions PUBLIC shell_core)
tervalo_warnings(tervalo_permissions)

target_link_libraries(tervalo_app PUBLIC tervalo_permissions)

tervalo_unit_tests(permission_tests
  SOURCES
    ${perm_root}/tests/unit/command_dispatch_test.cpp
    ${perm_root}/tests/unit/gen_permissions_test.cpp
    ${perm_root}/tests/unit/message_channel_test.cpp
    ${perm_root}/tests/unit/path_text_test.cpp
    ${perm_root}/tests/unit/permission_gate_test.cpp
    ${perm_root}/tests/unit/permission_table_test.cpp
    ${perm_root}/tests/unit/script_value_test.cpp
  LIBRARIES tervalo_permissions gen_permissions_lib)
