// The context-building thread: its stack and names, the value carried back, and how start-up ends
// when the thread cannot start or its build fails.
#include "shell/context_thread.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <fstream>

#include "app_context.hpp"
#include "embedded_assets.hpp"
#include "shell/fatal.hpp"

namespace {

// What the builder sees on the thread it runs on; kept in a global because the builder is a plain
// function that captures nothing.
struct thread_facts {
  std::size_t stack_size = 0;
  std::string system_name;
  std::string report_name;
  pthread_t id{};
};
thread_facts seen;

// Records its own thread's stack size, kernel name, report name and id, then returns a context
// whose asset source holds the table, so the test can check the value crosses back intact.
shell::app_context observing_builder(shell::asset_table table) {
  pthread_attr_t attributes;
  pthread_getattr_np(pthread_self(), &attributes);
  pthread_attr_getstacksize(&attributes, &seen.stack_size);
  pthread_attr_destroy(&attributes);
  // Linux keeps thread names to 16 bytes including the terminator; 32 leaves room.
  char name[32] = {};
  pthread_getname_np(pthread_self(), name, sizeof name);
  seen.system_name = name;
  seen.report_name = std::string(shell::thread_report_name());
  seen.id = pthread_self();
  shell::app_context c;
  c.package.name = "built on the thread";
  c.assets = std::make_unique<shell::embedded_asset_source>(table);
  return c;
}

// The report name stays whole at 32 characters, while the kernel name is cut to its first 15; the
// different id proves the build left the calling thread.
TEST(context_thread, builds_on_a_named_thread_with_an_8_mib_stack) {
  const auto c = shell::build_context_on_thread(tervalo::embedded_asset_table(), observing_builder);
  EXPECT_EQ(c.package.name, "built on the thread");
  ASSERT_NE(c.assets, nullptr);
  EXPECT_TRUE(c.assets->load("/index.html").has_value());
  EXPECT_EQ(seen.stack_size, 8u * 1024 * 1024);
  EXPECT_EQ(seen.report_name, "orvane-generated-context-creator");
  EXPECT_EQ(seen.report_name.size(), 32u);
  EXPECT_EQ(seen.system_name, "orvane-generate") << "cut to Linux's 15 bytes";
  EXPECT_FALSE(pthread_equal(seen.id, pthread_self()));
}

// The program's own builder on the same thread must give the "main" window and major version 1.
TEST(context_thread, the_program_builder_runs_there_too) {
  const auto c = tervalo::build_context_on_thread(tervalo::embedded_asset_table());
  EXPECT_EQ(c.config.app.windows.at(0).label, "main");
  EXPECT_EQ(c.package.version.major, 1u);
}

// shell::fail does not return, so the builder needs no return value.
shell::app_context failing_builder(shell::asset_table) { shell::fail("the check failed"); }

// The threadsafe style re-runs the test binary in the child, needed since the fatal path crosses
// threads; the report names the building thread, then a fixed line closes start-up.
TEST(context_thread_death, failed_build_writes_the_thread_report_then_the_fixed_line) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(shell::build_context_on_thread(tervalo::embedded_asset_table(), failing_builder),
              testing::ExitedWithCode(101),
              testing::MatchesRegex("thread 'orvane-generated-context-creator' failed at "
                                    "tests/unit/context_thread_test\\.cpp:[0-9]+:[0-9]+:\n"
                                    "the check failed\n"
                                    "Orvane's generated context failed during its creation\\.\n"));
}

// Leaves a little room above what is mapped now, so small allocations work but an 8 MiB stack
// does not fit.
void limit_address_space() {
  // The first field of statm is the total mapped size in pages.
  std::ifstream statm("/proc/self/statm");
  unsigned long pages = 0;
  statm >> pages;
  // Pages times the page size gives bytes mapped now; soft and hard limits go 2 MiB above, less
  // than the 8 MiB stack.
  const rlim_t now = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
  const rlimit limit{now + 2 * 1024 * 1024, now + 2 * 1024 * 1024};
  setrlimit(RLIMIT_AS, &limit);
}

void start_without_room() {
  // Runs only inside the death test's child, so the limit never reaches the test process.
  limit_address_space();
  (void)shell::build_context_on_thread(tervalo::embedded_asset_table(), observing_builder);
}

// The creation error is reported as a failure of 'main' with the system's text, number and errno
// name, after unwinding to run_main.
TEST(context_thread_death, a_thread_that_cannot_start_fails_main_after_unwinding) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer needs address space of its own";
#endif
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(shell::run_main(start_without_room)), testing::ExitedWithCode(101),
              testing::MatchesRegex("thread 'main' failed at "
                                    "tests/unit/context_thread_test\\.cpp:[0-9]+:[0-9]+:\n"
                                    "unable to create thread with 8MiB stack: .+ "
                                    "\\(os error [0-9]+, E[A-Z]+\\)\n"));
}

// In-process, run_main returns 101 with the report on stderr, and 0 when the function returns
// normally.
TEST(context_thread, main_boundary_turns_a_fatal_failure_into_status_101) {
  testing::internal::CaptureStderr();
  const int failed = shell::run_main([] { shell::fail("broken"); });
  const std::string report = testing::internal::GetCapturedStderr();
  EXPECT_EQ(failed, 101);
  EXPECT_THAT(report, testing::MatchesRegex("thread 'main' failed at "
                                            "tests/unit/context_thread_test\\.cpp:[0-9]+:[0-9]+:\n"
                                            "broken\n"));
  EXPECT_EQ(shell::run_main([] {}), 0);
}

}  // namespace
