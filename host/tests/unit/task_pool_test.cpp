// The worker pool: tasks run off the calling thread, side by side when several wait.
#include "shell/task_pool.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

namespace shell {
namespace {

TEST(TaskPool, TwoTasksRunAtTheSameTime) {
  task_pool pool(2);
  std::promise<void> second_ran;
  std::promise<bool> first_saw_second;
  auto seen = first_saw_second.get_future();
  // The first task waits for the second: one worker alone would time out here.
  pool.submit([&] {
    auto second = second_ran.get_future();
    first_saw_second.set_value(second.wait_for(std::chrono::seconds(10)) ==
                               std::future_status::ready);
  });
  pool.submit([&] { second_ran.set_value(); });
  EXPECT_TRUE(seen.get());
}

TEST(TaskPool, RunsWhatWasSubmittedBeforeItEnds) {
  std::atomic<int> ran = 0;
  std::atomic<bool> off_caller = true;
  const auto caller = std::this_thread::get_id();
  {
    task_pool pool(3);
    for (int i = 0; i < 50; ++i)
      pool.submit([&] {
        if (std::this_thread::get_id() == caller) off_caller = false;
        ++ran;
      });
  }
  EXPECT_EQ(ran, 50);
  EXPECT_TRUE(off_caller);
}

}  // namespace
}  // namespace shell
