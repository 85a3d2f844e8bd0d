// Keeps GTK's dark-variant preference, and with it the windows' frames, the dialogs and the web
// views' preferred colour scheme, on the desktop's light or dark preference.
#pragma once

#include <gio/gio.h>

#include "shell/colour_scheme.hpp"

namespace shell::gtk {

class desktop_theme {
 public:
  // Reads the preference before returning, so that windows made afterwards start out right,
  // then follows its changes from the main loop.
  desktop_theme();
  ~desktop_theme();
  desktop_theme(const desktop_theme&) = delete;
  desktop_theme& operator=(const desktop_theme&) = delete;

 private:
  enum class read_outcome { answered, not_there, unknown_method, too_slow };

  read_outcome read_portal_now(const char* method);
  void read_portal_later(const char* method);
  void follow_setting();
  read_outcome take_reply(GVariant* reply, GError* error);

  static void on_portal_changed(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                                const gchar*, GVariant* parameters, gpointer self);
  static void on_late_reply(GObject* bus, GAsyncResult* result, gpointer self);
  static void on_setting_changed(GSettings* settings, const gchar* key, gpointer self);

  GDBusConnection* bus_ = nullptr;
  guint subscription_ = 0;
  GSettings* setting_ = nullptr;
  // The call whose answer on_late_reply waits for.
  const char* late_method_ = nullptr;
};

// Makes GTK's windows and the web views dark or light; nothing changes when it already is.
void apply_colour_scheme(colour_scheme scheme);

}  // namespace shell::gtk
