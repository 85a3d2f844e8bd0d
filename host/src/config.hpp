// The application configuration compiled in from config/app.json; each function builds one part
// with owned texts, in the order the context builder asks for them.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "shell/app_config.hpp"

namespace tervalo::config {

shell::app_identity identity();
// The version as text in read-only data, for the package information's parsed copy.
std::string_view version_text() noexcept;
std::vector<shell::window_config> windows();
shell::security_settings security();
bool global_script_interface() noexcept;
shell::build_settings build();
shell::bundle_settings bundle();
std::vector<std::pair<std::string, std::string>> plugins();
std::string_view package_description() noexcept;
std::string_view package_name() noexcept;

}  // namespace tervalo::config
