// The runtime gate and the runtime-missing dialog's text.
#include "shell/runtime_check.hpp"

#include <string>

namespace shell {

// Gives a folder only for a fixed-runtime install that names a path. That path is joined to the
// program folder, and by std::filesystem rules an absolute path replaces the program folder.
std::optional<std::filesystem::path> runtime_folder(const web_view_install_mode& mode,
                                                    const std::filesystem::path& program_folder) {
  if (mode.kind != web_view_install_kind::fixed_runtime || !mode.fixed_runtime_path)
    return std::nullopt;
  return program_folder / *mode.fixed_runtime_path;
}

runtime_missing_text runtime_missing_dialog_text() {
  runtime_missing_text text;
  text.title = "Error";
  text.before_link = "Could not find the " + std::string(runtime_name) +
                     " runtime.\n\nMake sure it is installed or download it from ";
  text.link = std::string(runtime_download_page);
  text.after_link =
      "\n\nYou may have it installed on another user account, but it is not available for this "
      "one.\n";
  return text;
}

// With no runtime, the dialog is requested before the error is returned, so both happen on every
// failed gate.
result<void> runtime_gate(bool runtime_available, platform& platform) {
  if (runtime_available) return {};
  platform.show_runtime_missing_dialog(runtime_missing_dialog_text());
  return make_error(std::string(runtime_missing_error));
}

}  // namespace shell
