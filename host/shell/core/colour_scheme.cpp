// Reading the desktop's light or dark preference, and what it makes of the toolkit's setting.
#include "shell/colour_scheme.hpp"

#include <utility>

#include "shell/thread_start.hpp"

namespace shell {

// Only the values 1 and 2 carry a preference; 0 and every other value, including unknown future
// ones, map to no preference.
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

// The match is exact and case-sensitive, so "Prefer-Dark" or a value with trailing spaces gives no
// preference.
colour_scheme colour_scheme_from_setting(std::string_view value) {
  if (value == "prefer-dark") return colour_scheme::prefer_dark;
  if (value == "prefer-light") return colour_scheme::prefer_light;
  return colour_scheme::no_preference;
}

// The first call latches present into users_own_ and later calls never change it; an explicit
// scheme overrides it, and only no_preference falls back to the latched value.
bool dark_setting::wanted(colour_scheme scheme, bool present) {
  if (!users_own_) users_own_ = present;
  switch (scheme) {
    case colour_scheme::prefer_dark:
      return true;
    case colour_scheme::prefer_light:
      return false;
    case colour_scheme::no_preference:
      break;
  }
  return *users_own_;
}

std::thread start_colour_scheme_reader(std::function<void()> read) {
  return start_thread("colour-scheme-reader", std::move(read));
}

}  // namespace shell
