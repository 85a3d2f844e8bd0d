// Draws what the download notices say and feeds them the runtime's download signals.
#include "download_bar.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "shell/download_notices.hpp"
#include "shell/path_text.hpp"

namespace shell::gtk {

namespace {

constexpr const char* bar_key = "tervalo-download-bar";
constexpr const char* id_key = "tervalo-download-id";

// A name as the system holds it: bytes that need not be UTF-8.
std::string display_name(const std::string& file) {
  gchar* shown = g_filename_display_name(file.c_str());
  std::string out = shown;
  g_free(shown);
  return out;
}

// The runtime hands out file addresses; the real path is what the system is asked about.
std::string real_path(const gchar* uri) {
  if (uri == nullptr) return {};
  gchar* file = g_filename_from_uri(uri, nullptr, nullptr);
  if (file == nullptr) return {};
  std::string out = file;
  g_free(file);
  return out;
}

// The runtime reports a file it could not create as a cancelled load, which tells the user
// nothing; a folder that cannot be written to is the reason then, in the system's words.
std::string failure_reason(const GError* error, const std::string& real_file) {
  if (real_file.find('/') != std::string::npos && access(parent_path(real_file).c_str(), W_OK) != 0)
    return g_strerror(errno);
  return error != nullptr ? error->message : "";
}

class download_bar {
 public:
  explicit download_bar(const webkit_api& api)
      : destination_of_(api.download_get_destination), cancel_(api.download_cancel) {
    // The box only notices the pointer; the info bar inside draws. Its window must be a real
    // one: the info bar's own windows are then inside it, so the pointer over any part of the
    // bar is over the box; an input-only window would lie under them and see no crossing.
    box_ = gtk_event_box_new();
    gtk_event_box_set_visible_window(GTK_EVENT_BOX(box_), TRUE);
    gtk_widget_add_events(box_, GDK_ENTER_NOTIFY_MASK | GDK_LEAVE_NOTIFY_MASK);
    // Shown only while there is something to say, whatever shows the window's other widgets.
    gtk_widget_set_no_show_all(box_, TRUE);
    gtk_widget_set_valign(box_, GTK_ALIGN_END);
    g_object_set_data(G_OBJECT(box_), bar_key, this);
    g_signal_connect(box_, "destroy", G_CALLBACK(on_destroy), this);
    g_signal_connect(box_, "enter-notify-event", G_CALLBACK(on_crossing), this);
    g_signal_connect(box_, "leave-notify-event", G_CALLBACK(on_crossing), this);
    bar_ = gtk_info_bar_new();
    gtk_container_add(GTK_CONTAINER(box_), bar_);
    gtk_widget_show(bar_);

    GtkWidget* content = gtk_info_bar_get_content_area(GTK_INFO_BAR(bar_));
    label_ = gtk_label_new(nullptr);
    gtk_label_set_xalign(GTK_LABEL(label_), 0);
    gtk_label_set_ellipsize(GTK_LABEL(label_), PANGO_ELLIPSIZE_MIDDLE);
    gtk_widget_set_hexpand(label_, TRUE);
    open_ = gtk_button_new_with_label("Open folder");
    GtkWidget* close = gtk_button_new_from_icon_name("window-close-symbolic", GTK_ICON_SIZE_BUTTON);
    gtk_button_set_relief(GTK_BUTTON(close), GTK_RELIEF_NONE);
    gtk_widget_set_tooltip_text(close, "Close");
    atk_object_set_name(gtk_widget_get_accessible(close), "Close");
    for (GtkWidget* button : {open_, close}) {
      // A click must leave the keyboard with the page.
      gtk_widget_set_focus_on_click(button, FALSE);
      gtk_widget_set_valign(button, GTK_ALIGN_CENTER);
    }
    g_signal_connect(open_, "clicked", G_CALLBACK(on_open), this);
    g_signal_connect(close, "clicked", G_CALLBACK(on_close), this);
    gtk_box_pack_start(GTK_BOX(content), label_, TRUE, TRUE, 0);
    gtk_box_pack_start(GTK_BOX(content), open_, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(content), close, FALSE, FALSE, 0);
    gtk_widget_show(label_);
    gtk_widget_show(close);
  }

  download_bar(const download_bar&) = delete;
  download_bar& operator=(const download_bar&) = delete;

  ~download_bar() {
    if (timer_ != 0) g_source_remove(timer_);
    for (const auto& [id, download] : running_) g_object_unref(download);
  }

  GtkWidget* widget() const { return box_; }

  // Every handler is tied to the bar's widget, so none outlives it.
  static void on_download_started(GObject*, GObject* download, gpointer widget) {
    download_bar* self = from(widget);
    if (self == nullptr) return;
    const download_notices::download_id id = self->next_id_++;
    g_object_set_data(download, id_key, GSIZE_TO_POINTER(id));
    // The destination set, the file created, data written: each shows the runtime still works.
    g_signal_connect_object(download, "notify::destination", G_CALLBACK(on_destination_set), widget,
                            GConnectFlags(0));
    g_signal_connect_object(download, "created-destination", G_CALLBACK(on_created_destination),
                            widget, GConnectFlags(0));
    g_signal_connect_object(download, "received-data", G_CALLBACK(on_received_data), widget,
                            GConnectFlags(0));
    g_signal_connect_object(download, "finished", G_CALLBACK(on_finished), widget,
                            GConnectFlags(0));
    g_signal_connect_object(download, "failed", G_CALLBACK(on_failed), widget, GConnectFlags(0));
    self->running_.emplace(id, G_OBJECT(g_object_ref(download)));
    self->notices_.started(id);
    self->notices_.alive(id, now());
    self->update();
  }

 private:
  static download_bar* from(gpointer widget) {
    return static_cast<download_bar*>(g_object_get_data(G_OBJECT(widget), bar_key));
  }

  static download_notices::download_id id_of(GObject* download) {
    return GPOINTER_TO_SIZE(g_object_get_data(download, id_key));
  }

  static download_notices::clock::time_point now() { return download_notices::clock::now(); }

  // The file as it was actually created: the page's name with a number when that was taken.
  void note_destination(GObject* download, const gchar* uri) {
    const std::string file = real_path(uri);
    if (!file.empty()) notices_.destination(id_of(download), display_name(file), file);
  }

  // The runtime is done with the download, one way or the other.
  void release(download_notices::download_id id) {
    const auto it = running_.find(id);
    if (it == running_.end()) return;
    GObject* download = it->second;
    running_.erase(it);
    g_object_unref(download);
  }

  static void on_destination_set(GObject* download, GParamSpec*, gpointer widget) {
    if (download_bar* self = from(widget)) {
      self->note_destination(download, self->destination_of_(download));
      self->notices_.alive(id_of(download), now());
      self->update();
    }
  }

  static void on_created_destination(GObject* download, const gchar* uri, gpointer widget) {
    if (download_bar* self = from(widget)) {
      self->note_destination(download, uri);
      self->notices_.alive(id_of(download), now());
      self->update();
    }
  }

  // Often and with nothing new to show: the timer finds the later deadline when it comes.
  static void on_received_data(GObject* download, guint64, gpointer widget) {
    if (download_bar* self = from(widget)) self->notices_.alive(id_of(download), now());
  }

  static void on_finished(GObject* download, gpointer widget) {
    if (download_bar* self = from(widget)) {
      self->note_destination(download, self->destination_of_(download));
      self->notices_.finished(id_of(download), now());
      self->release(id_of(download));
      self->update();
    }
  }

  static void on_failed(GObject* download, GError* error, gpointer widget) {
    if (download_bar* self = from(widget)) {
      const gchar* uri = self->destination_of_(download);
      self->note_destination(download, uri);
      self->notices_.failed(id_of(download), failure_reason(error, real_path(uri)), now());
      self->release(id_of(download));
      self->update();
    }
  }

  static void on_open(GtkButton*, gpointer data) {
    auto* self = static_cast<download_bar*>(data);
    if (!self->folder_) return;
    GError* error = nullptr;
    gchar* uri = g_filename_to_uri(self->folder_->c_str(), nullptr, &error);
    if (uri != nullptr) {
      GtkWidget* top = gtk_widget_get_toplevel(self->bar_);
      gtk_show_uri_on_window(GTK_IS_WINDOW(top) ? GTK_WINDOW(top) : nullptr, uri,
                             gtk_get_current_event_time(), &error);
      g_free(uri);
    }
    if (error != nullptr) {
      self->notices_.folder_not_opened(display_name(*self->folder_), error->message, now());
      g_error_free(error);
      self->update();
    }
  }

  static gboolean on_crossing(GtkWidget*, GdkEventCrossing* event, gpointer data) {
    // Moving onto one of the bar's buttons is still on the bar.
    if (event->detail == GDK_NOTIFY_INFERIOR) return FALSE;
    auto* self = static_cast<download_bar*>(data);
    self->notices_.pointer_over(event->type == GDK_ENTER_NOTIFY, now());
    self->update();
    return FALSE;
  }

  static void on_close(GtkButton*, gpointer data) {
    auto* self = static_cast<download_bar*>(data);
    self->notices_.closed();
    self->update();
  }

  static gboolean on_timer(gpointer data) {
    auto* self = static_cast<download_bar*>(data);
    self->timer_ = 0;
    // A stuck download is stopped, so that it cannot still write the file the bar says failed.
    for (const download_notices::download_id id : self->notices_.expire(now())) {
      const auto it = self->running_.find(id);
      if (it == self->running_.end()) continue;
      GObject* download = G_OBJECT(g_object_ref(it->second));
      self->release(id);
      self->cancel_(download);
      g_object_unref(download);
    }
    self->update();
    return G_SOURCE_REMOVE;
  }

  static void on_destroy(GtkWidget* widget, gpointer data) {
    g_object_set_data(G_OBJECT(widget), bar_key, nullptr);
    delete static_cast<download_bar*>(data);
  }

  void update() {
    const std::optional<download_notice> notice = notices_.shown();
    if (!notice) {
      folder_.reset();
      gtk_widget_hide(box_);
    } else {
      gtk_label_set_text(GTK_LABEL(label_), notice->text.c_str());
      gtk_info_bar_set_message_type(GTK_INFO_BAR(bar_), notice->phase == download_phase::failed
                                                            ? GTK_MESSAGE_ERROR
                                                            : GTK_MESSAGE_INFO);
      folder_ = notice->folder;
      gtk_widget_set_visible(open_, folder_.has_value());
      gtk_widget_show(box_);
    }
    if (timer_ != 0) g_source_remove(timer_);
    timer_ = 0;
    if (const auto deadline = notices_.next_deadline()) {
      const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*deadline - now());
      timer_ = g_timeout_add(static_cast<guint>(std::max<std::int64_t>(wait.count(), 0)), on_timer,
                             this);
    }
  }

  const gchar* (*destination_of_)(GObject* download);
  void (*cancel_)(GObject* download);
  GtkWidget* box_ = nullptr;
  GtkWidget* bar_ = nullptr;
  GtkWidget* label_ = nullptr;
  GtkWidget* open_ = nullptr;
  std::optional<std::string> folder_;
  download_notices notices_;
  // Every download the runtime has not yet ended, by the id the notices know it by.
  std::map<download_notices::download_id, GObject*> running_;
  guint timer_ = 0;
  download_notices::download_id next_id_ = 1;
};

}  // namespace

void add_web_view_with_download_bar(GtkWidget* window, GtkWidget* web_view, GObject* context,
                                    const webkit_api& api) {
  // The web view is the overlay's main child, so it keeps the window's whole client area.
  GtkWidget* overlay = gtk_overlay_new();
  gtk_container_add(GTK_CONTAINER(overlay), web_view);
  auto* bar = new download_bar(api);  // deleted with its widget
  gtk_overlay_add_overlay(GTK_OVERLAY(overlay), bar->widget());
  g_signal_connect_object(context, "download-started",
                          G_CALLBACK(download_bar::on_download_started), bar->widget(),
                          GConnectFlags(0));
  gtk_container_add(GTK_CONTAINER(window), overlay);
  gtk_widget_show(overlay);
}

}  // namespace shell::gtk
