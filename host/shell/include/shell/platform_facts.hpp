// What the platform layer tells the command dispatch about its windows, screens and folders.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

struct point {
  double x = 0;
  double y = 0;
};

struct extent {
  double width = 0;
  double height = 0;
};

// Positions and sizes in logical pixels; the dispatch reports physical ones.
struct window_facts {
  double scale = 1;
  point client_origin;
  point frame_origin;
  extent client;
  extent frame;
  bool full_screen = false;
  bool minimised = false;
  bool maximised = false;
  bool focused = false;
  bool framed = true;
  bool resizable = true;
  bool maximisable = true;
  bool minimisable = true;
  bool closable = true;
  bool shown = true;
  bool enabled = true;
  bool topmost = false;
  std::string title;
  bool dark = false;
};

struct web_view_facts {
  std::string label;
  std::string window_label;
  point origin;  // inside its window
  extent size;
};

struct monitor_facts {
  std::string name;
  point origin;
  extent size;
  double scale = 1;
};

class platform_facts {
 public:
  virtual ~platform_facts() = default;
  virtual std::vector<std::string> window_labels() const = 0;
  virtual std::optional<window_facts> window(std::string_view label) const = 0;
  virtual std::vector<web_view_facts> web_views() const = 0;
  virtual std::vector<monitor_facts> monitors() const = 0;
  virtual std::optional<monitor_facts> primary_monitor() const = 0;
  virtual std::optional<monitor_facts> monitor_of(std::string_view window_label) const = 0;
  virtual std::optional<point> pointer_position() const = 0;  // physical pixels on the screen
  // A user folder by its kind ("home", "config", "data", "cache", "download", "document",
  // "desktop", "picture", "music", "video", "public", "template", "temp", "runtime", "font",
  // "executable", "working"), or nothing when the system has none.
  virtual std::optional<std::string> directory(std::string_view kind) const = 0;
  // The one command that changes a window; false when there is no such window.
  virtual bool toggle_maximised(std::string_view window_label) = 0;
};

}  // namespace shell
