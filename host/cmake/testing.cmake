# Unit-test executables: GoogleTest, discovered by CTest when the tests run.
find_package(GTest REQUIRED)
include(GoogleTest)

# tervalo_unit_tests(<name> SOURCES <files...> LIBRARIES <targets...>)
function(tervalo_unit_tests name)
  cmake_parse_arguments(arg "" "" "SOURCES;LIBRARIES" ${ARGN})
  add_executable(${name} ${arg_SOURCES})
  target_link_libraries(${name} PRIVATE ${arg_LIBRARIES} GTest::gtest GTest::gmock GTest::gtest_main)
  tervalo_warnings(${name})
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 30
                       PROPERTIES TIMEOUT 120)
endfunction()
