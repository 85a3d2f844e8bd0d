// A small pool of worker threads for work that must stay off the window thread.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace shell {

class task_pool {
 public:
  explicit task_pool(std::size_t workers);
  task_pool(const task_pool&) = delete;
  task_pool& operator=(const task_pool&) = delete;
  // Runs what was already submitted, then joins the workers.
  ~task_pool();

  // A task that fails ends the process with a report naming its worker.
  void submit(std::function<void()> task);

  // The shell's pool, made on first use and kept for the rest of the process.
  static task_pool& shared();

 private:
  void work();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> tasks_;
  bool stopping_ = false;
  std::vector<std::thread> workers_;
};

}  // namespace shell
