# Unit tests of the running program's portable logic, with a scripted platform layer.
tervalo_unit_tests(shell_run_tests
  SOURCES
    application_test.cpp
    browser_keys_test.cpp
    download_name_test.cpp
    download_notices_test.cpp
    environment_request_test.cpp
    event_loop_test.cpp
    runtime_check_test.cpp
    serving_path_test.cpp
    task_pool_test.cpp
    thread_failure_test.cpp
    window_checks_test.cpp
  LIBRARIES shell_run)
target_include_directories(shell_run_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
