// A settings portal of the test's own on the test's session bus: it answers the appearance
// colour-scheme read with the value it was started with, and each line on standard input
// (a number) becomes the new value, announced with the change signal.
// Usage: fake_portal <value> [--without-read-one]
// "ready" on standard output says the name is owned.
#include <gio/gio.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr const char* settings_interface = "org.freedesktop.portal.Settings";

constexpr const char* introspection =
    "<node><interface name='org.freedesktop.portal.Settings'>"
    "<method name='Read'><arg type='s' direction='in'/><arg type='s' direction='in'/>"
    "<arg type='v' direction='out'/></method>"
    "<method name='ReadOne'><arg type='s' direction='in'/><arg type='s' direction='in'/>"
    "<arg type='v' direction='out'/></method>"
    "<signal name='SettingChanged'><arg type='s'/><arg type='s'/><arg type='v'/></signal>"
    "</interface></node>";

struct portal {
  guint32 value = 0;
  // Like a portal from before the one-value call.
  bool without_read_one = false;
  GDBusConnection* bus = nullptr;
  GMainLoop* loop = nullptr;
};

void on_call(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
             GVariant* parameters, GDBusMethodInvocation* invocation, gpointer data) {
  auto* p = static_cast<portal*>(data);
  const bool read_one = std::strcmp(method, "ReadOne") == 0;
  if (read_one && p->without_read_one) {
    g_dbus_method_invocation_return_dbus_error(
        invocation, "org.freedesktop.DBus.Error.UnknownMethod", "No such method");
    return;
  }
  const gchar* space = nullptr;
  const gchar* key = nullptr;
  g_variant_get(parameters, "(&s&s)", &space, &key);
  if (std::strcmp(space, "org.freedesktop.appearance") != 0 ||
      std::strcmp(key, "color-scheme") != 0) {
    g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.portal.Error.NotFound",
                                               "Requested setting not found");
    return;
  }
  GVariant* value = g_variant_new_uint32(p->value);
  // The older call wraps the value in one variant more.
  if (!read_one) value = g_variant_new_variant(value);
  g_dbus_method_invocation_return_value(invocation, g_variant_new("(v)", value));
}

gboolean on_line(GIOChannel* channel, GIOCondition, gpointer data) {
  auto* p = static_cast<portal*>(data);
  gchar* line = nullptr;
  if (g_io_channel_read_line(channel, &line, nullptr, nullptr, nullptr) != G_IO_STATUS_NORMAL) {
    g_main_loop_quit(p->loop);
    return G_SOURCE_REMOVE;
  }
  p->value = static_cast<guint32>(std::strtoul(line, nullptr, 10));
  g_free(line);
  g_dbus_connection_emit_signal(p->bus, nullptr, "/org/freedesktop/portal/desktop",
                                settings_interface, "SettingChanged",
                                g_variant_new("(ssv)", "org.freedesktop.appearance", "color-scheme",
                                              g_variant_new_uint32(p->value)),
                                nullptr);
  g_dbus_connection_flush_sync(p->bus, nullptr, nullptr);
  std::printf("changed %u\n", p->value);
  std::fflush(stdout);
  return G_SOURCE_CONTINUE;
}

bool owned = false;

void on_name(GDBusConnection*, const gchar*, gpointer) {
  owned = true;
  std::printf("ready\n");
  std::fflush(stdout);
}

void on_name_lost(GDBusConnection*, const gchar*, gpointer) {
  // Losing it at the end, with the test's bus, is no failure.
  if (!owned) std::fprintf(stderr, "fake_portal: cannot own the portal's name\n");
  std::exit(owned ? 0 : 1);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: fake_portal <value> [--without-read-one]\n");
    return 2;
  }
  portal p;
  p.value = static_cast<guint32>(std::strtoul(argv[1], nullptr, 10));
  p.without_read_one = argc > 2 && std::strcmp(argv[2], "--without-read-one") == 0;
  p.bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (p.bus == nullptr) return 1;
  GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(introspection, nullptr);
  static const GDBusInterfaceVTable vtable{on_call, nullptr, nullptr, {}};
  g_dbus_connection_register_object(p.bus, "/org/freedesktop/portal/desktop", node->interfaces[0],
                                    &vtable, &p, nullptr, nullptr);
  g_bus_own_name_on_connection(p.bus, "org.freedesktop.portal.Desktop", G_BUS_NAME_OWNER_FLAGS_NONE,
                               on_name, on_name_lost, nullptr, nullptr);
  p.loop = g_main_loop_new(nullptr, FALSE);
  GIOChannel* input = g_io_channel_unix_new(0);
  g_io_add_watch(input, GIOCondition(G_IO_IN | G_IO_HUP), on_line, &p);
  g_main_loop_run(p.loop);
  return 0;
}
