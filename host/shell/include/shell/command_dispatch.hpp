// Runs an allowed host command from the shell's own state, or says why this platform cannot.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "shell/event_hub.hpp"
#include "shell/permission_gate.hpp"
#include "shell/platform_facts.hpp"
#include "shell/result.hpp"
#include "shell/script_value.hpp"

namespace shell {

// The version of this shell, which page script may ask for.
inline constexpr std::string_view shell_version = "1.0.0";

struct application_facts {
  std::string product_name;
  std::string version;
  std::string identifier;
  std::string package_kind;  // how the program was packaged, e.g. "deb"
};

struct dispatch_context {
  const application_facts& app;
  platform_facts& platform;
  event_hub& events;
  const caller& who;
};

struct command_outcome {
  result<script_value> reply;
  // Events the command emitted, for the platform layer to hand to their web views.
  std::vector<event_delivery> deliveries;
};

// Call only after check_call has allowed the command for this caller.
command_outcome dispatch_command(const dispatch_context& context, const command_key& key,
                                 const script_value& args);

}  // namespace shell
