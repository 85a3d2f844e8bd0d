// Label and icon checks of window creation.
#include "shell/window_checks.hpp"

#include <string>

namespace shell {

namespace {

// Accepts ASCII only. Each byte of a multi-byte UTF-8 character falls outside every range here, so
// such labels are rejected.
bool label_char(char c) {
  const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  const bool digit = c >= '0' && c <= '9';
  return letter || digit || c == '-' || c == '/' || c == ':' || c == '_';
}

}  // namespace

// The character check runs before the duplicate check, so a label that is both malformed and taken
// reports the character error. An empty label passes the loop and fails only if an empty label is
// already recorded.
result<void> check_label(std::string_view label, const window_set& windows) {
  for (char c : label) {
    if (!label_char(c))
      return make_error(
          "window labels may hold only letters, digits, \"-\", \"/\", \":\" and \"_\": \"" +
          std::string(label) + "\"");
  }
  if (windows.has_label(label))
    return make_error("a window with the label \"" + std::string(label) + "\" already exists");
  return {};
}

result<checked_icon> check_icon(const icon_image& image) {
  // For example, 10 bytes gives this error, since two bytes are left after two pixels.
  if (image.rgba.size() % 4 != 0)
    return make_error("invalid icon: " + std::to_string(image.rgba.size()) +
                      " bytes are not whole RGBA pixels");
  const auto pixels = image.rgba.size() / 4;
  // Widened before multiplying so the product is not formed in 32 bits, where 65536 × 65536 would
  // wrap to 0.
  const auto expected = static_cast<std::size_t>(image.width) * image.height;
  // A zero width or height passes only with zero bytes, since both counts are then 0.
  if (pixels != expected)
    return make_error("invalid icon: " + std::to_string(pixels) + " pixels for a " +
                      std::to_string(image.width) + " x " + std::to_string(image.height) +
                      " image");
  return checked_icon{{image.rgba.begin(), image.rgba.end()}, image.width, image.height};
}

}  // namespace shell
