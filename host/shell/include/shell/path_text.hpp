// POSIX path texts taken apart and put together, without touching the file system.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace shell {

// Removes empty and "." parts, resolves ".." against the part before it (never above the root
// of an absolute path) and drops a trailing "/"; "" becomes ".".
std::string normalise_path(std::string_view path);
// The parts joined with "/" and normalised; an absolute part does not restart the path.
std::string join_paths(const std::vector<std::string>& parts);
// As join, except that an absolute part starts the path anew; a result that is still relative
// is taken relative to base.
std::string resolve_paths(std::string_view base, const std::vector<std::string>& parts);
// "/a/b" -> "/a", "a" -> ".", "/" -> "/".
std::string parent_path(std::string_view path);
// The last part; with suffix, without it when it ends so (and is not all of it).
std::string file_name(std::string_view path, std::string_view suffix = {});
// After the last "." of the last part, without the dot; "" for none or a leading dot only.
std::string extension(std::string_view path);
bool is_absolute_path(std::string_view path);

}  // namespace shell
