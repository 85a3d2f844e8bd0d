// Naming the shell's threads and starting them inside their boundary.
#include "shell/thread_start.hpp"

#include <pthread.h>

#include <cstddef>
#include <utility>

#include "shell/fatal.hpp"

namespace shell {
namespace {

// Linux keeps 15 bytes of a thread's name.
constexpr std::size_t system_name_limit = 15;

}  // namespace

void name_this_thread(std::string name) {
  (void)pthread_setname_np(pthread_self(), name.substr(0, system_name_limit).c_str());
  set_thread_report_name(std::move(name));
}

std::thread start_thread(std::string name, std::function<void()> body,
                         shell::source_location where) {
  return std::thread([name = std::move(name), body = std::move(body), where]() mutable {
    name_this_thread(std::move(name));
    // Nothing waits for this thread's result, so its failure cannot be handed on: the process
    // ends here, as it would on the main thread.
    if (!ran_within_boundary(body, where)) end_after_failure();
  });
}

}  // namespace shell
