// The desktop's colour-scheme preference: the settings portal where there is one, else the
// desktop interface setting.
#include "desktop_theme.hpp"

#include <gtk/gtk.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>

#include "colour_scheme_value.hpp"

namespace shell::gtk {
namespace {

constexpr const char* portal_name = "org.freedesktop.portal.Desktop";
constexpr const char* portal_path = "/org/freedesktop/portal/desktop";
constexpr const char* portal_settings = "org.freedesktop.portal.Settings";
constexpr const char* appearance = "org.freedesktop.appearance";
constexpr const char* scheme_key = "color-scheme";
constexpr const char* interface_schema = "org.gnome.desktop.interface";

// A running portal answers within milliseconds, long before the first window is made. One that
// the bus is still starting may take seconds: the window waits no longer than this for it, and
// turns when the answer comes.
constexpr std::chrono::milliseconds first_window_wait{250};

// Without a session bus of the desktop's there is no desktop to follow: no portal to ask, and
// connecting, or watching the desktop interface setting, would start a bus of its own.
bool has_session_bus() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address != nullptr && *address != '\0') return true;
  const std::string socket = std::string(g_get_user_runtime_dir()) + "/bus";
  return g_file_test(socket.c_str(), G_FILE_TEST_EXISTS);
}

GVariant* read_setting(GDBusConnection* bus, const char* method, GCancellable* cancel,
                       GError** error) {
  // Auto-starting is allowed: a desktop starts its portal on the first call.
  return g_dbus_connection_call_sync(bus, portal_name, portal_path, portal_settings, method,
                                     g_variant_new("(ss)", appearance, scheme_key), nullptr,
                                     G_DBUS_CALL_FLAGS_NONE, -1, cancel, error);
}

gboolean on_cancelled(GCancellable*, gpointer loop) {
  g_main_loop_quit(static_cast<GMainLoop*>(loop));
  return G_SOURCE_REMOVE;
}

// Makes GTK's windows and the web views dark or light.
void apply_colour_scheme(dark_setting& setting, colour_scheme scheme) {
  GtkSettings* settings = gtk_settings_get_default();
  if (settings == nullptr) return;
  gboolean now = FALSE;
  g_object_get(settings, "gtk-application-prefer-dark-theme", &now, nullptr);
  const bool dark = setting.wanted(scheme, now != FALSE);
  // Every set notifies, and each notification is a theme event of every window.
  if ((now != FALSE) != dark)
    g_object_set(settings, "gtk-application-prefer-dark-theme", dark ? TRUE : FALSE, nullptr);
}

}  // namespace

desktop_theme::desktop_theme() {
  if (!has_session_bus()) {
    source_ = origin::no_desktop;
    return;
  }
  reader_context_ = g_main_context_new();
  reader_loop_ = g_main_loop_new(reader_context_, FALSE);
  cancel_ = g_cancellable_new();
  reader_ = start_colour_scheme_reader([this] { read_portal(); });
}

desktop_theme::~desktop_theme() {
  if (reader_.joinable()) {
    // Stops a call in progress, and the reader's loop whether or not it runs yet.
    g_cancellable_cancel(cancel_);
    reader_.join();
    // Readings handed to the main loop that it has not taken yet.
    while (g_idle_remove_by_data(this)) {
    }
  }
  if (reader_loop_ != nullptr) g_main_loop_unref(reader_loop_);
  if (reader_context_ != nullptr) g_main_context_unref(reader_context_);
  if (cancel_ != nullptr) g_object_unref(cancel_);
  if (setting_ != nullptr) g_object_unref(setting_);
}

void desktop_theme::read_portal() {
  g_main_context_push_thread_default(reader_context_);
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, cancel_, nullptr);
  if (bus == nullptr) {
    publish(origin::no_portal, colour_scheme::no_preference);
    g_main_context_pop_thread_default(reader_context_);
    return;
  }
  // Before the first read, so that no change falls between the two.
  const guint subscription = g_dbus_connection_signal_subscribe(
      bus, portal_name, portal_settings, "SettingChanged", portal_path, appearance,
      G_DBUS_SIGNAL_FLAGS_NONE, on_portal_changed, this, nullptr);
  GError* error = nullptr;
  GVariant* reply = read_setting(bus, "ReadOne", cancel_, &error);
  // A portal from before the one-value call has only the older call.
  if (reply == nullptr && g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_METHOD)) {
    g_clear_error(&error);
    reply = read_setting(bus, "Read", cancel_, &error);
  }
  g_clear_error(&error);
  if (reply != nullptr) {
    publish(origin::portal, portal_colour_scheme(reply));
    g_variant_unref(reply);
  } else {
    publish(origin::no_portal, colour_scheme::no_preference);
  }
  GSource* stop = g_cancellable_source_new(cancel_);
  g_source_set_callback(stop, G_SOURCE_FUNC(on_cancelled), reader_loop_, nullptr);
  g_source_attach(stop, reader_context_);
  g_main_loop_run(reader_loop_);
  g_source_destroy(stop);
  g_source_unref(stop);
  g_dbus_connection_signal_unsubscribe(bus, subscription);
  g_object_unref(bus);
  g_main_context_pop_thread_default(reader_context_);
}

void desktop_theme::on_portal_changed(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                                      const gchar*, GVariant* parameters, gpointer self) {
  if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(ssv)"))) return;
  const gchar* space = nullptr;
  const gchar* key = nullptr;
  GVariant* value = nullptr;
  g_variant_get(parameters, "(&s&sv)", &space, &key, &value);
  if (std::strcmp(space, appearance) == 0 && std::strcmp(key, scheme_key) == 0)
    static_cast<desktop_theme*>(self)->publish(origin::portal, portal_colour_scheme(value));
  g_variant_unref(value);
}

void desktop_theme::publish(origin from, colour_scheme scheme) {
  {
    std::lock_guard<std::mutex> hold(lock_);
    source_ = from;
    scheme_ = scheme;
  }
  known_.notify_all();
  g_main_context_invoke(nullptr, on_published, this);
}

gboolean desktop_theme::on_published(gpointer self) {
  static_cast<desktop_theme*>(self)->apply_latest();
  return G_SOURCE_REMOVE;
}

void desktop_theme::settle() {
  {
    std::unique_lock<std::mutex> hold(lock_);
    known_.wait_for(hold, first_window_wait, [this] { return source_ != origin::pending; });
  }
  apply_latest();
}

void desktop_theme::apply_latest() {
  origin from = origin::pending;
  colour_scheme scheme = colour_scheme::no_preference;
  {
    std::lock_guard<std::mutex> hold(lock_);
    from = source_;
    scheme = scheme_;
  }
  if (from == origin::portal) apply_colour_scheme(dark_, scheme);
  if (from == origin::no_portal) follow_setting();
}

void desktop_theme::follow_setting() {
  if (setting_tried_) return;
  setting_tried_ = true;
  // Looked up first: a machine without the desktop's schemas must not abort in g_settings_new.
  GSettingsSchemaSource* source = g_settings_schema_source_get_default();
  GSettingsSchema* schema =
      source != nullptr ? g_settings_schema_source_lookup(source, interface_schema, TRUE) : nullptr;
  if (schema == nullptr) return;
  if (g_settings_schema_has_key(schema, scheme_key)) {
    setting_ = g_settings_new_full(schema, nullptr, nullptr);
    g_signal_connect(setting_, "changed::color-scheme", G_CALLBACK(on_setting_changed), this);
    on_setting_changed(setting_, scheme_key, this);
  }
  g_settings_schema_unref(schema);
}

void desktop_theme::on_setting_changed(GSettings* settings, const gchar* key, gpointer self) {
  GVariant* value = g_settings_get_value(settings, key);
  apply_colour_scheme(static_cast<desktop_theme*>(self)->dark_, setting_colour_scheme(value));
  g_variant_unref(value);
}

}  // namespace shell::gtk
