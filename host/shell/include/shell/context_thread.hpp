// Building the application context on a thread of its own with a large stack.
#pragma once

#include <cstddef>
#include <string_view>

#include "shell/app_context.hpp"
#include "shell/asset_table.hpp"
#include "shell/source_location.hpp"

namespace shell {

inline constexpr std::size_t context_thread_stack_size = 8 * 1024 * 1024;

// 32 characters; the system name is this cut to what the platform allows (15 bytes on Linux).
inline constexpr std::string_view context_thread_name = "orvane-generated-context-creator";

// Written by the waiting thread after the building thread has reported its own failure.
inline constexpr std::string_view context_build_failed_line =
    "Orvane's generated context failed during its creation.";

using context_builder = app_context (*)(asset_table);

// Moves the table into a new thread, runs build there and moves the context back. Returns only
// with a context: a thread that cannot start or be joined is a fatal failure reported at where;
// a failed build ends the process at once with failure_exit_status.
app_context build_context_on_thread(
    asset_table table, context_builder build,
    shell::source_location where = shell::source_location::current());

}  // namespace shell
