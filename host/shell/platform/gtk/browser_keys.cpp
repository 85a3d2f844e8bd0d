// Reload and print keys for a web view, which the runtime has none of: a window's key presses
// are read before the focused web view gets them, so the page never sees these few.
#include "browser_keys.hpp"

#include "shell/browser_keys.hpp"

namespace shell::gtk {

namespace {

struct key_binding {
  const webkit_api* api;
  GtkWidget* web_view;
};

void free_binding(gpointer data, GClosure*) {
  auto* binding = static_cast<key_binding*>(data);
  g_object_unref(binding->web_view);
  delete binding;
}

bool is_ascii_letter(guint key) { return (key >= 'a' && key <= 'z') || (key >= 'A' && key <= 'Z'); }

// What the pressed key types in the first layout of the keyboard that has a Latin letter there.
guint latin_key(const GdkEventKey* event) {
  GdkKeymap* keymap = gdk_keymap_get_for_display(gdk_window_get_display(event->window));
  GdkKeymapKey* keys = nullptr;
  guint* values = nullptr;
  gint count = 0;
  guint found = 0;
  if (gdk_keymap_get_entries_for_keycode(keymap, event->hardware_keycode, &keys, &values, &count)) {
    for (gint i = 0; i < count && found == 0; ++i)
      if (keys[i].level == 0 && is_ascii_letter(values[i])) found = values[i];
    g_free(keys);
    g_free(values);
  }
  return found;
}

key_press press_of(const GdkEventKey* event) {
  const auto state = event->state;
  return {.key = event->keyval,
          .latin_key = latin_key(event),
          .modifiers = {.control = (state & GDK_CONTROL_MASK) != 0,
                        .shift = (state & GDK_SHIFT_MASK) != 0,
                        .alt = (state & (GDK_MOD1_MASK | GDK_META_MASK)) != 0,
                        .super = (state & (GDK_SUPER_MASK | GDK_HYPER_MASK)) != 0}};
}

void unref_operation(GObject* operation, gpointer) { g_object_unref(operation); }

// The dialog the page's own print button brings; it runs a loop of its own until it is closed.
void print(const webkit_api& api, GtkWidget* web_view, GtkWidget* window) {
  GObject* operation = api.print_operation_new(G_OBJECT(web_view));
  if (api.print_operation_run_dialog(operation, G_OBJECT(window)) == print_response_print)
    g_signal_connect(operation, "finished", G_CALLBACK(unref_operation), nullptr);
  else
    g_object_unref(operation);
}

gboolean on_key_press(GtkWidget* window, GdkEventKey* event, gpointer data) {
  const auto* binding = static_cast<key_binding*>(data);
  // A page that closed itself leaves its window without a web view.
  if (gtk_widget_get_toplevel(binding->web_view) != window) return FALSE;
  const webkit_api& api = *binding->api;
  switch (browser_key_action(press_of(event))) {
    case browser_action::none:
      return FALSE;
    case browser_action::reload:
      api.web_view_reload(G_OBJECT(binding->web_view));
      return TRUE;
    case browser_action::reload_bypassing_cache:
      api.web_view_reload_bypass_cache(G_OBJECT(binding->web_view));
      return TRUE;
    case browser_action::print:
      print(api, binding->web_view, window);
      return TRUE;
  }
  return FALSE;
}

}  // namespace

void attach_browser_keys(const webkit_api& api, GtkWidget* window, GtkWidget* web_view) {
  auto* binding = new key_binding{&api, GTK_WIDGET(g_object_ref(web_view))};
  g_signal_connect_data(window, "key-press-event", G_CALLBACK(on_key_press), binding, free_binding,
                        GConnectFlags(0));
}

}  // namespace shell::gtk
