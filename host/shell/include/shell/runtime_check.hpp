// The web view runtime: its install folder from the configuration, the gate before every web view
// and the text of the dialog shown when it is missing.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "platform/platform.hpp"
#include "shell/app_config.hpp"
#include "shell/result.hpp"

namespace shell {

inline constexpr std::string_view runtime_name = "WebKitGTK 4.1";
inline constexpr std::string_view runtime_download_page =
    "https://packages.debian.org/stable/libwebkit2gtk-4.1-0";
inline constexpr std::string_view runtime_missing_error =
    "Could not find the webview runtime, make sure it is installed";

// Only a fixed runtime names a folder, taken relative to the program's own folder.
std::optional<std::filesystem::path> runtime_folder(const web_view_install_mode& mode,
                                                    const std::filesystem::path& program_folder);

runtime_missing_text runtime_missing_dialog_text();

// With no runtime: the dialog, and then the failure that ends the web view's creation.
result<void> runtime_gate(bool runtime_available, platform& platform);

}  // namespace shell
