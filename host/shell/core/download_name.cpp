// Picks the file a download is written to.
#include "shell/download_name.hpp"

#include <algorithm>

#include "shell/text.hpp"

namespace shell {

std::string safe_download_name(std::string_view suggested) {
  // The name comes from the page: it must not lead out of the download folder.
  const auto slash = suggested.find_last_of("/\\");
  if (slash != std::string_view::npos) suggested.remove_prefix(slash + 1);
  std::string name;
  for (char c : suggested)
    if (static_cast<unsigned char>(c) >= 0x20) name += c;
  if (name.empty() || name == "." || name == "..") return "download";
  return name;
}

std::filesystem::path writable_download_folder(const std::vector<std::filesystem::path>& folders) {
  const auto it = std::find_if(folders.begin(), folders.end(),
                               [](const auto& folder) { return is_valid_utf8(folder.native()); });
  if (it != folders.end()) return *it;
  return folders.empty() ? std::filesystem::path() : folders.front();
}

std::filesystem::path free_download_path(
    const std::filesystem::path& folder, std::string_view suggested,
    const std::function<bool(const std::filesystem::path&)>& taken) {
  const std::string name = safe_download_name(suggested);
  std::filesystem::path candidate = folder / name;
  if (!taken(candidate)) return candidate;
  // The number goes before the extension; a leading dot starts no extension.
  auto dot = name.rfind('.');
  if (dot == 0 || dot == std::string::npos) dot = name.size();
  const std::string stem = name.substr(0, dot);
  const std::string extension = name.substr(dot);
  for (unsigned n = 1;; ++n) {
    candidate = folder / (stem + " (" + std::to_string(n) + ")" + extension);
    if (!taken(candidate)) return candidate;
  }
}

}  // namespace shell
