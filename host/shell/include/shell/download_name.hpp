// Where a download is saved: a free name in the download folder, never over an earlier file.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace shell {

// The page's name without any folder part; "download" when nothing usable is left.
std::string safe_download_name(std::string_view suggested);

// "name.json", else "name (1).json", "name (2).json", ... as browsers number them.
std::filesystem::path free_download_path(
    const std::filesystem::path& folder, std::string_view suggested,
    const std::function<bool(const std::filesystem::path&)>& taken);

}  // namespace shell
