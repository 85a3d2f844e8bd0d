// Assembly of the application and the creation of its windows on the ready event.
#include "shell/application.hpp"

#include <cstdlib>
#include <utility>

#include "shell/environment_request.hpp"
#include "shell/fatal.hpp"
#include "shell/runtime_check.hpp"
#include "shell/window_attributes.hpp"
#include "shell/window_checks.hpp"

namespace shell {

namespace {

// The defaulted location is taken at each call site, so every failure points at the check that
// produced it.
event_failure failure_here(std::string message,
                           shell::source_location where = shell::source_location::current()) {
  return event_failure{std::move(message), where};
}

}  // namespace

app_builder make_app_builder() { return app_builder{}; }

// Runtime availability is probed once here and kept in the loop. runtime_gate later consults it
// each time a window is created.
windowing_runtime create_event_loop(platform& platform,
                                    const std::optional<std::filesystem::path>& runtime_folder,
                                    shell::source_location where) {
  if (!platform.on_main_thread())
    fail("the event loop can only be created on the main thread", where);
  const bool runtime_available = platform.check_webview_runtime(runtime_folder);
  return windowing_runtime{std::make_unique<event_loop>(platform, runtime_available)};
}

// The asset reference is taken from state_ after the move, so it points at the member that lives
// as long as this object. The lambda copies scheme.
built_application::built_application(app_state state, windowing_runtime runtime, std::string scheme,
                                     std::vector<std::string> arguments)
    : state_(std::move(state)), runtime_(std::move(runtime)), arguments_(std::move(arguments)) {
  // The asset source stays with the state for the whole run; workers only read it.
  const asset_source& assets = *state_.assets;
  serving_ = std::make_unique<serving_path>(runtime_.loop->platform(), scheme,
                                            [&assets, scheme](const page_request& request) {
                                              return serve_on_scheme(assets, scheme, request);
                                            });
  // Every call from page script is checked against the permission set before it runs.
  const app_identity& identity = state_.config.identity;
  // origin_url() reads serving_->scheme(), so serving_ must be created before this line.
  channel_ = std::make_unique<message_channel>(
      state_.permissions, origin_url(),
      application_facts{identity.product_name, identity.version, identity.identifier,
                        std::string(package_kind)});
}

std::string built_application::origin_url() const {
  return serving_->scheme() + "://" + std::string(reserved_host_name);
}

// The freeze script always comes first. The global scripts are added only when the global script
// interface is on.
std::vector<std::string_view> built_application::document_scripts() const {
  std::vector<std::string_view> scripts;
  if (state_.config.app.security.freeze_prototype) scripts.push_back(freeze_prototype_script);
  if (state_.config.app.global_script_interface)
    scripts.insert(scripts.end(), state_.global_scripts.begin(), state_.global_scripts.end());
  return scripts;
}

// Windows are created in configuration order. The first failure is prefixed, reported and
// returned, and windows made before it stay open.
std::optional<event_failure> built_application::on_ready(event_loop& loop) {
  for (const window_config& config : state_.config.app.windows) {
    if (!config.create) continue;
    if (auto failure = create_configured_window(loop, config)) {
      failure->message = "Failed to setup app: " + failure->message;
      write_failure_report(failure->message, failure->where);
      return failure;
    }
  }
  return std::nullopt;
}

// The label, icon and data folder are checked before the native window exists. The label is stored
// in loop.windows() only after the web view is created.
std::optional<event_failure> built_application::create_configured_window(
    event_loop& loop, const window_config& config) {
  platform& platform = loop.platform();
  const window_attributes window = window_attributes_from(config);
  web_view_setup web_view;
  web_view.attributes = web_view_attributes_from(config, origin_url());

  // Compared only against windows already registered, that is, those created earlier in this run.
  if (auto checked = check_label(config.label, loop.windows()); !checked)
    return failure_here(checked.error().message);
  auto icon = check_icon(state_.window_icon);
  if (!icon) return failure_here(icon.error().message);

  auto folder = prepare_user_data_folder(config, state_.config.identity.identifier,
                                         platform.local_app_data_folder());
  if (!folder) return failure_here(folder.error().message);

  auto id = platform.create_native_window(window, *icon);
  if (!id) return failure_here(id.error().message);

  if (auto gate = runtime_gate(loop.runtime_available(), platform); !gate)
    return failure_here(gate.error().message);
  web_view.environment = make_environment_request(
      std::move(folder).value(), config, language_tag_from_locale(platform.user_ui_locale()));
  web_view.scripts = document_scripts();
  web_view.scheme = serving_->scheme();
  web_view.requests = serving_.get();
  web_view.label = config.label;
  // The channel is attached only alongside the global scripts, so pages without the interface get
  // no message path.
  if (state_.config.app.global_script_interface) web_view.channel = channel_.get();
  if (auto created = platform.create_web_view(*id, web_view); !created)
    return failure_here(created.error().message);

  loop.windows().insert(*id, config.label);
  return std::nullopt;
}

// These handlers do nothing, and both request handlers answer false every time.
void built_application::on_window_event(std::string_view, window_change) {}
void built_application::on_window_destroyed(std::string_view) {}
bool built_application::on_close_requested(std::string_view) { return false; }
bool built_application::on_exit_requested() { return false; }

// Only windows registered in loop.windows() are hidden.
void built_application::on_exit(event_loop& loop) {
  for (window_id id : loop.windows().ids()) loop.platform().hide_window(id);
}

// The event loop is created, with its main-thread check, before any service runs. On the first
// service error the application is dropped and that error is returned.
result<std::unique_ptr<built_application>> assemble(app_builder builder, app_context context,
                                                    platform& platform, std::string scheme,
                                                    std::vector<std::string> arguments,
                                                    const std::filesystem::path& program_folder) {
  app_state state{std::move(context.config), std::move(context.assets), context.default_window_icon,
                  std::move(context.global_scripts), std::move(context.permissions)};
  const auto folder = runtime_folder(state.config.bundle.windows.web_view_install, program_folder);
  windowing_runtime runtime = create_event_loop(platform, folder);
  auto application = std::make_unique<built_application>(std::move(state), std::move(runtime),
                                                         std::move(scheme), std::move(arguments));
  // Every service is registered before any is initialised, so initialisation can rely on all
  // registrations.
  for (auto& service : builder.services)
    if (auto registered = service->register_service(); !registered) return registered.error();
  for (auto& service : builder.services)
    if (auto initialised = service->initialise(); !initialised) return initialised.error();
  return application;
}

// Never returns normally: it either throws or ends the process.
void run_event_loop(windowing_runtime runtime, built_application& application) {
  event_loop& loop = *runtime.loop;
  loop_end end = loop.run(application);
  // The report was written when the failure arose; unwinding now ends the process with 101.
  if (end.failure) throw fatal_failure{};
  // Ends the process with the status the loop returned.
  loop.platform().exit_process(end.status);
  // exit_process ends the process; the compiler cannot see that through the interface.
  std::abort();
}

}  // namespace shell
