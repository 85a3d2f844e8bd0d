// The platform layer on GTK 3 with the web view runtime loaded at run time.
#pragma once

#include <gtk/gtk.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>

#include "desktop_theme.hpp"
#include "platform/platform.hpp"
#include "script_channel.hpp"
#include "webkit_api.hpp"

namespace shell::gtk {

class gtk_platform final : public platform {
 public:
  // Opens the display; a program without one cannot run, so that failure ends the process.
  gtk_platform();
  gtk_platform(const gtk_platform&) = delete;
  gtk_platform& operator=(const gtk_platform&) = delete;

  bool on_main_thread() const override;

  bool check_webview_runtime(const std::optional<std::filesystem::path>& folder) override;
  void show_runtime_missing_dialog(const runtime_missing_text& text) override;
  std::optional<std::filesystem::path> local_app_data_folder() override;
  std::string user_ui_locale() override;

  void set_window_event_sink(window_event_sink* sink) override { sink_ = sink; }
  result<window_id> create_native_window(const window_attributes& attributes,
                                         const checked_icon& icon) override;
  result<void> create_web_view(window_id window, const web_view_setup& setup) override;
  void destroy_window(window_id window) override;
  void hide_window(window_id window) override;

  dispatch_outcome dispatch_next() override;
  void request_batch_end() override;
  void post_to_window_thread(std::function<void()> task) override;

  void complete_request(request_id id, const scheme_response& response) override;
  void decline_request(request_id id) override;

  [[noreturn]] void exit_process(int status) override;

  // SIGTERM or SIGINT arrived.
  void quit_requested();
  // Called from the runtime's signal handlers.
  void take_request(GObject* request, scheme_request_sink* sink);
  void choose_download_destination(GObject* download, const char* suggested);

 private:
  struct window_record {
    window_id id = 0;
    GtkWidget* window = nullptr;
    GtkWidget* web_view = nullptr;
    GObject* context = nullptr;
    int width = 0, height = 0, x = 0, y = 0;
    gtk_platform* owner = nullptr;
  };
  struct scheme_binding {
    gtk_platform* owner;
    scheme_request_sink* sink;
  };

  window_record* find(window_id id);
  static gboolean on_delete(GtkWidget*, GdkEvent*, gpointer record);
  static void on_destroy(GtkWidget*, gpointer record);
  static gboolean on_configure(GtkWidget*, GdkEventConfigure* event, gpointer record);
  static gboolean on_focus_in(GtkWidget*, GdkEvent*, gpointer record);
  static gboolean on_focus_out(GtkWidget*, GdkEvent*, gpointer record);
  static void on_scale_factor(GObject*, GParamSpec*, gpointer record);
  static void on_theme(GObject*, GParamSpec*, gpointer self);
  void report(window_record& record, window_change change);
  result<void> join_script_channel(GObject* content, GtkWidget* window, GtkWidget* web_view,
                                   const web_view_setup& setup);

  std::optional<webkit_api> webkit_;
  window_event_sink* sink_ = nullptr;
  std::map<window_id, std::unique_ptr<window_record>> windows_;
  std::vector<std::unique_ptr<scheme_binding>> bindings_;
  std::map<request_id, GObject*> requests_;
  window_id next_window_ = 1;
  request_id next_request_ = 1;
  bool batch_end_pending_ = false;
  bool quit_ = false;
  std::unique_ptr<script_channel> channel_;
  bool dispatching_ = false;

  // Settled before each window is made, so that it starts out in the desktop's variant. Made
  // before the constructor's body, so the preference is on its way while GTK and the runtime load.
  desktop_theme theme_;
};

}  // namespace shell::gtk
