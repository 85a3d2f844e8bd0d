// Start-up: builder, context on its own thread, assembly, then the message loop.
#include "start.hpp"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "app_context.hpp"
#include "platform/gtk/gtk_platform.hpp"
#include "shell/application.hpp"
#include "shell/fatal.hpp"

namespace tervalo {

namespace {

struct start_values {
  std::vector<std::string> arguments;
  shell::asset_table (*assets)() noexcept = nullptr;
};

start_values& start() {
  static start_values values;
  return values;
}

std::filesystem::path program_folder() {
  std::error_code ec;
  auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path{} : self.parent_path();
}

void start_up() {
  // 1. The builder, with the shell's defaults; the program adds nothing to it.
  shell::app_builder builder = shell::make_app_builder();
  // 2. The context, built on a thread of its own; a failure there has ended the process.
  shell::app_context context = build_context_on_thread(start().assets());
  // 3. The assembly. The platform lives as long as the process: the loop never returns.
  auto* platform = new shell::gtk::gtk_platform();
  auto built =
      shell::assemble(std::move(builder), std::move(context), *platform, std::string(origin_scheme),
                      std::move(start().arguments), program_folder());
  // 4. The partly built application is gone with the failed result; only the report is left.
  if (!built) {
    shell::write_failure_report(std::string(startup_failure_message) + ": " + built.error().message,
                                shell::source_location::current());
    throw shell::fatal_failure{};
  }
  // 5. Run; the loop ends the process.
  std::unique_ptr<shell::built_application> application = std::move(built).value();
  shell::windowing_runtime runtime = application->take_runtime();
  shell::run_event_loop(std::move(runtime), *application);
}

}  // namespace

void run_program(int argc, char** argv, shell::asset_table (*assets)() noexcept) {
  // Recorded, never interpreted.
  start().arguments.assign(argv, argv + argc);
  start().assets = assets;
  const int status = shell::run_main(start_up);
  std::fflush(stdout);
  std::fflush(stderr);
  _exit(status);
}

}  // namespace tervalo
