// Where a download is saved: a free name in the download folder, never over an earlier file.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

// The page's name without any folder part; "download" when nothing usable is left.
std::string safe_download_name(std::string_view suggested);

// The first folder, in the order given, that the web view can write into: it holds a path as
// UTF-8 text, and a file whose folder's name is not valid UTF-8 it neither writes nor fails, so
// such a folder is passed over. The first one when none will do.
std::filesystem::path writable_download_folder(const std::vector<std::filesystem::path>& folders);

// "name.json", else "name (1).json", "name (2).json", ... as browsers number them.
std::filesystem::path free_download_path(
    const std::filesystem::path& folder, std::string_view suggested,
    const std::function<bool(const std::filesystem::path&)>& taken);

}  // namespace shell
