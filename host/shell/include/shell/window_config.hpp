// The settings of one window and of the web view inside it, under the keys of the configuration.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace shell {

// Either a path inside the page assets or an absolute URL.
struct page_address {
  // The form says how value is read: app_path means a path inside the page assets, and
  // external_url means an absolute URL. A default page_address is app_path.
  enum class kind { app_path, external_url };
  kind form = kind::app_path;
  std::string value;
};

// One byte per channel, so each is 0 to 255. Alpha defaults to 255, so a default-constructed
// colour is opaque black.
struct rgba_colour {
  std::uint8_t red = 0, green = 0, blue = 0, alpha = 255;
};

struct logical_size {
  double width = 0, height = 0;
};

// Either a plain switch or a margin to keep free inside the monitor's work area.
using overflow_guard = std::variant<bool, logical_size>;

struct logical_position {
  double x = 0, y = 0;
};

// Only the effect list is required, and it may be empty. State, radius and colour are each left
// unset unless given.
struct window_effects {
  std::vector<std::string> effects;
  std::optional<std::string> state;
  std::optional<double> radius;
  std::optional<rgba_colour> color;
};

enum class window_theme { light, dark };
enum class title_bar_style { visible, transparent, overlay };
enum class background_throttling { disabled, suspend, throttle };
enum class scroll_bar_style { standard, fluent_overlay };

using data_store_identifier = std::array<std::uint8_t, 16>;

// Members follow the order of the configuration's window record.
struct window_config {
  std::string label;
  bool create = true;
  page_address url;
  std::optional<std::string> user_agent;
  bool drag_drop_enabled = true;
  bool center = false;
  // x and y are separate optionals, so either can be present without the other.
  std::optional<double> x;
  std::optional<double> y;
  // A default-constructed config gets a size of 800 by 600.
  double width = 800;
  double height = 600;
  std::optional<double> min_width;
  std::optional<double> min_height;
  std::optional<double> max_width;
  std::optional<double> max_height;
  // The optional around the variant gives three distinct cases: absent, a plain true or false
  // switch, or a margin to keep free.
  std::optional<overflow_guard> prevent_overflow;
  bool resizable = true;
  bool maximizable = true;
  bool minimizable = true;
  bool closable = true;
  std::string title;
  bool fullscreen = false;
  bool focus = true;
  bool focusable = true;
  bool transparent = false;
  bool maximized = false;
  bool visible = true;
  bool decorations = true;
  bool always_on_bottom = false;
  bool always_on_top = false;
  bool visible_on_all_workspaces = false;
  bool content_protected = false;
  bool skip_taskbar = false;
  std::optional<std::string> window_classname;
  std::optional<window_theme> theme;
  // This field shares its name with its type, so the type is written with shell:: to name the enum
  // rather than the member.
  shell::title_bar_style title_bar_style = title_bar_style::visible;
  std::optional<logical_position> traffic_light_position;
  bool hidden_title = false;
  bool accept_first_mouse = false;
  std::optional<std::string> tabbing_identifier;
  std::optional<std::string> additional_browser_args;
  bool shadow = true;
  std::optional<shell::window_effects> window_effects;
  bool incognito = false;
  std::optional<std::string> parent;
  std::optional<std::string> proxy_url;
  bool zoom_hotkeys_enabled = false;
  bool browser_extensions_enabled = false;
  bool use_https_scheme = false;
  // Optional, so an explicit false stays distinct from no setting at all.
  std::optional<bool> devtools;
  std::optional<rgba_colour> background_color;
  std::optional<shell::background_throttling> background_throttling;
  bool javascript_disabled = false;
  bool allow_link_preview = true;
  bool disable_input_accessory_view = false;
  std::optional<std::string> data_directory;
  // A fixed 16-byte identifier rather than text.
  std::optional<shell::data_store_identifier> data_store_identifier;
  shell::scroll_bar_style scroll_bar_style = scroll_bar_style::standard;
  std::optional<std::string> activity_name;
  std::optional<std::string> created_by_activity_name;
  std::optional<std::string> requested_by_scene_identifier;
  bool general_autofill_enabled = true;
};

}  // namespace shell
