// Base folders and path texts.
#include <array>

#include "command_args.hpp"
#include "shell/path_text.hpp"

namespace shell::commands {
namespace {

// Folders of the application itself: a user folder joined with the application identifier.
struct app_folder {
  // The name a script passes as "kind".
  std::string_view kind;
  // The platform folder looked up through platform.directory.
  std::string_view base;
  // An extra path part appended after the identifier; empty for all but app-log.
  std::string_view below;
};
// app-data and app-local-data both resolve to the same "data" folder here.
constexpr std::array app_folders{
    app_folder{"app-config", "config", ""},   app_folder{"app-data", "data", ""},
    app_folder{"app-local-data", "data", ""}, app_folder{"app-cache", "cache", ""},
    app_folder{"app-log", "data", "logs"},
};

// A kind is accepted here only if listed; each is passed to platform.directory as is, except
// local-data.
constexpr std::string_view user_folders[] = {
    "home",     "config",  "data",    "local-data", "cache",      "download",
    "document", "desktop", "picture", "music",      "video",      "public",
    "template", "temp",    "runtime", "font",       "executable",
};

// Kinds are tried in order: application folders, then user folders, then the special "resource"
// kind, and anything else is unknown. For example "app-log" yields the data folder joined with the
// identifier and "logs".
command_outcome base_directory(const dispatch_context& c, const script_value& args) {
  auto kind = text_arg(args, "kind");
  if (!kind) return {kind.error(), {}};
  for (const app_folder& f : app_folders) {
    if (*kind != f.kind) continue;
    const auto base = c.platform.directory(f.base);
    if (!base) return fail("this system has no " + std::string(f.base) + " folder");
    // join_paths is given an empty last part for every row but app-log.
    return ok(join_paths({*base, c.app.identifier, std::string(f.below)}));
  }
  // local-data has no platform folder of its own and is answered with the data folder.
  const std::string_view lookup = *kind == "local-data" ? "data" : std::string_view(*kind);
  for (const std::string_view known : user_folders) {
    if (*kind != known) continue;
    const auto dir = c.platform.directory(lookup);
    if (!dir) return fail("this system has no " + *kind + " folder");
    // User folders are normalised but not joined with anything.
    return ok(normalise_path(*dir));
  }
  // resource is a known kind that this platform never answers, reported separately from unknown
  // kinds.
  if (*kind == "resource") return fail("the program installs no resources on this platform");
  return fail("unknown folder kind \"" + *kind + "\"");
}

// Wraps any one-text path function as a command taking a "path" argument; the function pointer is
// a template argument, so each use is a separate handler.
template <std::string (*op)(std::string_view)>
command_outcome one_path(const dispatch_context&, const script_value& args) {
  auto path = text_arg(args, "path");
  if (!path) return {path.error(), {}};
  return ok(op(*path));
}

const std::array table{
    entry{"path", "base-directory", base_directory},
    entry{"path", "resolve",
          [](const dispatch_context& c, const script_value& args) {
            auto parts = text_list_arg(args, "paths");
            if (!parts) return command_outcome{parts.error(), {}};
            // Relative parts are resolved against the platform's working folder, which is looked
            // up only after the list is checked.
            const auto base = c.platform.directory("working");
            if (!base) return fail("the program has no working folder to resolve against");
            return ok(resolve_paths(*base, *parts));
          }},
    entry{"path", "normalise", one_path<normalise_path>},
    entry{"path", "join",
          [](const dispatch_context&, const script_value& args) {
            auto parts = text_list_arg(args, "paths");
            if (!parts) return command_outcome{parts.error(), {}};
            return ok(join_paths(*parts));
          }},
    entry{"path", "parent", one_path<parent_path>},
    entry{"path", "extension", one_path<extension>},
    entry{"path", "file-name",
          [](const dispatch_context&, const script_value& args) {
            auto path = text_arg(args, "path");
            if (!path) return command_outcome{path.error(), {}};
            // A suffix that is missing or null becomes an empty text, which file_name receives in
            // its place.
            auto suffix = optional_text_arg(args, "suffix");
            if (!suffix) return command_outcome{suffix.error(), {}};
            return ok(file_name(*path, suffix->value_or("")));
          }},
    entry{"path", "absolute-check",
          [](const dispatch_context&, const script_value& args) {
            auto path = text_arg(args, "path");
            if (!path) return command_outcome{path.error(), {}};
            // Returns a boolean script value, never an error once "path" is a text.
            return ok(is_absolute_path(*path));
          }},
};

}  // namespace

// Returned as a span over the static table, valid for the whole program.
std::span<const entry> path_commands() { return table; }

}  // namespace shell::commands
