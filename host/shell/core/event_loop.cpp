// Batches, exit request and held failure of the message loop.
#include "shell/event_loop.hpp"

#include <cassert>
#include <utility>

namespace shell {

event_loop::event_loop(shell::platform& platform, bool runtime_available)
    : platform_(platform), runtime_available_(runtime_available) {
  platform_.set_window_event_sink(this);
}

loop_end event_loop::run(loop_receiver& receiver) {
  receiver_ = &receiver;
  raise(ready{});
  int status = 0;
  for (;;) {
    // A quit request ends the loop at once, whatever else is pending.
    if (platform_.dispatch_next() == dispatch_outcome::quit) break;
    // One more message has been dispatched since the failure: now it ends the program.
    if (failure_) return loop_end{101, std::move(failure_)};
    if (exit_request_ && idle_) {
      status = *exit_request_;
      break;
    }
  }
  receiver_->on_exit(*this);
  return loop_end{status, std::nullopt};
}

void event_loop::window_changed(window_id id, window_change change) { raise(changed{id, change}); }
void event_loop::close_requested(window_id id) { raise(close{id}); }
void event_loop::window_destroyed(window_id id) { raise(destroyed{id}); }
void event_loop::batch_ended() { idle_ = true; }

void event_loop::raise(event e) {
  if (failure_ || receiver_ == nullptr) return;
  pending_.push_back(std::move(e));
  // Events raised while one is being handled wait for it, so none is ever delivered nested.
  if (delivering_) return;
  if (idle_) {
    idle_ = false;
    platform_.request_batch_end();
  }
  delivering_ = true;
  while (!pending_.empty() && !failure_) {
    event next = std::move(pending_.front());
    pending_.pop_front();
    handle(next);
  }
  pending_.clear();
  delivering_ = false;
}

void event_loop::handle(const event& e) {
  if (std::holds_alternative<ready>(e)) {
    if (auto failure = receiver_->on_ready(*this)) hold(std::move(*failure));
    return;
  }
  if (const auto* c = std::get_if<changed>(&e)) {
    if (auto label = windows_.label_of(c->id)) receiver_->on_window_event(*label, c->change);
    return;
  }
  if (const auto* c = std::get_if<close>(&e)) {
    auto label = windows_.label_of(c->id);
    if (!label) return;
    if (receiver_->on_close_requested(*label)) return;
    platform_.destroy_window(c->id);
    return;
  }
  const auto& d = std::get<destroyed>(e);
  const auto label = windows_.label_of(d.id);
  if (!label) return;
  const std::string name(*label);
  windows_.remove(d.id);
  receiver_->on_window_destroyed(name);
  if (!windows_.empty()) return;
  if (receiver_->on_exit_requested()) return;
  if (!exit_request_) exit_request_ = 0;
}

void event_loop::hold(event_failure failure) {
  assert(!failure_ && "events are dropped once a failure is held");
  failure_ = std::move(failure);
}

}  // namespace shell
