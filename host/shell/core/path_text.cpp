// Path texts: the rules a script would expect of POSIX paths.
#include "shell/path_text.hpp"

namespace shell {
namespace {

// Stops at a single character, so the root "/" is never emptied.
std::string_view trim_trailing_slashes(std::string_view path) {
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  return path;
}

}  // namespace

bool is_absolute_path(std::string_view path) { return !path.empty() && path.front() == '/'; }

std::string normalise_path(std::string_view path) {
  const bool absolute = is_absolute_path(path);
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  // The <= reads the last segment too, including an empty one after a trailing slash.
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view part = path.substr(start, end - start);
    // "a/../../b" gives "../b", because a relative path keeps the '..' it cannot cancel. "/../b"
    // gives "/b", because '..' at the root is dropped.
    if (part == "..") {
      if (!parts.empty() && parts.back() != "..") {
        parts.pop_back();
      } else if (!absolute) {
        parts.push_back(part);
      }
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  std::string out = absolute ? "/" : "";
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i) out += '/';
    out += parts[i];
  }
  // An empty result means the current directory, so "a/.." gives ".".
  return out.empty() ? "." : out;
}

std::string join_paths(const std::vector<std::string>& parts) {
  std::string joined;
  for (const std::string& part : parts) {
    // Empty parts are skipped. An absolute part in the middle is simply appended and then
    // normalised: {"a", "/b"} gives "a/b".
    if (part.empty()) continue;
    if (!joined.empty()) joined += '/';
    joined += part;
  }
  return normalise_path(joined);
}

std::string resolve_paths(std::string_view base, const std::vector<std::string>& parts) {
  std::string path;
  for (const std::string& part : parts) {
    if (part.empty()) continue;
    // An absolute part discards everything before it: {"a", "/b", "c"} gives "/b/c".
    if (is_absolute_path(part) || path.empty()) {
      path = part;
    } else {
      path += '/' + part;
    }
  }
  // A result that is still relative goes under base. With no parts, this is base + "/", which
  // normalises back to base.
  if (!is_absolute_path(path)) path = std::string(base) + '/' + path;
  return normalise_path(path);
}

std::string parent_path(std::string_view path) {
  path = trim_trailing_slashes(path);
  const auto slash = path.rfind('/');
  // With no slash, the parent is the current directory: "a.txt" gives ".".
  if (slash == std::string_view::npos) return ".";
  if (slash == 0) return "/";
  return std::string(trim_trailing_slashes(path.substr(0, slash)));
}

std::string file_name(std::string_view path, std::string_view suffix) {
  path = trim_trailing_slashes(path);
  if (path == "/") return "";
  const auto slash = path.rfind('/');
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  // The suffix is removed only if something remains. file_name("a.txt", ".txt") gives "a", while
  // ".txt" stays ".txt".
  if (!suffix.empty() && name.size() > suffix.size() && name.ends_with(suffix)) {
    name.remove_suffix(suffix.size());
  }
  return std::string(name);
}

std::string extension(std::string_view path) {
  const std::string name = file_name(path);
  const auto dot = name.rfind('.');
  // A leading dot starts no extension, so ".bashrc" gives "". The returned extension excludes the
  // dot.
  if (dot == std::string::npos || dot == 0) return "";
  return name.substr(dot + 1);
}

}  // namespace shell
