// The context-building thread: a pthread with an 8 MiB stack that builds the application context
// while the starting thread waits for it.
#include "shell/context_thread.hpp"

#include <pthread.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "shell/fatal.hpp"
#include "shell/thread_start.hpp"

namespace shell {
namespace {

static_assert(context_thread_name.size() == 32, "the thread name has 32 characters");
static_assert(context_build_failed_line.size() == 54, "main's line has 54 characters");

struct start_parameter {
  asset_table table;
  std::string name;
  context_builder build;
  // Empty after the thread ends means the build failed (its report is already written).
  std::optional<app_context> value;
};

void* context_thread_main(void* raw) {
  auto* start = static_cast<start_parameter*>(raw);
  name_this_thread(start->name);
  // A failure has been reported on this thread by now; the empty value marks it for main.
  (void)ran_within_boundary(
      [start] { start->value.emplace(start->build(std::move(start->table))); });
  return nullptr;
}

std::string describe_os_error(int code) {
  const char* text = strerrordesc_np(code);
  const char* kind = strerrorname_np(code);
  std::string description = text != nullptr ? text : "unknown error";
  description += " (os error " + std::to_string(code);
  if (kind != nullptr) description += std::string(", ") + kind;
  description += ')';
  return description;
}

}  // namespace

app_context build_context_on_thread(asset_table table, context_builder build,
                                    shell::source_location where) {
  auto start = std::make_unique<start_parameter>(
      start_parameter{std::move(table), std::string(context_thread_name), build, std::nullopt});

  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, context_thread_stack_size);
  pthread_t thread;
  int rc = pthread_create(&thread, &attributes, context_thread_main, start.get());
  pthread_attr_destroy(&attributes);
  if (rc != 0) fail("unable to create thread with 8MiB stack: " + describe_os_error(rc), where);

  rc = pthread_join(thread, nullptr);
  if (rc != 0) {
    // The thread may still be using its start parameter, so it is left alive.
    (void)start.release();
    const char* text = strerrordesc_np(rc);
    fail("failed to join on thread: " + std::string(text != nullptr ? text : "unknown error") +
             " (os error " + std::to_string(rc) + ")",
         where);
  }

  if (!start->value) {
    const std::string line = std::string(context_build_failed_line) + '\n';
    (void)::write(STDERR_FILENO, line.data(), line.size());
    end_after_failure();
  }
  return std::move(*start->value);
}

}  // namespace shell
