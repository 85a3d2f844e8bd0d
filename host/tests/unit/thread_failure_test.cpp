// A failure on a thread the shell starts beside the main one, of the shell's own kind or any
// other: the process ends with one report naming that thread and status 101, not an abort.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>
#include <tuple>

#include "shell/colour_scheme.hpp"
#include "shell/fatal.hpp"
#include "shell/task_pool.hpp"

namespace {

struct thread_case {
  const char* name;
  // Runs raise on that thread and waits for it.
  void (*run_on_thread)(void (*raise)());
  // The thread's name in the report, as a regular expression.
  const char* thread;
  // Where the thread's boundary is, which reports an exception of no shell kind.
  const char* boundary_file;
};

struct raise_case {
  const char* name;
  void (*raise)();
  const char* message;
  // The shell's own failures are reported where they are raised.
  bool reported_here;
};

void PrintTo(const thread_case& c, std::ostream* out) { *out << c.name; }
void PrintTo(const raise_case& c, std::ostream* out) { *out << c.name; }

// The pool's end runs what was submitted, so the job has run, or ended the process, by then.
void in_a_pool_job(void (*raise)()) {
  shell::task_pool pool(2);
  pool.submit(raise);
}

void in_the_reader(void (*raise)()) { shell::start_colour_scheme_reader(raise).join(); }

const thread_case threads[] = {
    {"pool_job", in_a_pool_job, "task-pool-[12]", "shell/core/task_pool\\.cpp"},
    {"reader", in_the_reader, "colour-scheme-reader", "shell/core/colour_scheme\\.cpp"},
};

const raise_case raises[] = {
    {"standard", [] { throw std::runtime_error("the response could not be built"); },
     "the response could not be built", false},
    // Not derived from std::exception, so it has no text of its own.
    {"other_kind", [] { throw 42; }, "an exception of no standard kind", false},
    {"fatal", [] { shell::fail("the asset vanished"); }, "the asset vanished", true},
};

class thread_failure_death : public testing::TestWithParam<std::tuple<thread_case, raise_case>> {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_P(thread_failure_death, ends_the_process_with_the_report_naming_the_thread) {
  const auto& [thread, raise] = GetParam();
  const std::string report =
      std::string("thread '") + thread.thread + "' failed at " +
      (raise.reported_here ? "tests/unit/thread_failure_test\\.cpp" : thread.boundary_file) +
      ":[0-9]+:[0-9]+:\n" + raise.message + "\n";
  EXPECT_EXIT(thread.run_on_thread(raise.raise),
              testing::ExitedWithCode(shell::failure_exit_status), testing::MatchesRegex(report));
}

INSTANTIATE_TEST_SUITE_P(threads, thread_failure_death,
                         testing::Combine(testing::ValuesIn(threads), testing::ValuesIn(raises)),
                         [](const auto& c) {
                           return std::string(std::get<0>(c.param).name) + "_" +
                                  std::get<1>(c.param).name;
                         });

}  // namespace
