// Exceptions of other kinds than the shell's own that leave a thread's boundary during start-up:
// each is reported once, naming the thread, and the process ends with 101 instead of aborting.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <stdexcept>
#include <string>

#include "app_context.hpp"
#include "embedded_assets.hpp"
#include "shell/context_thread.hpp"
#include "shell/fatal.hpp"

namespace {

struct thrown_case {
  const char* name;
  void (*raise)();
  // The report's message line, as a regular expression.
  const char* message;
};

void PrintTo(const thrown_case& c, std::ostream* out) { *out << c.name; }

void throw_standard() { throw std::runtime_error("settings could not be parsed"); }
// Not derived from std::exception, so it has no text of its own.
void throw_other() { throw 42; }

const thrown_case cases[] = {
    {"standard", throw_standard, "settings could not be parsed"},
    {"other_kind", throw_other, "an exception of no standard kind"},
};

class escaped_exception_death : public testing::TestWithParam<thrown_case> {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// A death test's statement cannot capture, so the case to run is handed over here.
void (*raise_now)() = nullptr;

shell::app_context raising_builder(shell::asset_table) {
  raise_now();
  return {};
}

TEST_P(escaped_exception_death, in_the_context_build_ends_with_the_thread_report_and_main_line) {
  raise_now = GetParam().raise;
  EXPECT_EXIT(
      shell::build_context_on_thread(tervalo::embedded_asset_table(), raising_builder),
      testing::ExitedWithCode(101),
      testing::MatchesRegex(std::string("thread 'orvane-generated-context-creator' failed "
                                        "at shell/core/context_thread\\.cpp:[0-9]+:[0-9]+:\n") +
                            GetParam().message +
                            "\nOrvane's generated context failed during its creation\\.\n"));
}

TEST_P(escaped_exception_death, on_the_main_thread_ends_with_its_report) {
  raise_now = GetParam().raise;
  EXPECT_EXIT(std::exit(shell::run_main([] { raise_now(); })), testing::ExitedWithCode(101),
              testing::MatchesRegex(std::string("thread 'main' failed at "
                                                "shell/core/fatal\\.cpp:[0-9]+:[0-9]+:\n") +
                                    GetParam().message + "\n"));
}

INSTANTIATE_TEST_SUITE_P(kinds, escaped_exception_death, testing::ValuesIn(cases),
                         [](const auto& c) { return std::string(c.param.name); });

}  // namespace
