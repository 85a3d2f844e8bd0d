// Which key presses reload or print the page, and which must reach the page untouched.
#include "shell/browser_keys.hpp"

#include <gtest/gtest.h>

namespace shell {
namespace {

constexpr key_modifiers none{};
constexpr key_modifiers ctrl{.control = true};
constexpr key_modifiers shift{.shift = true};
constexpr key_modifiers ctrl_shift{.control = true, .shift = true};
constexpr key_modifiers ctrl_alt{.control = true, .alt = true};
constexpr key_modifiers ctrl_super{.control = true, .super = true};
constexpr key_modifiers alt{.alt = true};

// X keysyms of keys that type something other than Latin letters.
// Serbian Cyrillic has "р" and "п" on the keys of "r" and "p"; Russian has "к" on that of "r".
constexpr std::uint32_t cyrillic_er = 0x6d2;
constexpr std::uint32_t cyrillic_pe = 0x6d0;
constexpr std::uint32_t unicode_cyrillic_ka = 0x100043a;
constexpr std::uint32_t plus = '+', minus = '-', equal = '=', zero = '0';
constexpr std::uint32_t kp_add = 0xffab, kp_subtract = 0xffad;
constexpr std::uint32_t f12 = 0xffc9, f4 = 0xffc1;

TEST(BrowserKeys, ReloadAndPrintAsBrowsersDo) {
  struct key_case {
    key_press press;
    browser_action action;
    const char* what;
  };
  const key_case cases[] = {
      {{keysym::f5, 0, none}, browser_action::reload, "F5"},
      {{'r', 0, ctrl}, browser_action::reload, "Ctrl+R"},
      {{'R', 0, ctrl}, browser_action::reload, "Ctrl+R with Caps Lock"},
      {{'p', 0, ctrl}, browser_action::print, "Ctrl+P"},
      {{'P', 0, ctrl}, browser_action::print, "Ctrl+P with Caps Lock"},
      {{keysym::browser_refresh, 0, none}, browser_action::reload, "the keyboard's refresh key"},
      {{keysym::browser_reload, 0, none}, browser_action::reload, "the keyboard's reload key"},
      // The forced reload of browsers; the page is served from memory either way.
      {{'R', 0, ctrl_shift}, browser_action::reload_bypassing_cache, "Ctrl+Shift+R"},
      {{keysym::f5, 0, shift}, browser_action::reload_bypassing_cache, "Shift+F5"},
      {{keysym::f5, 0, ctrl}, browser_action::reload_bypassing_cache, "Ctrl+F5"},
      // A non-Latin layout: the physical key of the letter decides, as in browsers.
      {{cyrillic_er, 'r', ctrl}, browser_action::reload, "Ctrl+R in Cyrillic"},
      {{unicode_cyrillic_ka, 'r', ctrl},
       browser_action::reload,
       "Ctrl+R in Russian, Unicode keysym"},
      {{cyrillic_pe, 'p', ctrl}, browser_action::print, "Ctrl+P in Cyrillic"},
      // A Latin layout with other letters in other places: what the key types decides.
      {{'p', 'r', ctrl}, browser_action::print, "Ctrl+P on the key of QWERTY's R"},
      {{'o', 'r', ctrl}, browser_action::none, "Ctrl+O on the key of QWERTY's R"},
  };
  for (const key_case& c : cases) EXPECT_EQ(browser_key_action(c.press), c.action) << c.what;
}

TEST(BrowserKeys, EverythingElseReachesThePage) {
  struct key_case {
    key_press press;
    const char* what;
  };
  const key_case cases[] = {
      {{'r', 0, none}, "typing r"},
      {{'R', 0, shift}, "typing R"},
      {{'p', 0, none}, "typing p"},
      {{cyrillic_er, 'r', none}, "typing a Cyrillic letter"},
      {{cyrillic_er, 0, ctrl}, "Ctrl and a Cyrillic letter with no Latin layout"},
      {{'p', 0, ctrl_alt}, "Ctrl+Alt+P (a third-level key on some layouts)"},
      {{'r', 0, ctrl_alt}, "Ctrl+Alt+R"},
      {{'P', 0, ctrl_shift}, "Ctrl+Shift+P"},
      {{'p', 0, ctrl_super}, "Ctrl+Super+P"},
      {{keysym::f5, 0, alt}, "Alt+F5"},
      {{keysym::f5, 0, ctrl_alt}, "Ctrl+Alt+F5 (a virtual terminal)"},
      {{f4, 0, alt}, "Alt+F4 belongs to the window manager"},
      // Zoom and the developer tools stay off.
      {{plus, 0, ctrl_shift}, "Ctrl+plus"},
      {{equal, 0, ctrl}, "Ctrl+="},
      {{minus, 0, ctrl}, "Ctrl+minus"},
      {{zero, 0, ctrl}, "Ctrl+0"},
      {{kp_add, 0, ctrl}, "Ctrl and the keypad's plus"},
      {{kp_subtract, 0, ctrl}, "Ctrl and the keypad's minus"},
      {{f12, 0, none}, "F12"},
      {{'I', 0, ctrl_shift}, "Ctrl+Shift+I"},
      {{'J', 0, ctrl_shift}, "Ctrl+Shift+J"},
      {{'C', 0, ctrl_shift}, "Ctrl+Shift+C"},
      {{'u', 0, ctrl}, "Ctrl+U"},
  };
  for (const key_case& c : cases)
    EXPECT_EQ(browser_key_action(c.press), browser_action::none) << c.what;
}

}  // namespace
}  // namespace shell
