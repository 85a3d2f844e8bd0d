// What the script channel's windows, their screens and the user's folders look like on GTK.
#include <filesystem>

#include "script_channel.hpp"

namespace shell::gtk {
namespace {

// The model falls back to "" when GDK reports none. Position and size come from the monitor
// geometry, and the integer GDK scale factor is widened to double.
monitor_facts describe(GdkMonitor* monitor) {
  GdkRectangle area{};
  gdk_monitor_get_geometry(monitor, &area);
  const char* model = gdk_monitor_get_model(monitor);
  return {model ? model : "",
          {static_cast<double>(area.x), static_cast<double>(area.y)},
          {static_cast<double>(area.width), static_cast<double>(area.height)},
          static_cast<double>(gdk_monitor_get_scale_factor(monitor))};
}

// Reads the application-wide GTK dark-variant preference. Without default settings it reports
// light.
bool prefers_dark() {
  GtkSettings* settings = gtk_settings_get_default();
  gboolean dark = FALSE;
  if (settings) g_object_get(settings, "gtk-application-prefer-dark-theme", &dark, nullptr);
  return dark != FALSE;
}

// g_get_user_special_dir can give null when the folder is not known, which becomes nullopt.
std::optional<std::string> special(GUserDirectory which) {
  const char* dir = g_get_user_special_dir(which);
  if (!dir) return std::nullopt;
  return std::string(dir);
}

}  // namespace

// Records that have no window are skipped, so only labels with a window are listed.
std::vector<std::string> script_channel::window_labels() const {
  std::vector<std::string> out;
  for (const auto& record : views_) {
    if (record->window != nullptr) out.push_back(record->label);
  }
  return out;
}

// An unknown label gives nullopt.
std::optional<window_facts> script_channel::window(std::string_view label) const {
  const view_record* r = find(label);
  if (!r) return std::nullopt;
  GtkWindow* w = GTK_WINDOW(r->window);
  GdkWindow* native = gtk_widget_get_window(r->window);
  window_facts f;
  f.scale = gtk_widget_get_scale_factor(r->window);
  int width = 0, height = 0;
  gtk_window_get_size(w, &width, &height);
  f.client = {static_cast<double>(width), static_cast<double>(height)};
  // Frame size and origins keep these client-based defaults until the widget has a native window.
  // After that, the frame extents, which include the decorations, replace them.
  f.frame = f.client;
  if (native) {
    int x = 0, y = 0;
    // Origin of the client area in root-window coordinates.
    gdk_window_get_origin(native, &x, &y);
    f.client_origin = {static_cast<double>(x), static_cast<double>(y)};
    GdkRectangle frame{};
    gdk_window_get_frame_extents(native, &frame);
    f.frame_origin = {static_cast<double>(frame.x), static_cast<double>(frame.y)};
    f.frame = {static_cast<double>(frame.width), static_cast<double>(frame.height)};
    const GdkWindowState state = gdk_window_get_state(native);
    f.full_screen = (state & GDK_WINDOW_STATE_FULLSCREEN) != 0;
    f.minimised = (state & GDK_WINDOW_STATE_ICONIFIED) != 0;
    f.maximised = (state & GDK_WINDOW_STATE_MAXIMIZED) != 0;
    f.topmost = (state & GDK_WINDOW_STATE_ABOVE) != 0;
  }
  f.focused = gtk_window_is_active(w) != FALSE;
  f.framed = gtk_window_get_decorated(w) != FALSE;
  f.resizable = gtk_window_get_resizable(w) != FALSE;
  // GTK offers no separate switch for the maximise control: it follows resizing.
  f.maximisable = f.resizable;
  // Reported as true for every window; nothing here queries it.
  f.minimisable = true;
  f.closable = gtk_window_get_deletable(w) != FALSE;
  f.shown = gtk_widget_get_visible(r->window) != FALSE;
  f.enabled = gtk_widget_is_sensitive(r->window) != FALSE;
  const char* title = gtk_window_get_title(w);
  f.title = title ? title : "";
  // The same application-wide preference for every window, not a per-window state.
  f.dark = prefers_dark();
  return f;
}

std::vector<web_view_facts> script_channel::web_views() const {
  std::vector<web_view_facts> out;
  for (const auto& record : views_) {
    if (record->web_view == nullptr || record->window == nullptr) continue;
    int x = 0, y = 0;
    // The web view's top-left corner translated into its window's coordinates.
    gtk_widget_translate_coordinates(record->web_view, record->window, 0, 0, &x, &y);
    // Each record pairs one window with one web view, so the record's label serves as both the web
    // view's label and its window's label.
    out.push_back({record->label,
                   record->label,
                   {static_cast<double>(x), static_cast<double>(y)},
                   {static_cast<double>(gtk_widget_get_allocated_width(record->web_view)),
                    static_cast<double>(gtk_widget_get_allocated_height(record->web_view))}});
  }
  return out;
}

std::vector<monitor_facts> script_channel::monitors() const {
  std::vector<monitor_facts> out;
  GdkDisplay* display = gdk_display_get_default();
  // No default display gives an empty list. Null monitors are skipped.
  if (!display) return out;
  for (int i = 0; i < gdk_display_get_n_monitors(display); ++i) {
    if (GdkMonitor* m = gdk_display_get_monitor(display, i)) out.push_back(describe(m));
  }
  return out;
}

std::optional<monitor_facts> script_channel::primary_monitor() const {
  GdkDisplay* display = gdk_display_get_default();
  if (!display) return std::nullopt;
  GdkMonitor* m = gdk_display_get_primary_monitor(display);
  // When the display names no primary monitor, the first monitor stands in. With no monitors at
  // all the result is nullopt.
  if (!m && gdk_display_get_n_monitors(display) > 0) m = gdk_display_get_monitor(display, 0);
  if (!m) return std::nullopt;
  return describe(m);
}

std::optional<monitor_facts> script_channel::monitor_of(std::string_view window_label) const {
  const view_record* r = find(window_label);
  GdkDisplay* display = gdk_display_get_default();
  // Nullopt for an unknown label, no display, an unrealised window or no matching monitor.
  if (!r || !display) return std::nullopt;
  GdkWindow* native = gtk_widget_get_window(r->window);
  if (!native) return std::nullopt;
  GdkMonitor* m = gdk_display_get_monitor_at_window(display, native);
  if (!m) return std::nullopt;
  return describe(m);
}

std::optional<point> script_channel::pointer_position() const {
  GdkDisplay* display = gdk_display_get_default();
  GdkSeat* seat = display ? gdk_display_get_default_seat(display) : nullptr;
  GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
  if (!pointer) return std::nullopt;
  GdkScreen* screen = nullptr;
  int x = 0, y = 0;
  gdk_device_get_position(pointer, &screen, &x, &y);
  GdkMonitor* m = gdk_display_get_monitor_at_point(display, x, y);
  // The position is scaled by the factor of the monitor under the pointer. For example, (100, 50)
  // on a scale-2 monitor gives (200, 100). With no monitor there, the scale is 1.
  const double scale = m ? gdk_monitor_get_scale_factor(m) : 1;
  return point{x * scale, y * scale};
}

std::optional<std::string> script_channel::directory(std::string_view kind) const {
  if (kind == "home") return std::string(g_get_home_dir());
  if (kind == "config") return std::string(g_get_user_config_dir());
  if (kind == "data") return std::string(g_get_user_data_dir());
  if (kind == "cache") return std::string(g_get_user_cache_dir());
  if (kind == "temp") return std::string(g_get_tmp_dir());
  if (kind == "runtime") return std::string(g_get_user_runtime_dir());
  // "font" and "executable" are built from base folders: the user data folder plus /fonts, and the
  // home folder plus /.local/bin.
  if (kind == "font") return std::string(g_get_user_data_dir()) + "/fonts";
  if (kind == "executable") return std::string(g_get_home_dir()) + "/.local/bin";
  if (kind == "download") return special(G_USER_DIRECTORY_DOWNLOAD);
  if (kind == "document") return special(G_USER_DIRECTORY_DOCUMENTS);
  if (kind == "desktop") return special(G_USER_DIRECTORY_DESKTOP);
  if (kind == "picture") return special(G_USER_DIRECTORY_PICTURES);
  if (kind == "music") return special(G_USER_DIRECTORY_MUSIC);
  if (kind == "video") return special(G_USER_DIRECTORY_VIDEOS);
  if (kind == "public") return special(G_USER_DIRECTORY_PUBLIC_SHARE);
  if (kind == "template") return special(G_USER_DIRECTORY_TEMPLATES);
  // The error_code overload makes a failed current_path give nullopt instead of throwing.
  if (kind == "working") {
    std::error_code ec;
    const auto dir = std::filesystem::current_path(ec);
    if (ec) return std::nullopt;
    return dir.string();
  }
  // Any kind not listed above gives nullopt.
  return std::nullopt;
}

// Returns false only for an unknown label. Otherwise it flips between maximised and unmaximised by
// asking GTK for the current state, then returns true.
bool script_channel::toggle_maximised(std::string_view window_label) {
  const view_record* r = find(window_label);
  if (!r) return false;
  GtkWindow* w = GTK_WINDOW(r->window);
  if (gtk_window_is_maximized(w)) {
    gtk_window_unmaximize(w);
  } else {
    gtk_window_maximize(w);
  }
  return true;
}

}  // namespace shell::gtk
