// The message loop's own logic: batches of events, the exit request, a held failure and the
// window set, on top of the platform's dispatching.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/platform.hpp"
#include "shell/source_location.hpp"
#include "shell/window_set.hpp"

namespace shell {

// A failure raised while an event was handled. Its report has been written where it arose;
// the loop only holds it until one more message has been dispatched.
struct event_failure {
  std::string message;
  shell::source_location where = shell::source_location::current();
};

class event_loop;

// The receiver of the loop's events (the built application).
class loop_receiver {
 public:
  virtual std::optional<event_failure> on_ready(event_loop& loop) = 0;
  virtual void on_window_event(std::string_view label, window_change change) = 0;
  virtual void on_window_destroyed(std::string_view label) = 0;
  // True keeps the window open.
  virtual bool on_close_requested(std::string_view label) = 0;
  // The last window is gone; true keeps the program running.
  virtual bool on_exit_requested() = 0;
  virtual void on_exit(event_loop& loop) = 0;

 protected:
  ~loop_receiver() = default;
};

// How the loop ended: a status to exit with, or a held failure to re-raise.
struct loop_end {
  int status = 0;
  std::optional<event_failure> failure;
};

class event_loop final : private window_event_sink {
 public:
  event_loop(shell::platform& platform, bool runtime_available);
  event_loop(const event_loop&) = delete;
  event_loop& operator=(const event_loop&) = delete;

  // Delivers the ready event, then dispatches until the program is to end.
  loop_end run(loop_receiver& receiver);

  shell::platform& platform() noexcept { return platform_; }
  window_set& windows() noexcept { return windows_; }
  bool runtime_available() const noexcept { return runtime_available_; }
  bool idle() const noexcept { return idle_; }
  std::optional<int> exit_request() const noexcept { return exit_request_; }

 private:
  struct ready {};
  struct changed {
    window_id id;
    window_change change;
  };
  struct close {
    window_id id;
  };
  struct destroyed {
    window_id id;
  };
  using event = std::variant<ready, changed, close, destroyed>;

  void window_changed(window_id id, window_change change) override;
  void close_requested(window_id id) override;
  void window_destroyed(window_id id) override;
  void batch_ended() override;

  void raise(event e);
  void handle(const event& e);
  void hold(event_failure failure);

  shell::platform& platform_;
  bool runtime_available_;
  window_set windows_;
  loop_receiver* receiver_ = nullptr;
  std::deque<event> pending_;
  bool delivering_ = false;
  bool idle_ = true;
  std::optional<int> exit_request_;
  std::optional<event_failure> failure_;
};

}  // namespace shell
