// The browser keys the web view keeps: which key presses reload or print the page. Zoom and
// developer-tools keys are deliberately not among them.
#pragma once

#include <cstdint>

namespace shell {

enum class browser_action { none, reload, reload_bypassing_cache, print };

// Only these make a shortcut; Caps Lock, Num Lock and the level shifts of a layout do not.
struct key_modifiers {
  bool control = false;
  bool shift = false;
  bool alt = false;
  bool super = false;
};

// Key values are X keysyms, which is also what GTK reports.
namespace keysym {
inline constexpr std::uint32_t f5 = 0xffc2;
inline constexpr std::uint32_t browser_refresh = 0x1008ff29;
inline constexpr std::uint32_t browser_reload = 0x1008ff73;
}  // namespace keysym

struct key_press {
  // What the key types in the active layout, in either case.
  std::uint32_t key = 0;
  // What the same physical key types in the first Latin layout the keyboard has, 0 when none:
  // with a Cyrillic layout active, Ctrl and the key of "r" still reloads, as in browsers.
  std::uint32_t latin_key = 0;
  key_modifiers modifiers;
};

browser_action browser_key_action(const key_press& press);

}  // namespace shell
