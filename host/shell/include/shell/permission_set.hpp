// The resolved permissions of the application: manifests, allowed and denied commands, scopes.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "shell/glob.hpp"
#include "shell/permission_source.hpp"
#include "shell/result.hpp"

namespace shell {

struct permission {
  std::string identifier;
  std::optional<std::uint64_t> version;
  std::optional<std::string> description;
  std::vector<std::string> allowed_commands;
  std::vector<std::string> denied_commands;
  // Scopes and platform limits are never set in this program's manifests; no platform limit
  // means every platform.
};

struct permission_group {
  std::string identifier;
  std::string description;
  std::vector<std::string> members;  // permissions of the manifest, or "plugin:set" of another
};

struct manifest {
  permission_group default_set;
  std::map<std::string, permission> permissions;
};

// Which content an entry admits. Remote content is never given commands here.
enum class entry_origin { local };

struct resolved_entry {
  std::vector<glob_pattern> windows;
  std::vector<glob_pattern> web_views;
  entry_origin origin = entry_origin::local;
  std::optional<std::size_t> scope;  // index into the command scopes
};

// Values a command scope allows and denies; no command of this program has one.
struct command_scope {
  std::vector<std::string> allow;
  std::vector<std::string> deny;
};

using command_table = std::map<std::string, std::vector<resolved_entry>>;

struct permission_set {
  std::map<std::string, manifest> manifests;
  command_table allowed;
  command_table denied;
  std::map<std::size_t, command_scope> command_scopes;
  std::map<std::string, command_scope> global_scopes;
};

// Copies the compiled-in data into owned form; each entry compiles its own window patterns.
// Fails only when a pattern does not compile.
result<permission_set> build_permission_set(std::span<const manifest_source> manifests,
                                            const capability_source& capability);

}  // namespace shell
