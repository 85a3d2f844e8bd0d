// The application configuration: identity, application, build and bundle settings.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "shell/window_config.hpp"

namespace shell {

struct app_identity {
  std::string product_name;
  std::string version;
  std::string identifier;
};

struct asset_protocol_settings {
  bool enabled = false;
  std::vector<std::string> allowed_paths;
};

// How messages from page script reach the host.
enum class script_pattern { brownfield, isolation };

using header_list = std::vector<std::pair<std::string, std::string>>;

struct security_settings {
  std::optional<std::string> content_security_policy;
  std::optional<std::string> dev_content_security_policy;
  // Stops the shell from adding its own entries to a configured policy.
  bool policy_left_unmodified = false;
  bool freeze_prototype = false;
  asset_protocol_settings asset_protocol;
  script_pattern pattern = script_pattern::brownfield;
  std::vector<std::string> capabilities;
  std::optional<header_list> headers;
};

struct app_settings {
  std::vector<window_config> windows;
  security_settings security;
  // Exposes the shell's script interface to the page as a global object.
  bool global_script_interface = false;
};

struct build_settings {
  std::optional<std::string> frontend_directory;
  std::optional<std::string> development_url;
};

enum class web_view_install_kind {
  download_bootstrapper,
  embed_bootstrapper,
  offline_installer,
  fixed_runtime,
  skip
};

struct web_view_install_mode {
  web_view_install_kind kind = web_view_install_kind::download_bootstrapper;
  bool silent = true;
  // Only with fixed_runtime: the folder that holds the runtime.
  std::optional<std::string> fixed_runtime_path;
};

struct windows_bundle_settings {
  std::optional<std::string> digest_algorithm;
  std::optional<std::string> certificate_thumbprint;
  std::optional<std::string> timestamp_url;
  bool timestamp_protocol = false;
  web_view_install_mode web_view_install;
  bool allow_downgrades = true;
  std::optional<std::string> sign_command;
};

struct bundle_settings {
  bool active = false;
  std::vector<std::string> icon;
  // Empty: every package kind the packager offers for the platform.
  std::vector<std::string> targets;
  bool create_updater_artifacts = false;
  std::optional<std::string> publisher;
  std::optional<std::string> homepage;
  std::optional<std::string> category;
  std::optional<std::string> short_description;
  std::optional<std::string> long_description;
  std::optional<std::string> copyright;
  std::optional<std::string> license;
  std::vector<std::string> resources;
  std::vector<std::string> file_associations;
  std::vector<std::string> external_programs;
  bool use_local_tools_dir = false;
  windows_bundle_settings windows;
};

struct app_config {
  app_identity identity;
  app_settings app;
  build_settings build;
  bundle_settings bundle;
  std::vector<std::pair<std::string, std::string>> plugins;
};

}  // namespace shell
