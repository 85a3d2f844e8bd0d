// The desktop's light or dark preference, as its settings store it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <thread>

namespace shell {

enum class colour_scheme { no_preference, prefer_dark, prefer_light };

// The settings portal's appearance value: 0 none, 1 dark, 2 light. A number the desktop added
// later means nothing to us yet, which is no preference.
colour_scheme colour_scheme_from_portal(std::uint32_t value);

// The desktop interface setting: "default", "prefer-dark" or "prefer-light"; anything else is no
// preference.
colour_scheme colour_scheme_from_setting(std::string_view value);

// The toolkit's dark-variant setting kept on the desktop's preference. What the setting was before
// the first change is the user's own choice (the toolkit's settings file): no preference keeps
// it, and brings it back after a stated preference has changed it.
class dark_setting {
 public:
  // The value the setting should have now, given its present value. The first call's present
  // value is taken as the user's own, so it must come before any change of the setting.
  bool wanted(colour_scheme scheme, bool present);

 private:
  std::optional<bool> users_own_;
};

// Starts the thread that reads the preference, running read; it is named for its failure
// reports, and a failure on it ends the process like one on the main thread.
std::thread start_colour_scheme_reader(std::function<void()> read);

}  // namespace shell
