// Checks the permission manifests and the capability, resolves the capability and writes C++.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace gen_permissions {

struct command_list {
  std::vector<std::string> allowed;
  std::vector<std::string> denied;
};

struct permission {
  std::string identifier;
  command_list commands;
};

struct manifest {
  std::string plugin;
  std::vector<std::string> default_set;  // this manifest's permissions or other sets, "plugin:id"
  std::map<std::string, permission> permissions;
};

// The capability after resolution: every command key it allows or denies, sorted.
struct capability {
  std::vector<std::string> windows;
  std::vector<std::string> web_views;
  bool local = false;
  command_list commands;
};

struct input_file {
  std::string name;  // for messages
  std::string text;
};

struct compiled {
  std::map<std::string, manifest> manifests;
  capability main;
};

// An error names the file and what is wrong with it; nothing is written on an error.
struct outcome {
  bool ok = false;
  std::string error;
  compiled value;
};

outcome compile(const std::vector<input_file>& manifests, const input_file& capability);

// The source of two functions: tervalo::permission_manifests() and tervalo::main_capability().
std::string emit_cpp(const compiled& data);

}  // namespace gen_permissions
