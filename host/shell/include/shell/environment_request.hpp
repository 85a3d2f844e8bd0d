// What the web view's environment is created with: the user data folder and the options, as data.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "shell/result.hpp"
#include "shell/window_config.hpp"

namespace shell {

struct environment_request {
  // No folder leaves the choice of location to the web view.
  std::optional<std::filesystem::path> user_data_folder;
  std::string browser_arguments;
  std::string language;
  std::string target_version;
  bool tracking_prevention = true;
  bool extensions = false;
  shell::scroll_bar_style scroll_bar_style = scroll_bar_style::standard;
  // Media may start playing without a user gesture.
  bool autoplay_without_gesture = true;
};

inline constexpr std::string_view target_runtime_version = "143.0.3650.58";

// The configured arguments replace everything; otherwise the shell's defaults and the proxy.
std::string browser_arguments(const window_config& config);

// "en_US.UTF-8" and "sr_RS@latin" become "en-US" and "sr-Latn-RS"; "C" and "POSIX" become "".
std::string language_tag_from_locale(std::string_view locale);

environment_request make_environment_request(std::optional<std::filesystem::path> user_data_folder,
                                             const window_config& config, std::string language);

// The configured folder, or the application identifier under the local application-data folder,
// created with its parents when missing; no folder at all when the base folder is unknown.
result<std::optional<std::filesystem::path>> prepare_user_data_folder(
    const window_config& config, std::string_view identifier,
    const std::optional<std::filesystem::path>& local_app_data);

}  // namespace shell
