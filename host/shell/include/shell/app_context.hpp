// The application context: everything the host needs besides its own code, built once at start-up.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "shell/app_config.hpp"
#include "shell/asset_source.hpp"
#include "shell/permission_set.hpp"
#include "shell/semver.hpp"

namespace shell {

struct package_info {
  std::string name;
  semver version;
  std::string_view description;
  std::string_view package_name;
};

// Straight-alpha RGBA, four bytes a pixel, rows from the top; the pixels stay in read-only data.
struct icon_image {
  std::span<const std::uint8_t> rgba;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

// Holds no per-thread handle, so it can be built on one thread and used on another.
struct app_context {
  app_config config;
  package_info package;
  std::unique_ptr<asset_source> assets;
  std::optional<bytes> app_icon;
  icon_image default_window_icon;
  permission_set permissions;
  std::vector<std::string_view> global_scripts;
};

}  // namespace shell
