# The program and the start-up sequence it shares with its test and benchmark builds.
add_library(tervalo_start OBJECT start.cpp)
target_link_libraries(tervalo_start PUBLIC tervalo_app shell_run PkgConfig::gtk3)
tervalo_warnings(tervalo_start)

# tervalo_program(<name> SOURCES <main.cpp ...> PLATFORM <platform library>)
function(tervalo_program name)
  cmake_parse_arguments(arg "" "PLATFORM" "SOURCES;LIBRARIES" ${ARGN})
  add_executable(${name} ${arg_SOURCES})
  target_link_libraries(${name} PRIVATE tervalo_start ${arg_PLATFORM} ${arg_LIBRARIES} shell_oom)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src)
  tervalo_warnings(${name})
endfunction()

tervalo_program(tervalo SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp PLATFORM shell_gtk)
