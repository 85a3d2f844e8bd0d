// A scripted platform layer: it records what the shell asks of it and plays back, one step per
// dispatched message, what the test wants the windows and the web view to report.
#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.hpp"

namespace shell::testing {

// Each override either records into a public field or returns a field the test sets beforehand.
// The loop drives it through dispatch_next, one script step per call.
class fake_platform final : public platform {
 public:
  // What one dispatched message does; returning false stands for the quit request.
  using step = std::function<bool(window_event_sink&)>;

  // Names of calls in the order made. Tests compare whole sequences, so any new record changes
  // their expectations.
  std::vector<std::string> calls;
  // Consumed from the front, one step per dispatch_next.
  std::deque<step> script;
  bool runtime_installed = true;
  bool main_thread = true;
  std::optional<std::filesystem::path> app_data;
  std::string locale = "sr_RS.UTF-8";
  // When set, the matching create call fails with this text after logging its call, and nothing
  // else is stored.
  std::optional<std::string> fail_window;
  std::optional<std::string> fail_web_view;
  // Runs when a native window is made, as the system's first messages to a new window would.
  std::function<void(window_event_sink&, window_id)> on_window_created;

  std::vector<window_attributes> windows;
  std::vector<web_view_setup> web_views;
  std::vector<std::pair<request_id, scheme_response>> completed;
  std::vector<request_id> declined;
  std::vector<std::function<void()>> posted;
  std::vector<std::thread::id> posting_threads;
  // Set through set_window_event_sink. Script steps, window creation with a hook, and
  // destroy_window all use it, so it must be set before any of them runs.
  window_event_sink* sink = nullptr;
  int batch_end_requests = 0;

  bool on_main_thread() const override { return main_thread; }
  bool check_webview_runtime(const std::optional<std::filesystem::path>& folder) override {
    calls.push_back("check runtime" + (folder ? " in " + folder->string() : std::string()));
    return runtime_installed;
  }
  void show_runtime_missing_dialog(const runtime_missing_text& text) override {
    calls.push_back("dialog " + text.title);
  }
  std::optional<std::filesystem::path> local_app_data_folder() override { return app_data; }
  std::string user_ui_locale() override { return locale; }

  void set_window_event_sink(window_event_sink* s) override { sink = s; }
  result<window_id> create_native_window(const window_attributes& attributes,
                                         const checked_icon&) override {
    calls.push_back("window " + attributes.title);
    if (fail_window) return make_error(*fail_window);
    windows.push_back(attributes);
    // Ids are the count of windows made so far, so the first window is 1, the id the scripts use.
    const window_id id = windows.size();
    // The hook runs before the id is returned, so its events arrive while creation is still in
    // progress.
    if (on_window_created) on_window_created(*sink, id);
    return id;
  }
  result<void> create_web_view(window_id id, const web_view_setup& setup) override {
    calls.push_back("web view " + std::to_string(id));
    if (fail_web_view) return make_error(*fail_web_view);
    web_views.push_back(setup);
    return {};
  }
  void destroy_window(window_id id) override {
    calls.push_back("destroy " + std::to_string(id));
    // The system reports the destruction while the call is still running.
    sink->window_destroyed(id);
  }
  void hide_window(window_id id) override { calls.push_back("hide " + std::to_string(id)); }

  dispatch_outcome dispatch_next() override {
    // Throwing instead of blocking turns a loop that waits past its script into a failed test.
    if (script.empty()) throw std::logic_error("the loop waited for a message the test never sent");
    step next = std::move(script.front());
    script.pop_front();
    calls.push_back("dispatch");
    // The step's boolean alone decides between dispatched and quit.
    return next(*sink) ? dispatch_outcome::dispatched : dispatch_outcome::quit;
  }
  void request_batch_end() override {
    ++batch_end_requests;
    calls.push_back("request batch end");
  }
  void post_to_window_thread(std::function<void()> task) override {
    // The posting thread is recorded so tests can check where a post came from. Tasks are kept,
    // never run.
    posting_threads.push_back(std::this_thread::get_id());
    posted.push_back(std::move(task));
  }
  void complete_request(request_id id, const scheme_response& response) override {
    completed.emplace_back(id, response);
  }
  void decline_request(request_id id) override { declined.push_back(id); }
  [[noreturn]] void exit_process(int status) override {
    // Throwing lets a test notice the exit instead of the process ending. The function never
    // returns normally, which keeps [[noreturn]] true.
    throw std::logic_error("exit_process(" + std::to_string(status) + ") in a test");
  }

  // Script steps.
  static step message() {
    return [](window_event_sink&) { return true; };
  }
  static step batch_end() {
    return [](window_event_sink& s) {
      s.batch_ended();
      return true;
    };
  }
  static step quit() {
    return [](window_event_sink&) { return false; };
  }
  static step close(window_id id) {
    return [id](window_event_sink& s) {
      s.close_requested(id);
      return true;
    };
  }
  static step change(window_id id, window_change what) {
    return [id, what](window_event_sink& s) {
      s.window_changed(id, what);
      return true;
    };
  }
};

}  // namespace shell::testing
