// Failure reports, the boundary of the main thread and the end after a failure.
#include "shell/fatal.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace shell {
namespace {

// Each thread keeps its own name for reports. Threads that never call set_thread_report_name
// report as "<unnamed>".
thread_local std::string report_name = "<unnamed>";

void write_all(int fd, std::string_view text) {
  while (!text.empty()) {
    // A write interrupted by a signal is retried, and a partial write continues with the rest. Any
    // other error, or a write of zero bytes, stops without reporting.
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
}

}  // namespace

void set_thread_report_name(std::string name) { report_name = std::move(name); }

std::string_view thread_report_name() noexcept { return report_name; }

std::string failure_report(std::string_view thread, std::string_view message,
                           const shell::source_location& where) {
  std::string text = "thread '";
  text += thread;
  text += "' failed at ";
  text += where.file_name();
  // The heading reads like "thread 'main' failed at a.cpp:12:5:", and the message follows on the
  // next line.
  text += ':' + std::to_string(where.line()) + ':' + std::to_string(where.column()) + ":\n";
  text += message;
  text += '\n';
  return text;
}

void write_failure_report(std::string_view message, const shell::source_location& where) {
  write_all(STDERR_FILENO, failure_report(thread_report_name(), message, where));
}

void fail(std::string_view message, shell::source_location where) {
  write_failure_report(message, where);
  // The report is written before the throw, so it appears even if nothing catches fatal_failure.
  throw fatal_failure{};
}

void report_escaped_exception(shell::source_location where) {
  std::string message = "an exception of no standard kind";
  try {
    // Rethrows the exception currently being handled, so this must run inside a catch block.
    // Otherwise std::terminate is called.
    throw;
  } catch (const std::exception& e) {
    message = e.what();
  } catch (...) {
  }
  write_failure_report(message, where);
}

void end_after_failure() {
  std::fflush(stdout);
  // _Exit skips destructors and atexit handlers, so stdout is flushed by hand first. Reports to
  // stderr went out directly through write.
  std::_Exit(failure_exit_status);
}

int run_main(void (*body)()) {
  set_thread_report_name("main");
  return ran_within_boundary(body) ? 0 : failure_exit_status;
}

}  // namespace shell
