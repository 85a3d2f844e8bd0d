// Finds a command's handler; every other command is one this platform cannot perform.
#include "shell/command_dispatch.hpp"

#include "command_args.hpp"

namespace shell {
namespace {

// Why a command that may be allowed has no handler here.
std::string unavailable(const command_key& key) {
  const std::string name = std::string(key.plugin) + "/" + std::string(key.command);
  if (key.plugin == "webview" && key.command == "inspector-toggle") {
    return "command \"" + name + "\" is not available: developer tools are off in this program";
  }
  return "command \"" + name + "\" is not available on this platform";
}

}  // namespace

command_outcome dispatch_command(const dispatch_context& context, const command_key& key,
                                 const script_value& args) {
  static const script_value no_args = script_object{};
  const script_value& given = args.is_null() ? no_args : args;
  if (!given.object()) return {make_error("the arguments of a command must be an object"), {}};
  for (const auto group : {commands::app_and_event_commands(), commands::path_commands(),
                           commands::window_commands()}) {
    for (const commands::entry& e : group) {
      if (e.plugin == key.plugin && e.command == key.command) return e.run(context, given);
    }
  }
  return {make_error(unavailable(key)), {}};
}

}  // namespace shell
