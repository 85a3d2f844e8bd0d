/* The bare web view program the start-up benchmark compares with: a window, a web view with the
 * runtime's default settings and a page from a file. "--sandbox" first turns the web process
 * sandbox on, as the host has it. */
#include <string.h>
#include <webkit2/webkit2.h>

int main(int argc, char **argv) {
  gtk_init(&argc, &argv);
  int next = 1;
  if (next < argc && strcmp(argv[next], "--sandbox") == 0) {
    webkit_web_context_set_sandbox_enabled(webkit_web_context_get_default(), TRUE);
    ++next;
  }
  if (next >= argc) return 2;
  GtkWidget *window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 1180, 820);
  GtkWidget *view = webkit_web_view_new();
  gtk_container_add(GTK_CONTAINER(window), view);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), argv[next]);
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
