// Reading the desktop's light or dark preference.
#include "shell/colour_scheme.hpp"

namespace shell {

colour_scheme colour_scheme_from_portal(std::uint32_t value) {
  switch (value) {
    case 1:
      return colour_scheme::prefer_dark;
    case 2:
      return colour_scheme::prefer_light;
    default:
      return colour_scheme::no_preference;
  }
}

colour_scheme colour_scheme_from_setting(std::string_view value) {
  if (value == "prefer-dark") return colour_scheme::prefer_dark;
  if (value == "prefer-light") return colour_scheme::prefer_light;
  return colour_scheme::no_preference;
}

}  // namespace shell
