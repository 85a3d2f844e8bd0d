// Windows, the message loop and the process on GTK 3.
#include "gtk_platform.hpp"

#include <glib-unix.h>
#include <sys/types.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <cstdio>

#include "shell/fatal.hpp"

namespace shell::gtk {

namespace {

// Returning G_SOURCE_CONTINUE keeps the signal source installed, so a second SIGTERM or SIGINT is
// still handled instead of falling back to the default action.
gboolean on_quit_signal(gpointer self) {
  static_cast<gtk_platform*>(self)->quit_requested();
  return G_SOURCE_CONTINUE;
}

// Runs a task that post_to_window_thread moved to the heap; G_SOURCE_REMOVE makes it run once,
// after which GLib calls delete_task to free it.
gboolean run_task(gpointer task) {
  (*static_cast<std::function<void()>*>(task))();
  return G_SOURCE_REMOVE;
}

void delete_task(gpointer task) { delete static_cast<std::function<void()>*>(task); }

// Rounds to the nearest whole pixel, halves away from zero: 799.5 gives 800 and 799.4 gives 799.
int logical(double value) { return static_cast<int>(std::lround(value)); }

}  // namespace

gtk_platform::gtk_platform() {
  // fail ends the process, so nothing below runs without a display.
  if (!gtk_init_check(nullptr, nullptr)) fail("cannot open the display");
  // The platform's counterpart of the quit message: the loop ends at once and the process exits 0.
  g_unix_signal_add(SIGTERM, on_quit_signal, this);
  g_unix_signal_add(SIGINT, on_quit_signal, this);
  // Both theme notifications go to on_theme, which tells the sink about every window still on
  // screen.
  g_signal_connect(gtk_settings_get_default(), "notify::gtk-theme-name", G_CALLBACK(on_theme),
                   this);
  g_signal_connect(gtk_settings_get_default(), "notify::gtk-application-prefer-dark-theme",
                   G_CALLBACK(on_theme), this);
}

// Setting quit_ first means dispatch_next returns quit from then on, even when the process does
// not exit here.
void gtk_platform::quit_requested() {
  quit_ = true;
  // Straight from our own loop's dispatching, the loop ends itself. Anywhere else a modal dialog
  // runs a loop of its own (the runtime-missing dialog, the web view's print dialog) that may
  // never hand back to ours: the program ends here, as the loop would.
  if (!dispatching_ || g_main_depth() > 1) {
    // Windows are hidden before the exit, and exit_process flushes the display so they leave the
    // screen.
    for (auto& [id, record] : windows_)
      if (record->window != nullptr) gtk_widget_hide(record->window);
    exit_process(0);
  }
}

// On Linux the main thread's thread id equals the process id, and every other thread has a
// different one.
bool gtk_platform::on_main_thread() const { return gettid() == getpid(); }

bool gtk_platform::check_webview_runtime(const std::optional<std::filesystem::path>& folder) {
  // The loaded API is kept for creating web views later; an empty optional means the runtime could
  // not be loaded.
  webkit_ = load_webkit(folder);
  return webkit_.has_value();
}

std::optional<std::filesystem::path> gtk_platform::local_app_data_folder() {
  const char* folder = g_get_user_data_dir();
  // An empty path is treated the same as no folder at all.
  if (folder == nullptr || *folder == '\0') return std::nullopt;
  return std::filesystem::path(folder);
}

std::string gtk_platform::user_ui_locale() {
  const gchar* const* names = g_get_language_names();
  // The first language name is the most preferred one; an empty string stands for none.
  return names != nullptr && names[0] != nullptr ? names[0] : "";
}

namespace {

gboolean open_link(GtkLabel*, const gchar* uri, gpointer) {
  // The dialog stays open: a failure to open the page is not reported either.
  g_app_info_launch_default_for_uri(uri, nullptr, nullptr);
  // TRUE tells the label that the link was handled, so GTK does not also try to open it.
  return TRUE;
}

std::string escaped(const std::string& text) {
  // The text goes into Pango markup, where a literal < or & would break the parse; the escaped
  // copy is GLib-allocated, so it is copied and freed.
  gchar* e = g_markup_escape_text(text.c_str(), -1);
  std::string out(e);
  g_free(e);
  return out;
}

}  // namespace

void gtk_platform::show_runtime_missing_dialog(const runtime_missing_text& text) {
  GtkWidget* dialog = gtk_dialog_new_with_buttons(text.title.c_str(), nullptr, GTK_DIALOG_MODAL,
                                                  "_OK", GTK_RESPONSE_OK, nullptr);
  gtk_window_set_resizable(GTK_WINDOW(dialog), FALSE);
  GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 12);
  gtk_container_set_border_width(GTK_CONTAINER(row), 12);
  // Falls back to the symbolic icon when the theme has no full-colour one.
  const char* icon = gtk_icon_theme_has_icon(gtk_icon_theme_get_default(), "dialog-error")
                         ? "dialog-error"
                         : "dialog-error-symbolic";
  GtkWidget* image = gtk_image_new_from_icon_name(icon, GTK_ICON_SIZE_DIALOG);
  gtk_widget_set_valign(image, GTK_ALIGN_START);
  gtk_window_set_icon_name(GTK_WINDOW(dialog), icon);
  // The link serves as both the href and the visible text, and each piece is escaped separately.
  const std::string markup = escaped(text.before_link) + "<a href=\"" + escaped(text.link) + "\">" +
                             escaped(text.link) + "</a>" + escaped(text.after_link);
  GtkWidget* label = gtk_label_new(nullptr);
  gtk_label_set_markup(GTK_LABEL(label), markup.c_str());
  gtk_label_set_line_wrap(GTK_LABEL(label), TRUE);
  gtk_label_set_max_width_chars(GTK_LABEL(label), 60);
  gtk_label_set_xalign(GTK_LABEL(label), 0);
  g_signal_connect(label, "activate-link", G_CALLBACK(open_link), nullptr);
  gtk_box_pack_start(GTK_BOX(row), image, FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(row), label, TRUE, TRUE, 0);
  gtk_box_pack_start(GTK_BOX(gtk_dialog_get_content_area(GTK_DIALOG(dialog))), row, TRUE, TRUE, 0);
  gtk_widget_show_all(dialog);
  // gtk_dialog_run blocks in a nested main loop until the dialog is answered or closed.
  // quit_requested relies on that nesting depth to exit directly.
  gtk_dialog_run(GTK_DIALOG(dialog));
  gtk_widget_destroy(dialog);
}

// Returns null only for an id that was never created. A destroyed window keeps its record, with
// window set to null.
gtk_platform::window_record* gtk_platform::find(window_id id) {
  auto it = windows_.find(id);
  return it == windows_.end() ? nullptr : it->second.get();
}

result<window_id> gtk_platform::create_native_window(const window_attributes& a,
                                                     const checked_icon& icon) {
  // Runs before the window exists so that it is drawn in the desktop's variant from the start.
  theme_.settle();
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  if (window == nullptr) return make_error("failed to create window");
  auto record = std::make_unique<window_record>();
  // Ids start at 1 and only increase, so no id is handed out twice.
  record->id = next_window_++;
  record->window = window;
  record->owner = this;
  GtkWindow* w = GTK_WINDOW(window);

  gtk_window_set_title(w, a.title.c_str());
  // GTK sizes are logical pixels already; it applies the monitor's scale itself.
  gtk_window_set_default_size(w, logical(a.width), logical(a.height));
  GdkGeometry limits{};
  int hints = 0;
  // A bound left unset gets the widest value. For example, only max_width 800 gives a maximum of
  // 800 by G_MAXSHORT.
  if (a.min_width || a.min_height) {
    limits.min_width = a.min_width ? logical(*a.min_width) : 1;
    limits.min_height = a.min_height ? logical(*a.min_height) : 1;
    hints |= GDK_HINT_MIN_SIZE;
  }
  if (a.max_width || a.max_height) {
    limits.max_width = a.max_width ? logical(*a.max_width) : G_MAXSHORT;
    limits.max_height = a.max_height ? logical(*a.max_height) : G_MAXSHORT;
    hints |= GDK_HINT_MAX_SIZE;
  }
  if (hints != 0) gtk_window_set_geometry_hints(w, nullptr, &limits, GdkWindowHints(hints));
  if (a.center) gtk_window_set_position(w, GTK_WIN_POS_CENTER);
  if (a.x && a.y) gtk_window_move(w, logical(*a.x), logical(*a.y));
  gtk_window_set_resizable(w, a.resizable);
  gtk_window_set_deletable(w, a.closable);
  gtk_window_set_decorated(w, a.decorations);
  gtk_window_set_skip_taskbar_hint(w, a.skip_taskbar);
  gtk_window_set_keep_above(w, a.always_on_top);
  gtk_window_set_keep_below(w, a.always_on_bottom);
  gtk_window_set_accept_focus(w, a.focusable);
  gtk_window_set_focus_on_map(w, a.focus);

  // The pixels are 8-bit RGBA with alpha, so each row is width*4 bytes: a 32-pixel icon has
  // 128-byte rows.
  GBytes* pixels = g_bytes_new(icon.rgba.data(), icon.rgba.size());
  GdkPixbuf* image =
      gdk_pixbuf_new_from_bytes(pixels, GDK_COLORSPACE_RGB, TRUE, 8, static_cast<int>(icon.width),
                                static_cast<int>(icon.height), static_cast<int>(icon.width * 4));
  // The pixbuf holds its own reference to the bytes, so ours can be dropped here, as the window's
  // is after set_icon.
  g_bytes_unref(pixels);
  if (image == nullptr) return make_error("invalid icon");
  gtk_window_set_icon(w, image);
  g_object_unref(image);

  if (a.maximized) gtk_window_maximize(w);
  if (a.fullscreen) gtk_window_fullscreen(w);

  // The record lives behind a unique_ptr, so this address stays valid for the signal handlers
  // after the record moves into the map.
  window_record* r = record.get();
  g_signal_connect(window, "delete-event", G_CALLBACK(on_delete), r);
  g_signal_connect(window, "destroy", G_CALLBACK(on_destroy), r);
  g_signal_connect(window, "configure-event", G_CALLBACK(on_configure), r);
  g_signal_connect(window, "focus-in-event", G_CALLBACK(on_focus_in), r);
  g_signal_connect(window, "focus-out-event", G_CALLBACK(on_focus_out), r);
  g_signal_connect(window, "notify::scale-factor", G_CALLBACK(on_scale_factor), r);

  if (!a.minimizable || !a.maximizable) {
    // The GDK window exists only once the widget is realized, and set_functions needs it.
    gtk_widget_realize(window);
    int functions = GDK_FUNC_ALL;
    // With both flags off, functions is ALL|MINIMIZE|MAXIMIZE: every function except minimizing
    // and maximizing.
    if (!a.minimizable) functions |= GDK_FUNC_MINIMIZE;
    if (!a.maximizable) functions |= GDK_FUNC_MAXIMIZE;
    // With GDK_FUNC_ALL set, the other bits name the functions taken away.
    gdk_window_set_functions(gtk_widget_get_window(window), GdkWMFunction(functions));
  }
  if (a.visible) {
    gtk_widget_show(window);
    // Presenting raises the window and asks for focus, beyond just mapping it.
    if (a.focus) gtk_window_present(w);
  }
  const window_id id = r->id;
  windows_.emplace(id, std::move(record));
  return id;
}

void gtk_platform::report(window_record& record, window_change change) {
  // With no sink set, changes are dropped.
  if (sink_ != nullptr) sink_->window_changed(record.id, change);
}

gboolean gtk_platform::on_delete(GtkWidget*, GdkEvent*, gpointer data) {
  auto* r = static_cast<window_record*>(data);
  // The loop decides; the window is destroyed only through destroy_window.
  if (r->owner->sink_ != nullptr) r->owner->sink_->close_requested(r->id);
  // TRUE stops GTK's default handler, which would otherwise destroy the window.
  return TRUE;
}

void gtk_platform::on_destroy(GtkWidget*, gpointer data) {
  auto* r = static_cast<window_record*>(data);
  // Clearing the pointers makes destroy_window and hide_window treat this window as gone.
  r->window = nullptr;
  r->web_view = nullptr;
  if (r->owner->sink_ != nullptr) r->owner->sink_->window_destroyed(r->id);
}

gboolean gtk_platform::on_configure(GtkWidget*, GdkEventConfigure* e, gpointer data) {
  auto* r = static_cast<window_record*>(data);
  // The record starts at zero. A first event at 800x600 at 0,0 therefore reports resized but not
  // moved.
  const bool resized = e->width != r->width || e->height != r->height;
  const bool moved = e->x != r->x || e->y != r->y;
  r->width = e->width;
  r->height = e->height;
  r->x = e->x;
  r->y = e->y;
  if (resized) r->owner->report(*r, window_change::resized);
  if (moved) r->owner->report(*r, window_change::moved);
  // FALSE lets GTK's own configure handling run as well.
  return FALSE;
}

gboolean gtk_platform::on_focus_in(GtkWidget*, GdkEvent*, gpointer data) {
  auto* r = static_cast<window_record*>(data);
  r->owner->report(*r, window_change::focused);
  return FALSE;
}

gboolean gtk_platform::on_focus_out(GtkWidget*, GdkEvent*, gpointer data) {
  auto* r = static_cast<window_record*>(data);
  r->owner->report(*r, window_change::unfocused);
  return FALSE;
}

void gtk_platform::on_scale_factor(GObject*, GParamSpec*, gpointer data) {
  auto* r = static_cast<window_record*>(data);
  r->owner->report(*r, window_change::scale_factor);
}

void gtk_platform::on_theme(GObject*, GParamSpec*, gpointer self) {
  auto* owner = static_cast<gtk_platform*>(self);
  for (auto& [id, record] : owner->windows_)
    if (record->window != nullptr) owner->report(*record, window_change::theme);
}

void gtk_platform::destroy_window(window_id id) {
  window_record* r = find(id);
  // A null window means it is already destroyed; destroying it triggers on_destroy, which reports
  // window_destroyed.
  if (r == nullptr || r->window == nullptr) return;
  if (r->web_view != nullptr) gtk_widget_destroy(r->web_view);
  gtk_widget_destroy(r->window);
}

void gtk_platform::hide_window(window_id id) {
  window_record* r = find(id);
  if (r != nullptr && r->window != nullptr) gtk_widget_hide(r->window);
}

dispatch_outcome gtk_platform::dispatch_next() {
  // Once quit_ is set, no further iteration runs and the loop only hears quit.
  if (!quit_) {
    dispatching_ = true;
    // Blocks until at least one source has been dispatched. A quit signal handled inside it sees
    // dispatching_ as true.
    g_main_context_iteration(nullptr, TRUE);
    dispatching_ = false;
  }
  return quit_ ? dispatch_outcome::quit : dispatch_outcome::dispatched;
}

void gtk_platform::request_batch_end() {
  // Calls made while one is pending collapse into it: three requests before the idle runs give one
  // batch_ended.
  if (batch_end_pending_) return;
  batch_end_pending_ = true;
  // Below every source GTK and the runtime use, so it runs once nothing else is waiting.
  g_idle_add_full(
      G_PRIORITY_DEFAULT_IDLE,
      [](gpointer self) -> gboolean {
        auto* owner = static_cast<gtk_platform*>(self);
        // The flag is cleared before the sink runs, so batch_ended may request the next batch end.
        owner->batch_end_pending_ = false;
        if (owner->sink_ != nullptr) owner->sink_->batch_ended();
        return G_SOURCE_REMOVE;
      },
      this, nullptr);
}

void gtk_platform::post_to_window_thread(std::function<void()> task) {
  // Default priority is above the idle priority of the batch end, so a posted task runs before a
  // pending batch_ended.
  g_idle_add_full(G_PRIORITY_DEFAULT, run_task, new std::function<void()>(std::move(task)),
                  delete_task);
}

void gtk_platform::exit_process(int status) {
  // A hidden window must be gone from the screen before the process is.
  if (GdkDisplay* display = gdk_display_get_default()) gdk_display_flush(display);
  // _exit skips stdio's own flushing and atexit handlers, so buffered output is flushed by hand
  // first.
  std::fflush(stdout);
  std::fflush(stderr);
  _exit(status);
}

}  // namespace shell::gtk
