// The compiled-in form of the permission manifests and of a capability: views of read-only data.
#pragma once

#include <span>
#include <string_view>

namespace shell {

struct permission_source {
  std::string_view identifier;
  std::span<const std::string_view> allowed_commands;
  std::span<const std::string_view> denied_commands;
};

struct manifest_source {
  std::string_view plugin;
  std::span<const std::string_view> default_set;
  std::span<const permission_source> permissions;  // in identifier order
};

// A capability already resolved to command keys ("<plugin>/<command>").
struct capability_source {
  std::span<const std::string_view> windows;    // glob patterns of window labels
  std::span<const std::string_view> web_views;  // glob patterns of web view labels
  bool local = true;
  std::span<const std::string_view> allowed_commands;
  std::span<const std::string_view> denied_commands;
};

}  // namespace shell
