// A page's new windows: the runtime asks for a web view, gets one sharing the opener's web
// process (so the private origin's scheme answers it too) and shows it once the page inside is
// ready.
#include "new_windows.hpp"

#include "browser_keys.hpp"
#include "rendering.hpp"

namespace shell::gtk {

namespace {

// When the page asks for no size of its own.
constexpr int default_width = 1024;
constexpr int default_height = 768;
// The runtime reports a window that named no size at its smallest size; a page that asked for
// no more than that gets the default size as well.
constexpr int smallest_size = 100;

struct opened_view {
  const webkit_api* api;
  // The opener's window icon, which the new window repeats; may be none.
  GdkPixbuf* icon;
};

void free_opened(gpointer data, GClosure*) {
  auto* opened = static_cast<opened_view*>(data);
  if (opened->icon != nullptr) g_object_unref(opened->icon);
  delete opened;
}

void follow_title(GObject* web_view, GParamSpec*, gpointer window) {
  gchar* title = nullptr;
  g_object_get(web_view, "title", &title, nullptr);
  gtk_window_set_title(GTK_WINDOW(window), title != nullptr ? title : "");
  g_free(title);
}

void on_close(GtkWidget* web_view, gpointer) {
  // Its window goes with it; a page that closes before it was shown has no window yet.
  GtkWidget* top = gtk_widget_get_toplevel(web_view);
  gtk_widget_destroy(top != web_view && gtk_widget_is_toplevel(top) ? top : web_view);
}

void on_ready_to_show(GtkWidget* web_view, gpointer data) {
  // Already shown: the runtime may say it more than once.
  if (GtkWidget* shown = gtk_widget_get_parent(web_view)) {
    gtk_window_present(GTK_WINDOW(gtk_widget_get_toplevel(shown)));
    return;
  }
  const auto* opened = static_cast<opened_view*>(data);
  const webkit_api& api = *opened->api;
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);

  int width = default_width, height = default_height;
  GdkRectangle* geometry = nullptr;
  g_object_get(api.web_view_get_window_properties(G_OBJECT(web_view)), "geometry", &geometry,
               nullptr);
  if (geometry != nullptr) {
    if (geometry->width > smallest_size && geometry->height > smallest_size) {
      width = geometry->width;
      height = geometry->height;
    }
    g_boxed_free(GDK_TYPE_RECTANGLE, geometry);
  }
  gtk_window_set_default_size(GTK_WINDOW(window), width, height);
  if (opened->icon != nullptr) gtk_window_set_icon(GTK_WINDOW(window), opened->icon);

  gtk_container_add(GTK_CONTAINER(window), web_view);
  follow_title(G_OBJECT(web_view), nullptr, window);
  // Tied to the window: the web view may outlive it while something still holds it.
  g_signal_connect_object(web_view, "notify::title", G_CALLBACK(follow_title), window,
                          GConnectFlags(0));
  attach_browser_keys(api, window, web_view);
  gtk_widget_show(web_view);
  gtk_widget_show(window);
  gtk_widget_grab_focus(web_view);
}

// The opener's settings where they differ from the runtime's defaults, but the rendering left to
// the runtime: a page opened without an opener (a link with a target) runs in a web process of
// its own, and with CPU drawing forced there this runtime never shows it.
GObject* settings_for_new_window(const webkit_api& api, GObject* opener) {
  GObject* settings = G_OBJECT(g_object_new(api.settings_get_type(), nullptr));
  guint count = 0;
  GParamSpec** params = g_object_class_list_properties(G_OBJECT_GET_CLASS(opener), &count);
  for (guint i = 0; i < count; ++i) {
    GParamSpec* param = params[i];
    // Retired options are skipped: even reading one makes the runtime warn.
    const bool copyable = (param->flags & G_PARAM_READWRITE) == G_PARAM_READWRITE &&
                          (param->flags & (G_PARAM_CONSTRUCT_ONLY | G_PARAM_DEPRECATED)) == 0;
    if (!copyable || g_strcmp0(param->name, rendering_setting) == 0) continue;
    GValue value = G_VALUE_INIT;
    g_value_init(&value, param->value_type);
    g_object_get_property(opener, param->name, &value);
    // Only what was chosen; the rest stays as the runtime made it.
    if (!g_param_value_defaults(param, &value))
      g_object_set_property(settings, param->name, &value);
    g_value_unset(&value);
  }
  g_free(params);
  return settings;
}

GtkWidget* on_create(GtkWidget* opener, GObject*, gpointer api_data) {
  const auto& api = *static_cast<const webkit_api*>(api_data);
  // The opener's settings and policies. Whatever content manager the view names, the runtime
  // gives the page the opener's scripts and message handlers, so the shell's interface is there
  // as well; the script channel refuses every call from it, as from any page outside the
  // program's own window.
  GObject* settings = settings_for_new_window(api, api.web_view_get_settings(G_OBJECT(opener)));
  GtkWidget* web_view = GTK_WIDGET(g_object_new(
      api.web_view_get_type(), "related-view", opener, "settings", settings, "website-policies",
      api.web_view_get_website_policies(G_OBJECT(opener)), nullptr));
  g_object_unref(settings);

  GdkPixbuf* icon = nullptr;
  if (GtkWidget* top = gtk_widget_get_toplevel(opener); GTK_IS_WINDOW(top))
    icon = gtk_window_get_icon(GTK_WINDOW(top));
  auto* opened = new opened_view{&api, icon != nullptr ? GDK_PIXBUF(g_object_ref(icon)) : nullptr};
  g_signal_connect_data(web_view, "ready-to-show", G_CALLBACK(on_ready_to_show), opened,
                        free_opened, GConnectFlags(0));
  g_signal_connect(web_view, "close", G_CALLBACK(on_close), nullptr);
  open_new_windows_on_request(api, web_view);
  return web_view;
}

}  // namespace

void open_new_windows_on_request(const webkit_api& api, GtkWidget* web_view) {
  g_signal_connect(web_view, "create", G_CALLBACK(on_create), const_cast<webkit_api*>(&api));
}

}  // namespace shell::gtk
