// Keeps GTK's dark-variant preference, and with it the windows' frames, the dialogs and the web
// views' preferred colour scheme, on the desktop's light or dark preference, and on the user's
// own GTK setting where the desktop has none.
#pragma once

#include <gio/gio.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "shell/colour_scheme.hpp"

namespace shell::gtk {

class desktop_theme {
 public:
  // Starts reading the preference; the main thread goes on meanwhile.
  desktop_theme();
  ~desktop_theme();
  desktop_theme(const desktop_theme&) = delete;
  desktop_theme& operator=(const desktop_theme&) = delete;

  // Before a window is made: waits a short while for the first reading, then applies what is
  // known, so that the window starts out in the desktop's variant.
  void settle();

 private:
  // Where the latest reading came from; without a desktop session GTK's own default stays.
  enum class origin { pending, portal, no_portal, no_desktop };

  // On a thread of its own: the bus connection and the portal's first answer can take long.
  void read_portal();
  void publish(origin from, colour_scheme scheme);
  // On the main thread: applies the latest reading.
  void apply_latest();
  void follow_setting();

  static void on_portal_changed(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                                const gchar*, GVariant* parameters, gpointer self);
  static gboolean on_published(gpointer self);
  static void on_setting_changed(GSettings* settings, const gchar* key, gpointer self);

  std::mutex lock_;
  std::condition_variable known_;
  origin source_ = origin::pending;
  colour_scheme scheme_ = colour_scheme::no_preference;

  GMainContext* reader_context_ = nullptr;
  GMainLoop* reader_loop_ = nullptr;
  GCancellable* cancel_ = nullptr;
  std::thread reader_;
  // Main thread only.
  bool setting_tried_ = false;
  GSettings* setting_ = nullptr;
  dark_setting dark_;
};

}  // namespace shell::gtk
