// Derives the native window's and the web view's attributes from a window record.
#include "shell/window_attributes.hpp"

namespace shell {

namespace {
constexpr std::string_view default_document = "index.html";
}

// External URLs pass through unchanged. An app path loses every leading "/" and is appended to the
// private origin after one "/". For example, "//about.html" becomes the origin plus "/about.html",
// while "index.html" becomes just the origin plus "/".
std::string web_view_address(const page_address& url, std::string_view private_origin) {
  if (url.form == page_address::kind::external_url) return url.value;
  std::string_view path = url.value;
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  std::string address(private_origin);
  address += '/';
  // Only the exact top-level default document maps to the origin root. "docs/index.html" is kept
  // in full.
  if (path != default_document) address += path;
  return address;
}

// Copies field by field, so a window setting added to window_config reaches the native window only
// once it is also copied here.
window_attributes window_attributes_from(const window_config& c) {
  window_attributes a;
  a.title = c.title;
  a.width = c.width;
  a.height = c.height;
  a.min_width = c.min_width;
  a.min_height = c.min_height;
  a.max_width = c.max_width;
  a.max_height = c.max_height;
  a.x = c.x;
  a.y = c.y;
  a.center = c.center;
  a.resizable = c.resizable;
  a.minimizable = c.minimizable;
  a.maximizable = c.maximizable;
  a.closable = c.closable;
  a.decorations = c.decorations;
  a.visible = c.visible;
  a.focus = c.focus;
  a.focusable = c.focusable;
  a.maximized = c.maximized;
  a.fullscreen = c.fullscreen;
  a.always_on_top = c.always_on_top;
  a.always_on_bottom = c.always_on_bottom;
  a.skip_taskbar = c.skip_taskbar;
  a.content_protected = c.content_protected;
  a.transparent = c.transparent;
  a.theme = c.theme;
  return a;
}

web_view_attributes web_view_attributes_from(const window_config& c,
                                             std::string_view private_origin) {
  web_view_attributes a;
  a.url = web_view_address(c.url, private_origin);
  a.incognito = c.incognito;
  a.zoom_hotkeys = c.zoom_hotkeys_enabled;
  // The record stores the negative, so leaving javascript_disabled false keeps script on.
  a.script_enabled = !c.javascript_disabled;
  a.autofill = c.general_autofill_enabled;
  // An unset devtools choice means the tools stay off.
  a.devtools = c.devtools.value_or(false);
  // With the shell's own drop handling on, files from outside are taken away from the page.
  a.external_drops = !c.drag_drop_enabled;
  a.user_agent = c.user_agent;
  a.background_color = c.background_color;
  return a;
}

}  // namespace shell
