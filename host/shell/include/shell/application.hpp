// The application: its builder, the assembly from the application context, the windowing runtime
// and the set-up of the configured windows on the loop's ready event.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.hpp"
#include "shell/app_context.hpp"
#include "shell/event_loop.hpp"
#include "shell/message_channel.hpp"
#include "shell/result.hpp"
#include "shell/serving_path.hpp"
#include "shell/source_location.hpp"

namespace shell {

// A built-in service of the shell: registered during the assembly, then initialised.
class builtin_service {
 public:
  virtual ~builtin_service() = default;
  virtual result<void> register_service() = 0;
  virtual result<void> initialise() = 0;
};

struct app_builder {
  std::vector<std::unique_ptr<builtin_service>> services;
};

// The shell's default settings: this shell has no built-in services of its own.
app_builder make_app_builder();

// The message loop and its runtime-available flag, owned by the application until it runs.
struct windowing_runtime {
  std::unique_ptr<event_loop> loop;
};

// Checks the thread and tests for the web view runtime once; a failure here ends the process.
windowing_runtime create_event_loop(
    platform& platform, const std::optional<std::filesystem::path>& runtime_folder,
    shell::source_location where = shell::source_location::current());

struct app_state {
  app_config config;
  std::unique_ptr<asset_source> assets;
  icon_image window_icon;
  std::vector<std::string_view> global_scripts;
  permission_set permissions;
};

// How the program was packaged on this platform, as page script may ask.
inline constexpr std::string_view package_kind = "deb";

// A script run before the page that makes the built-in prototypes unchangeable.
inline constexpr std::string_view freeze_prototype_script =
    "Object.freeze(Object.prototype);Object.freeze(Function.prototype);";

class built_application final : public loop_receiver {
 public:
  // The private origin is the scheme with the reserved host name.
  built_application(app_state state, windowing_runtime runtime, std::string scheme,
                    std::vector<std::string> arguments);

  // Takes the windowing runtime out; the application stays the receiver of its events.
  windowing_runtime take_runtime() noexcept { return std::move(runtime_); }

  const app_state& state() const noexcept { return state_; }
  const std::vector<std::string>& arguments() const noexcept { return arguments_; }

  std::optional<event_failure> on_ready(event_loop& loop) override;
  void on_window_event(std::string_view label, window_change change) override;
  void on_window_destroyed(std::string_view label) override;
  bool on_close_requested(std::string_view label) override;
  bool on_exit_requested() override;
  void on_exit(event_loop& loop) override;

  // One window record: checks, user data folder, native window, web view, in that order.
  std::optional<event_failure> create_configured_window(event_loop& loop,
                                                        const window_config& config);

 private:
  std::vector<std::string_view> document_scripts() const;
  std::string origin_url() const;

  app_state state_;
  windowing_runtime runtime_;
  std::unique_ptr<serving_path> serving_;
  std::vector<std::string> arguments_;
  std::unique_ptr<message_channel> channel_;
};

// The assembly: application state, install mode, windowing runtime, built application, services.
result<std::unique_ptr<built_application>> assemble(app_builder builder, app_context context,
                                                    platform& platform, std::string scheme,
                                                    std::vector<std::string> arguments,
                                                    const std::filesystem::path& program_folder);

// Runs the loop with the application as receiver and ends the process with its status; a failure
// held by the loop is re-raised as a fatal failure of the main thread.
[[noreturn]] void run_event_loop(windowing_runtime runtime, built_application& application);

}  // namespace shell
