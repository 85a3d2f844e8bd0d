// The program's start-up sequence, shared by the program and its test builds, which differ only
// in the page they embed.
#pragma once

#include <string_view>

#include "shell/asset_table.hpp"

namespace tervalo {

// The scheme of the private origin on this platform: the web view does not let the program
// answer plain HTTP itself.
inline constexpr std::string_view origin_scheme = "tervalo";

inline constexpr std::string_view startup_failure_message =
    "Greska pri pokretanju Orvane aplikacije";

// Runs the program and never returns: the process ends in the message loop or on a failure.
[[noreturn]] void run_program(int argc, char** argv, shell::asset_table (*assets)() noexcept);

}  // namespace tervalo
