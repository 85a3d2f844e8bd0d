// Builds the application context from the compiled-in configuration, step by step; each part is
// a local until the context takes it, so a failed step releases what came before in reverse.
#include "app_context.hpp"

#include <memory>
#include <string>
#include <utility>

#include "config.hpp"
#include "shell/context_thread.hpp"
#include "shell/fatal.hpp"
#include "shell/global_script.hpp"
#include "window_icon.hpp"

namespace tervalo {
namespace detail {
namespace {

// The version text is taken by value and parsed once; a malformed text sends the parser's own
// message to shell::fail, so the value is only moved out after that check.
shell::semver parse_version(std::string text) {
  auto version = shell::parse_semver(text);
  if (!version) shell::fail(version.error().message);
  return std::move(version).value();
}

// Every allowed command gets its own compiled copy of the capability's window patterns.
shell::permission_set build_permissions(const shell::capability_source& capability) {
  // Compiles the manifests against the capability; a capability naming a command that no manifest
  // resolves fails here through shell::fail with the builder's message.
  auto permissions = shell::build_permission_set(permission_manifests(), capability);
  if (!permissions) shell::fail(permissions.error().message);
  return std::move(permissions).value();
}

}  // namespace

// The parts are made in the order the context's fields are filled, and inputs replaces only the
// version text and the capability, so a test can make a later step fail after earlier parts
// already exist.
shell::app_context build_app_context(shell::asset_table table, const build_inputs& inputs) {
  shell::app_identity identity = config::identity();
  std::vector<shell::window_config> windows = config::windows();
  shell::app_settings app{std::move(windows), config::security(),
                          config::global_script_interface()};
  shell::build_settings build = config::build();
  shell::bundle_settings bundle = config::bundle();
  shell::app_config configuration{std::move(identity), std::move(app), std::move(build),
                                  std::move(bundle), config::plugins()};

  std::unique_ptr<shell::asset_source> assets =
      std::make_unique<shell::embedded_asset_source>(std::move(table));

  // Copied before configuration is moved into the context, which would leave product_name empty.
  std::string name = configuration.identity.product_name;
  shell::semver version = parse_version(std::string(inputs.package_version));
  shell::package_info package{std::move(name), std::move(version), config::package_description(),
                              config::package_name()};

  // Checked after the configuration and assets exist, so a bad capability in inputs exercises
  // releasing both of them.
  shell::permission_set permissions = build_permissions(inputs.capability);

  std::vector<std::string_view> global_scripts;
  // With the script interface off the list stays empty and no global script is injected into any
  // document.
  if (configuration.app.global_script_interface) global_scripts.push_back(shell::global_script());
  return shell::app_context{std::move(configuration),
                            std::move(package),
                            std::move(assets),
                            std::nullopt,  // no application icon
                            default_window_icon(),
                            std::move(permissions),
                            std::move(global_scripts)};
}

}  // namespace detail

// Uses the default build_inputs, that is the compiled-in version text and the main capability.
shell::app_context build_app_context(shell::asset_table table) {
  return detail::build_app_context(std::move(table), detail::build_inputs{});
}

// Hands the one-argument overload to the shell's thread helper, which runs it and returns the
// built context to the caller.
shell::app_context build_context_on_thread(shell::asset_table table, shell::source_location where) {
  return shell::build_context_on_thread(std::move(table), &build_app_context, where);
}

}  // namespace tervalo
