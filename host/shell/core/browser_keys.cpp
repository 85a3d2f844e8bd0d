// The browser keys, in the combinations browsers use for them.
#include "shell/browser_keys.hpp"

namespace shell {

namespace {

constexpr bool is_ascii_letter(std::uint32_t key) {
  return (key >= 'a' && key <= 'z') || (key >= 'A' && key <= 'Z');
}

constexpr std::uint32_t lower(std::uint32_t key) {
  return key >= 'A' && key <= 'Z' ? key - 'A' + 'a' : key;
}

// Latin-1, or a key that types no character at all: function keys, the keypad, media keys.
constexpr bool types_latin_or_nothing(std::uint32_t key) {
  return key < 0x100 || (key >= 0xfd00 && key <= 0xffff) || (key & 0xffff0000) == 0x10080000;
}

struct shortcut {
  std::uint32_t key;
  bool control;
  bool shift;
  browser_action action;
};

constexpr shortcut shortcuts[] = {
    {keysym::f5, false, false, browser_action::reload},
    {keysym::f5, false, true, browser_action::reload_bypassing_cache},
    {keysym::f5, true, false, browser_action::reload_bypassing_cache},
    {keysym::browser_refresh, false, false, browser_action::reload},
    {keysym::browser_refresh, false, true, browser_action::reload_bypassing_cache},
    {keysym::browser_refresh, true, false, browser_action::reload_bypassing_cache},
    {keysym::browser_reload, false, false, browser_action::reload},
    {'r', true, false, browser_action::reload},
    {'r', true, true, browser_action::reload_bypassing_cache},
    {'p', true, false, browser_action::print},
};

}  // namespace

browser_action browser_key_action(const key_press& press) {
  const key_modifiers& m = press.modifiers;
  // Alt and Super belong to the desktop and to the layout's third level, never to the page.
  if (m.alt || m.super) return browser_action::none;
  std::uint32_t key = press.key;
  if (!types_latin_or_nothing(key) && is_ascii_letter(press.latin_key)) key = press.latin_key;
  key = lower(key);
  for (const shortcut& s : shortcuts)
    if (s.key == key && s.control == m.control && s.shift == m.shift) return s.action;
  return browser_action::none;
}

}  // namespace shell
