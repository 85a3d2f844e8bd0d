// Builds the owned permission set from the compiled-in manifests and capability.
#include "shell/permission_set.hpp"

namespace shell {
namespace {

// Copies each view into an owned string, so the manifest keeps its text apart from the source's
// storage.
std::vector<std::string> owned(std::span<const std::string_view> texts) {
  return {texts.begin(), texts.end()};
}

manifest build_manifest(const manifest_source& source) {
  manifest out;
  out.default_set = {"default", "", owned(source.default_set)};
  // When two permissions share an identifier, emplace keeps the first one and drops the later one.
  for (const permission_source& p : source.permissions) {
    std::string id(p.identifier);
    out.permissions.emplace(id, permission{id, std::nullopt, std::nullopt,
                                           owned(p.allowed_commands), owned(p.denied_commands)});
  }
  return out;
}

// One entry per command, each with its own compiled copy of the capability's patterns.
result<void> add_entries(std::span<const std::string_view> commands,
                         const capability_source& capability, command_table& into) {
  // A command listed twice gets two entries under the same key. A pattern that fails to compile
  // stops the loop and returns its error, and the entries added so far stay in the table.
  for (const std::string_view command : commands) {
    resolved_entry entry;
    for (const std::string_view pattern : capability.windows) {
      auto compiled = glob_pattern::compile(pattern);
      if (!compiled) return compiled.error();
      entry.windows.push_back(std::move(compiled).value());
    }
    for (const std::string_view pattern : capability.web_views) {
      auto compiled = glob_pattern::compile(pattern);
      if (!compiled) return compiled.error();
      entry.web_views.push_back(std::move(compiled).value());
    }
    into[std::string(command)].push_back(std::move(entry));
  }
  return {};
}

}  // namespace

result<permission_set> build_permission_set(std::span<const manifest_source> manifests,
                                            const capability_source& capability) {
  // Checked before anything is built, because admits_origin only lets local entries through.
  if (!capability.local) return make_error("only local content can be given commands");
  permission_set set;
  for (const manifest_source& source : manifests) {
    // A plugin that appears twice keeps its first manifest.
    set.manifests.emplace(std::string(source.plugin), build_manifest(source));
  }
  // Allowed entries are added before denied ones. If an allowed pattern fails to compile, the
  // denied table is never filled and no set is returned.
  if (auto added = add_entries(capability.allowed_commands, capability, set.allowed); !added) {
    return added.error();
  }
  if (auto added = add_entries(capability.denied_commands, capability, set.denied); !added) {
    return added.error();
  }
  return set;
}

}  // namespace shell
