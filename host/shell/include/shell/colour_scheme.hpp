// The desktop's light or dark preference, as its settings store it.
#pragma once

#include <cstdint>
#include <string_view>

namespace shell {

enum class colour_scheme { no_preference, prefer_dark, prefer_light };

// The settings portal's appearance value: 0 none, 1 dark, 2 light. A number the desktop added
// later means nothing to us yet, which is no preference.
colour_scheme colour_scheme_from_portal(std::uint32_t value);

// The desktop interface setting: "default", "prefer-dark" or "prefer-light"; anything else is no
// preference.
colour_scheme colour_scheme_from_setting(std::string_view value);

// Only a stated wish for dark makes the windows dark: light is what no preference means.
inline bool wants_dark(colour_scheme scheme) { return scheme == colour_scheme::prefer_dark; }

}  // namespace shell
