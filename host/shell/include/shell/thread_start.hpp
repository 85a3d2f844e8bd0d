// Threads of the shell's own making: named for their failure reports, and each inside a boundary
// so that a failure on it ends the process with a report instead of an abort.
#pragma once

#include <functional>
#include <string>
#include <thread>

#include "shell/source_location.hpp"

namespace shell {

// Names the calling thread: in its failure reports, and as its system name as far as that fits.
void name_this_thread(std::string name);

// Starts a thread that runs body under the name. A failure that leaves body ends the whole
// process with failure_exit_status after its report; an exception of no shell kind is reported
// at where, the place that started the thread.
std::thread start_thread(std::string name, std::function<void()> body,
                         shell::source_location where = shell::source_location::current());

}  // namespace shell
