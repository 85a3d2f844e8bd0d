// A page's new windows as the runtime drives them: whether or not its window was ever shown, a
// new window's web view is freed once its page closes.
// Run under a display (the test wraps it in xvfb-run).
#include <gtest/gtest.h>
#include <webkit2/webkit2.h>

#include "new_windows.hpp"

namespace shell::gtk {
namespace {

void settle() {
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
}

void note_freed(gpointer flag, GObject*) { *static_cast<bool*>(flag) = true; }

struct closing_case {
  const char* name;
  // Whether the runtime says the page is ready to show before the page closes.
  bool shown;
};

TEST(new_windows, a_closed_page_frees_its_view_and_window) {
  gtk_init(nullptr, nullptr);
  const auto api = load_webkit(std::nullopt);
  ASSERT_TRUE(api);
  GtkWidget* opener = GTK_WIDGET(g_object_ref_sink(webkit_web_view_new()));
  open_new_windows_on_request(*api, opener);

  for (const closing_case c : {closing_case{"closed before it was shown", false},
                               closing_case{"closed after it was shown", true}}) {
    SCOPED_TRACE(c.name);
    GtkWidget* opened = nullptr;
    // As the runtime asks when a page opens a window; the handler does not read the action.
    g_signal_emit_by_name(opener, "create", nullptr, &opened);
    ASSERT_NE(opened, nullptr);
    bool view_freed = false;
    g_object_weak_ref(G_OBJECT(opened), note_freed, &view_freed);
    bool window_freed = !c.shown;
    if (c.shown) {
      g_signal_emit_by_name(opened, "ready-to-show");
      GtkWidget* window = gtk_widget_get_toplevel(opened);
      ASSERT_TRUE(GTK_IS_WINDOW(window));
      g_object_weak_ref(G_OBJECT(window), note_freed, &window_freed);
    }
    settle();
    g_signal_emit_by_name(opened, "close");
    settle();
    EXPECT_TRUE(view_freed);
    EXPECT_TRUE(window_freed);
  }
  gtk_widget_destroy(opener);
  g_object_unref(opener);
}

}  // namespace
}  // namespace shell::gtk
