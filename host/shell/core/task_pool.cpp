// Worker threads taking tasks from one queue.
#include "shell/task_pool.hpp"

#include <algorithm>
#include <cassert>
#include <string>

#include "shell/thread_start.hpp"

namespace shell {

task_pool::task_pool(std::size_t workers) {
  assert(workers > 0 && "a pool needs at least one worker");
  workers_.reserve(workers);
  for (std::size_t i = 1; i <= workers; ++i)
    workers_.push_back(start_thread("task-pool-" + std::to_string(i), [this] { work(); }));
}

task_pool::~task_pool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : workers_) t.join();
}

void task_pool::submit(std::function<void()> task) {
  {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
  }
  wake_.notify_one();
}

void task_pool::work() {
  for (;;) {
    std::function<void()> task;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
      if (tasks_.empty()) return;
      task = std::move(tasks_.front());
      tasks_.pop_front();
    }
    task();
  }
}

task_pool& task_pool::shared() {
  // Never destroyed: the process ends without running destructors, and a worker may still be
  // finishing a response then.
  static task_pool* pool =
      new task_pool(std::clamp<std::size_t>(std::thread::hardware_concurrency(), 2, 4));
  return *pool;
}

}  // namespace shell
