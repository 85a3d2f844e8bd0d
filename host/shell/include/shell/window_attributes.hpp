// What a window record asks of the native window and of its web view, derived once per window.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "shell/window_config.hpp"

namespace shell {

struct window_attributes {
  std::string title;
  double width = 0;
  double height = 0;
  std::optional<double> min_width;
  std::optional<double> min_height;
  std::optional<double> max_width;
  std::optional<double> max_height;
  std::optional<double> x;
  std::optional<double> y;
  bool center = false;
  bool resizable = true;
  bool minimizable = true;
  bool maximizable = true;
  bool closable = true;
  bool decorations = true;
  bool visible = true;
  bool focus = true;
  bool focusable = true;
  bool maximized = false;
  bool fullscreen = false;
  bool always_on_top = false;
  bool always_on_bottom = false;
  bool skip_taskbar = false;
  bool content_protected = false;
  bool transparent = false;
  std::optional<window_theme> theme;
};

struct web_view_attributes {
  // The first address the web view opens.
  std::string url;
  bool incognito = false;
  bool zoom_hotkeys = false;
  bool script_enabled = true;
  bool autofill = true;
  bool devtools = false;
  // Files dragged in from outside reach the page only when this is set.
  bool external_drops = false;
  std::optional<std::string> user_agent;
  std::optional<rgba_colour> background_color;
};

// The private origin's root for the default document, otherwise the path resolved against the
// origin; an external address is used as it stands.
std::string web_view_address(const page_address& url, std::string_view private_origin);

window_attributes window_attributes_from(const window_config& config);
web_view_attributes web_view_attributes_from(const window_config& config,
                                             std::string_view private_origin);

}  // namespace shell
