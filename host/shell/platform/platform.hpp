// The platform layer: windows, the web view runtime, the message loop and the process, behind one
// interface so the shell's logic runs against a scripted fake in tests. Unless a member says
// otherwise, it is called on the window thread only, and it calls its sinks there.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "shell/environment_request.hpp"
#include "shell/message_channel.hpp"
#include "shell/result.hpp"
#include "shell/window_attributes.hpp"
#include "shell/window_checks.hpp"
#include "shell/window_set.hpp"

namespace shell {

enum class window_change { resized, moved, focused, unfocused, scale_factor, theme };

// What the platform reports of the windows it created.
class window_event_sink {
 public:
  virtual void window_changed(window_id id, window_change change) = 0;
  virtual void close_requested(window_id id) = 0;
  virtual void window_destroyed(window_id id) = 0;
  // The loop has nothing left to dispatch: the batch asked for with request_batch_end is over.
  virtual void batch_ended() = 0;

 protected:
  ~window_event_sink() = default;
};

using request_id = std::uint64_t;
using header_pairs = std::vector<std::pair<std::string, std::string>>;

// One request of the private origin's scheme, as the web view gave it.
struct scheme_request {
  std::string method;
  std::string url;
  header_pairs headers;
  std::vector<std::uint8_t> body;
};

// The answer to one request: the header lines are already in the form the web view is given.
struct scheme_response {
  std::uint16_t status = 200;
  std::string reason;
  header_pairs headers;
  std::vector<std::uint8_t> body;
};

class scheme_request_sink {
 public:
  // A request that could not be read arrives as an error; either way it must be completed.
  virtual void request_arrived(request_id id, result<scheme_request> request) = 0;

 protected:
  ~scheme_request_sink() = default;
};

struct runtime_missing_text {
  std::string title;
  // The message is before_link, the link (target and text alike), then after_link.
  std::string before_link;
  std::string link;
  std::string after_link;
};

struct web_view_setup {
  web_view_attributes attributes;
  environment_request environment;
  // Run in every new document before the page's own scripts, in this order.
  std::vector<std::string_view> scripts;
  // The private origin's scheme, served through `requests`.
  std::string scheme;
  scheme_request_sink* requests = nullptr;
  // The script message channel the page's calls go through, labelled with the window's label;
  // none when the script interface is off.
  std::string label;
  message_channel* channel = nullptr;
};

enum class dispatch_outcome { dispatched, quit };

class platform {
 public:
  virtual ~platform() = default;

  // Any thread: whether the caller is the thread that started the process.
  virtual bool on_main_thread() const = 0;

  // Runtime and environment.
  virtual bool check_webview_runtime(const std::optional<std::filesystem::path>& folder) = 0;
  virtual void show_runtime_missing_dialog(const runtime_missing_text& text) = 0;
  virtual std::optional<std::filesystem::path> local_app_data_folder() = 0;
  virtual std::string user_ui_locale() = 0;

  // Windows. The sink receives the events of every window made here.
  virtual void set_window_event_sink(window_event_sink* sink) = 0;
  virtual result<window_id> create_native_window(const window_attributes& attributes,
                                                 const checked_icon& icon) = 0;
  // Settings, user scripts and the scheme, then the first navigation to attributes.url.
  virtual result<void> create_web_view(window_id window, const web_view_setup& setup) = 0;
  virtual void destroy_window(window_id window) = 0;
  virtual void hide_window(window_id window) = 0;

  // The message loop. Blocks until at least one message was dispatched, or a quit request
  // (on this platform SIGTERM or SIGINT) arrived.
  virtual dispatch_outcome dispatch_next() = 0;
  // Asks for window_event_sink::batch_ended once every waiting message has been dispatched.
  virtual void request_batch_end() = 0;
  // Any thread: runs the task on the window thread from the loop.
  virtual void post_to_window_thread(std::function<void()> task) = 0;

  virtual void complete_request(request_id id, const scheme_response& response) = 0;
  // No page request: the request fails as one for an address the web view cannot reach.
  virtual void decline_request(request_id id) = 0;

  // Flushes standard output and ends the process; no destructor runs.
  [[noreturn]] virtual void exit_process(int status) = 0;
};

}  // namespace shell
