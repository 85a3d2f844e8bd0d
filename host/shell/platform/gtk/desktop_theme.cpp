// The desktop's colour-scheme preference: the settings portal where there is one, else the
// desktop interface setting.
#include "desktop_theme.hpp"

#include <gtk/gtk.h>

#include <cstring>

#include "colour_scheme_value.hpp"

namespace shell::gtk {
namespace {

constexpr const char* portal_name = "org.freedesktop.portal.Desktop";
constexpr const char* portal_path = "/org/freedesktop/portal/desktop";
constexpr const char* portal_settings = "org.freedesktop.portal.Settings";
constexpr const char* appearance = "org.freedesktop.appearance";
constexpr const char* scheme_key = "color-scheme";
constexpr const char* interface_schema = "org.gnome.desktop.interface";
constexpr const char* read_one = "ReadOne";
constexpr const char* read_older = "Read";

// A running portal answers within a few milliseconds. One that the bus is still starting may
// take longer; start-up does not wait for it, its answer is applied when it comes.
constexpr int start_up_wait_ms = 250;

}  // namespace

void apply_colour_scheme(colour_scheme scheme) {
  GtkSettings* settings = gtk_settings_get_default();
  if (settings == nullptr) return;
  const gboolean dark = wants_dark(scheme) ? TRUE : FALSE;
  gboolean now = FALSE;
  g_object_get(settings, "gtk-application-prefer-dark-theme", &now, nullptr);
  // Every set notifies, and each notification is a theme event of every window.
  if ((now != FALSE) != (dark != FALSE))
    g_object_set(settings, "gtk-application-prefer-dark-theme", dark, nullptr);
}

desktop_theme::desktop_theme() {
  bus_ = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (bus_ == nullptr) {
    follow_setting();
    return;
  }
  // Before the first read, so that no change falls between the two.
  subscription_ = g_dbus_connection_signal_subscribe(
      bus_, portal_name, portal_settings, "SettingChanged", portal_path, appearance,
      G_DBUS_SIGNAL_FLAGS_NONE, on_portal_changed, this, nullptr);
  read_outcome outcome = read_portal_now(read_one);
  // A portal from before the one-value call has only the older call.
  if (outcome == read_outcome::unknown_method) outcome = read_portal_now(read_older);
  if (outcome == read_outcome::too_slow) {
    read_portal_later(read_one);
  } else if (outcome != read_outcome::answered) {
    follow_setting();
  }
}

desktop_theme::~desktop_theme() {
  if (subscription_ != 0) g_dbus_connection_signal_unsubscribe(bus_, subscription_);
  if (bus_ != nullptr) g_object_unref(bus_);
  if (setting_ != nullptr) g_object_unref(setting_);
}

desktop_theme::read_outcome desktop_theme::take_reply(GVariant* reply, GError* error) {
  if (reply != nullptr) {
    apply_colour_scheme(portal_colour_scheme(reply));
    g_variant_unref(reply);
    return read_outcome::answered;
  }
  read_outcome outcome = read_outcome::not_there;
  if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_TIMED_OUT)) {
    outcome = read_outcome::too_slow;
  } else if (g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_METHOD)) {
    outcome = read_outcome::unknown_method;
  }
  g_clear_error(&error);
  return outcome;
}

desktop_theme::read_outcome desktop_theme::read_portal_now(const char* method) {
  // Auto-starting is allowed: a desktop starts its portal on the first call.
  GError* error = nullptr;
  GVariant* reply =
      g_dbus_connection_call_sync(bus_, portal_name, portal_path, portal_settings, method,
                                  g_variant_new("(ss)", appearance, scheme_key), nullptr,
                                  G_DBUS_CALL_FLAGS_NONE, start_up_wait_ms, nullptr, &error);
  return take_reply(reply, error);
}

void desktop_theme::read_portal_later(const char* method) {
  late_method_ = method;
  g_dbus_connection_call(bus_, portal_name, portal_path, portal_settings, method,
                         g_variant_new("(ss)", appearance, scheme_key), nullptr,
                         G_DBUS_CALL_FLAGS_NONE, -1, nullptr, on_late_reply, this);
}

void desktop_theme::on_late_reply(GObject* bus, GAsyncResult* result, gpointer self) {
  auto* theme = static_cast<desktop_theme*>(self);
  GError* error = nullptr;
  GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(bus), result, &error);
  switch (theme->take_reply(reply, error)) {
    case read_outcome::unknown_method:
      if (theme->late_method_ == read_one) {
        theme->read_portal_later(read_older);
        break;
      }
      theme->follow_setting();
      break;
    case read_outcome::not_there:
    case read_outcome::too_slow:
      theme->follow_setting();
      break;
    case read_outcome::answered:
      break;
  }
}

void desktop_theme::on_portal_changed(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                                      const gchar*, GVariant* parameters, gpointer) {
  if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(ssv)"))) return;
  const gchar* space = nullptr;
  const gchar* key = nullptr;
  GVariant* value = nullptr;
  g_variant_get(parameters, "(&s&sv)", &space, &key, &value);
  if (std::strcmp(space, appearance) == 0 && std::strcmp(key, scheme_key) == 0)
    apply_colour_scheme(portal_colour_scheme(value));
  g_variant_unref(value);
}

void desktop_theme::follow_setting() {
  if (setting_ != nullptr) return;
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

void desktop_theme::on_setting_changed(GSettings* settings, const gchar* key, gpointer) {
  GVariant* value = g_settings_get_value(settings, key);
  apply_colour_scheme(setting_colour_scheme(value));
  g_variant_unref(value);
}

}  // namespace shell::gtk
