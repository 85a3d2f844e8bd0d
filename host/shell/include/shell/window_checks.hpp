// The checks a window passes before it is created: its label and its icon.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "shell/app_context.hpp"
#include "shell/result.hpp"
#include "shell/window_set.hpp"

namespace shell {

// Letters, digits and "-", "/", ":", "_" only, and not taken by an open window.
result<void> check_label(std::string_view label, const window_set& windows);

// A window icon the platform can take as it is: whole RGBA pixels, width x height of them.
struct checked_icon {
  std::vector<std::uint8_t> rgba;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

result<checked_icon> check_icon(const icon_image& image);

}  // namespace shell
