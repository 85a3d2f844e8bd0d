// The message loop's batches, exit request, held failure and window set against a scripted
// platform.
#include "shell/event_loop.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fake_platform.hpp"

namespace shell {
namespace {

using ::testing::ElementsAre;
using fake = testing::fake_platform;

// Records every event; the behaviour of each reply is set per test.
struct recording_receiver final : loop_receiver {
  // Every callback appends one line here, so tests can compare the exact order of events.
  std::vector<std::string> events;
  // The default ready reply puts window 1, labelled main, into the loop's set. Later close and
  // change steps for id 1 are then reported as "main". Tests replace it to return a failure or to
  // raise events.
  std::function<std::optional<event_failure>(event_loop&)> ready = [](event_loop& loop) {
    loop.windows().insert(1, "main");
    return std::optional<event_failure>{};
  };
  // keep_open is the answer to close requests and prevent_exit the answer to exit requests. Both
  // start false, so by default windows close and the loop may end.
  bool keep_open = false;
  bool prevent_exit = false;

  std::optional<event_failure> on_ready(event_loop& loop) override {
    events.push_back("ready");
    return ready(loop);
  }
  void on_window_event(std::string_view label, window_change change) override {
    // The change is logged as its integer value, which is how the expectations below spell it.
    events.push_back("changed " + std::string(label) + " " +
                     std::to_string(static_cast<int>(change)));
  }
  void on_window_destroyed(std::string_view label) override {
    events.push_back("destroyed " + std::string(label));
  }
  bool on_close_requested(std::string_view label) override {
    events.push_back("close " + std::string(label));
    return keep_open;
  }
  bool on_exit_requested() override {
    events.push_back("exit requested");
    return prevent_exit;
  }
  void on_exit(event_loop&) override { events.push_back("exit"); }
};

// The recorded calls show one batch end requested before the first dispatch, and ready arriving
// before any message.
TEST(EventLoop, ReadyComesFirstAndOpensTheFirstBatch) {
  fake platform;
  platform.script = {fake::quit()};
  recording_receiver receiver;
  event_loop loop(platform, true);
  loop.run(receiver);
  EXPECT_THAT(platform.calls, ElementsAre("request batch end", "dispatch"));
  EXPECT_EQ(receiver.events.front(), "ready");
}

// Closing the last window destroys it and requests the exit at once. The loop still dispatches the
// two waiting messages and leaves only at the next batch end, so one message stays in the script.
TEST(EventLoop, ClosingTheLastWindowEndsTheLoopWhenItsBatchEnds) {
  fake platform;
  platform.script = {fake::batch_end(), fake::close(1),    fake::message(),
                     fake::message(),   fake::batch_end(), fake::message()};
  recording_receiver receiver;
  event_loop loop(platform, true);
  const loop_end end = loop.run(receiver);
  EXPECT_EQ(end.status, 0);
  EXPECT_FALSE(end.failure);
  EXPECT_THAT(receiver.events,
              ElementsAre("ready", "close main", "destroyed main", "exit requested", "exit"));
  // The messages already waiting were dispatched before the loop was left; the last one was not.
  EXPECT_EQ(platform.script.size(), 1u);
  EXPECT_TRUE(loop.windows().empty());
}

// A quit ends the loop without asking the receiver first, so there is no "exit requested" event.
// The focus change before it is still delivered, and the message after it is never dispatched.
TEST(EventLoop, QuitEndsAtOnceWithStatusZeroAndTheExitEvent) {
  fake platform;
  platform.script = {fake::batch_end(), fake::change(1, window_change::focused), fake::quit(),
                     fake::message()};
  recording_receiver receiver;
  event_loop loop(platform, true);
  const loop_end end = loop.run(receiver);
  EXPECT_EQ(end.status, 0);
  EXPECT_THAT(receiver.events, ElementsAre("ready", "changed main 2", "exit"));
  EXPECT_FALSE(loop.idle());
}

// When on_ready returns a failure, the loop dispatches one more message, delivers none of its
// events and ends with status 101 and the failure's message.
TEST(EventLoop, AHeldFailureEndsAfterOneMoreMessageWithoutDeliveringAnything) {
  fake platform;
  platform.script = {fake::close(1), fake::message()};
  recording_receiver receiver;
  receiver.ready = [](event_loop& loop) {
    loop.windows().insert(1, "main");
    return std::optional<event_failure>{event_failure{"Failed to setup app: no web view"}};
  };
  event_loop loop(platform, true);
  const loop_end end = loop.run(receiver);
  EXPECT_EQ(end.status, 101);
  ASSERT_TRUE(end.failure);
  EXPECT_EQ(end.failure->message, "Failed to setup app: no web view");
  // The close request was dropped, nothing was destroyed, and no exit event came.
  EXPECT_THAT(receiver.events, ElementsAre("ready"));
  EXPECT_EQ(platform.script.size(), 1u);
}

// With keep_open the window stays and only the quit ends the loop. With prevent_exit the window is
// destroyed and the exit requested but declined. The loop then dispatches the next message, stops
// at the quit and holds no exit request.
TEST(EventLoop, RepliesCanKeepTheWindowOpenAndPreventTheExit) {
  fake platform;
  platform.script = {fake::batch_end(), fake::close(1), fake::batch_end(), fake::quit()};
  recording_receiver receiver;
  receiver.keep_open = true;
  event_loop loop(platform, true);
  loop.run(receiver);
  EXPECT_THAT(receiver.events, ElementsAre("ready", "close main", "exit"));
  EXPECT_FALSE(loop.windows().empty());

  fake second;
  second.script = {fake::batch_end(), fake::close(1), fake::batch_end(), fake::message(),
                   fake::quit()};
  recording_receiver staying;
  staying.prevent_exit = true;
  event_loop other(second, true);
  other.run(staying);
  EXPECT_FALSE(other.exit_request());
  EXPECT_THAT(staying.events,
              ElementsAre("ready", "close main", "destroyed main", "exit requested", "exit"));
}

// A change raised inside on_ready is held and delivered only after on_ready returns. The whole run
// requests a single batch end.
TEST(EventLoop, EventsRaisedDuringAnEventWaitForIt) {
  fake platform;
  platform.script = {fake::quit()};
  recording_receiver receiver;
  receiver.ready = [&](event_loop& loop) {
    loop.windows().insert(1, "main");
    // The system reports the new window while the ready event is still being handled.
    platform.sink->window_changed(1, window_change::resized);
    receiver.events.push_back("ready returns");
    return std::optional<event_failure>{};
  };
  event_loop loop(platform, true);
  loop.run(receiver);
  EXPECT_THAT(receiver.events, ElementsAre("ready", "ready returns", "changed main 0", "exit"));
  EXPECT_EQ(platform.batch_end_requests, 1);
}

// Window 7 was never inserted, so its change and close are ignored. The loop, built with false,
// reports no runtime.
TEST(EventLoop, EventsOfWindowsOutsideTheSetAreIgnored) {
  fake platform;
  platform.script = {fake::change(7, window_change::moved), fake::close(7), fake::quit()};
  recording_receiver receiver;
  event_loop loop(platform, false);
  loop.run(receiver);
  EXPECT_THAT(receiver.events, ElementsAre("ready", "exit"));
  EXPECT_FALSE(loop.runtime_available());
}

}  // namespace
}  // namespace shell
