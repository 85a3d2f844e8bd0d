// Decides whether a page may call a host command, before anything of the command runs.
#pragma once

#include <string_view>

#include "shell/permission_set.hpp"
#include "shell/result.hpp"

namespace shell {

// Who is calling: the labels come from the shell's own records of the window and web view the
// message arrived through; the origin is that of the calling document, as its frame reports it.
struct caller {
  std::string_view window_label;
  std::string_view web_view_label;
  std::string_view origin;
};

// "<plugin>/<command>"
struct command_key {
  std::string_view plugin;
  std::string_view command;
};

// Splits a key; fails when it is not of that form or a part is empty.
result<command_key> parse_command_key(std::string_view key);

// Allows the call when an allowed entry of the command matches the caller's window (or web view)
// label and admits the caller's origin, and no denied entry does. A local entry admits exactly
// the program's private origin, e.g. "tervalo://localhost".
result<void> check_call(const permission_set& set, std::string_view private_origin,
                        const caller& who, std::string_view key);

}  // namespace shell
