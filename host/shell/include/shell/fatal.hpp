// Fatal failures: a report on standard error naming the thread and the source location, then an
// unwind to the thread's boundary, which ends the process with status 101.
#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <utility>

#include "shell/source_location.hpp"

namespace shell {

inline constexpr int failure_exit_status = 101;

// Carries no details: the report has already been written when it is thrown.
class fatal_failure final : public std::exception {
 public:
  const char* what() const noexcept override { return "fatal failure (already reported)"; }
};

// The name under which the calling thread's failure reports name it.
void set_thread_report_name(std::string name);
std::string_view thread_report_name() noexcept;

// "thread '<name>' failed at <file>:<line>:<column>:" and the message, each on its own line.
std::string failure_report(std::string_view thread, std::string_view message,
                           const shell::source_location& where);

// Writes the report straight to file descriptor 2; a failed write is ignored.
void write_failure_report(std::string_view message, const shell::source_location& where);

// Reports a fatal failure of the calling thread and unwinds to its boundary; exceptions are used
// here because the functions it escapes from have no error return by design.
[[noreturn]] void fail(std::string_view message,
                       shell::source_location where = shell::source_location::current());

// For a thread's boundary, inside a catch handler: reports the exception being handled, which is
// not the shell's own kind and so has not been reported yet, with its what() as the message.
void report_escaped_exception(shell::source_location where = shell::source_location::current());

// A thread's boundary: runs body and tells whether it came to its end. Any exception that unwinds
// out of body has released what body held and gives false; it has been reported, where it was
// raised for the shell's own kind, else here with where as the place.
template <class Body>
bool ran_within_boundary(Body&& body,
                         shell::source_location where = shell::source_location::current()) {
  try {
    std::forward<Body>(body)();
    return true;
  } catch (const fatal_failure&) {
  } catch (...) {
    report_escaped_exception(where);
  }
  return false;
}

// Ends the process with failure_exit_status after a failure was reported, from any thread:
// standard output is flushed, and nothing is unwound or released, since other threads may still
// be using it.
[[noreturn]] void end_after_failure();

// The boundary of the main thread: names it "main" and runs body; any exception that unwinds out
// of body has released what body held and gives failure_exit_status (reported first unless it is
// the shell's own kind), otherwise 0.
int run_main(void (*body)());

}  // namespace shell
