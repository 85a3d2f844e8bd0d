// The program's picture, drawn at any size, and the icon file that holds six of its sizes.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "shell/result.hpp"

namespace gen {

using png_bytes = std::vector<std::uint8_t>;

// The design at size x size pixels, encoded as a PNG with 8-bit RGBA.
shell::result<png_bytes> draw_icon_png(int size);

// An icon file (ICONDIR + entries) holding the PNGs, each square; sizes up to 256.
std::vector<std::uint8_t> make_ico(std::span<const png_bytes> images, std::span<const int> sizes);

struct rgba_image {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint8_t> pixels;  // straight alpha, rows from the top
};

// The image of the given size in an icon file, decoded from its PNG.
shell::result<rgba_image> decode_ico_image(std::span<const std::uint8_t> ico, std::uint32_t size);

}  // namespace gen
