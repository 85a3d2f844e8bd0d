// Reads the manifests strictly: an unknown key, a wrong kind or a dangling reference is an error.
#include "compile.hpp"

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

namespace gen_permissions {
namespace {

using json = nlohmann::json;

// Prefixes of the two permissions every command gets.
constexpr std::string_view grant_prefix = "grant-";
constexpr std::string_view refuse_prefix = "refuse-";
constexpr std::string_view default_set_name = "default";

struct failure {
  std::string message;
};

[[noreturn]] void fail(const std::string& file, const std::string& what) {
  throw failure{file + ": " + what};
}

bool is_name(const std::string& text) {
  if (text.empty() || text.front() == '-' || text.back() == '-') return false;
  return std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
  });
}

json parse(const input_file& file) {
  json doc = json::parse(file.text, nullptr, false);
  if (doc.is_discarded()) fail(file.name, "not valid JSON");
  if (!doc.is_object()) fail(file.name, "the top level must be an object");
  return doc;
}

void only_keys(const input_file& file, const json& doc, std::initializer_list<std::string> keys) {
  for (const auto& [key, value] : doc.items()) {
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
      fail(file.name, "unknown key \"" + key + "\"");
    }
  }
  for (const auto& key : keys) {
    if (!doc.contains(key)) fail(file.name, "missing key \"" + key + "\"");
  }
}

std::string text_member(const input_file& file, const json& doc, const std::string& key) {
  if (!doc.at(key).is_string()) fail(file.name, "\"" + key + "\" must be a text");
  return doc.at(key).get<std::string>();
}

std::vector<std::string> text_list(const input_file& file, const json& doc,
                                   const std::string& key) {
  const json& list = doc.at(key);
  if (!list.is_array()) fail(file.name, "\"" + key + "\" must be a list of texts");
  std::vector<std::string> out;
  for (const json& item : list) {
    if (!item.is_string()) fail(file.name, "\"" + key + "\" must be a list of texts");
    std::string text = item.get<std::string>();
    if (std::find(out.begin(), out.end(), text) != out.end()) {
      fail(file.name, "\"" + key + "\" lists \"" + text + "\" twice");
    }
    out.push_back(std::move(text));
  }
  return out;
}

std::string command_key(const std::string& plugin, const std::string& command) {
  return plugin + "/" + command;
}

manifest read_manifest(const input_file& file) {
  const json doc = parse(file);
  only_keys(file, doc, {"plugin", "commands", "default"});
  manifest out;
  out.plugin = text_member(file, doc, "plugin");
  if (!is_name(out.plugin)) fail(file.name, "plugin name \"" + out.plugin + "\" is not a name");
  for (const std::string& command : text_list(file, doc, "commands")) {
    if (!is_name(command)) fail(file.name, "command \"" + command + "\" is not a name");
    const std::string key = command_key(out.plugin, command);
    const std::string grant = std::string(grant_prefix) + command;
    const std::string refuse = std::string(refuse_prefix) + command;
    out.permissions[grant] = permission{grant, {{key}, {}}};
    out.permissions[refuse] = permission{refuse, {{}, {key}}};
  }
  out.default_set = text_list(file, doc, "default");
  return out;
}

// A reference is "plugin:identifier"; inside its own manifest the plugin may be left out.
struct reference {
  std::string plugin;
  std::string identifier;
};

reference split_reference(const std::string& owner, const std::string& text) {
  const auto colon = text.find(':');
  if (colon == std::string::npos) return {owner, text};
  return {text.substr(0, colon), text.substr(colon + 1)};
}

class resolver {
 public:
  explicit resolver(const std::map<std::string, manifest>& manifests) : manifests_(manifests) {}

  // Adds every command the reference stands for; a set may not contain itself.
  void add(const std::string& file, const reference& ref, command_list& into) {
    const auto found = manifests_.find(ref.plugin);
    if (found == manifests_.end()) {
      fail(file, "\"" + ref.plugin + ":" + ref.identifier + "\" names no known plugin");
    }
    const manifest& owner = found->second;
    if (ref.identifier == default_set_name) {
      const std::string name = ref.plugin + ":" + ref.identifier;
      if (std::find(open_.begin(), open_.end(), name) != open_.end()) {
        fail(file, "the set \"" + name + "\" contains itself");
      }
      open_.push_back(name);
      for (const std::string& member : owner.default_set) {
        add(file, split_reference(owner.plugin, member), into);
      }
      open_.pop_back();
      return;
    }
    const auto perm = owner.permissions.find(ref.identifier);
    if (perm == owner.permissions.end()) {
      fail(file, "\"" + ref.plugin + ":" + ref.identifier + "\" names no known permission");
    }
    const command_list& cmds = perm->second.commands;
    into.allowed.insert(into.allowed.end(), cmds.allowed.begin(), cmds.allowed.end());
    into.denied.insert(into.denied.end(), cmds.denied.begin(), cmds.denied.end());
  }

 private:
  const std::map<std::string, manifest>& manifests_;
  std::vector<std::string> open_;
};

void sort_unique(std::vector<std::string>& list) {
  std::sort(list.begin(), list.end());
  list.erase(std::unique(list.begin(), list.end()), list.end());
}

capability read_capability(const input_file& file,
                           const std::map<std::string, manifest>& manifests) {
  const json doc = parse(file);
  only_keys(file, doc,
            {"identifier", "description", "local", "windows", "webviews", "permissions"});
  // Identifier and description only document the file; the program does not keep them.
  text_member(file, doc, "identifier");
  text_member(file, doc, "description");
  if (!doc.at("local").is_boolean()) fail(file.name, "\"local\" must be true or false");
  capability out;
  out.local = doc.at("local").get<bool>();
  if (!out.local) fail(file.name, "only local content can be given commands");
  out.windows = text_list(file, doc, "windows");
  out.web_views = text_list(file, doc, "webviews");
  if (out.windows.empty() && out.web_views.empty()) {
    fail(file.name, "names no window and no web view");
  }
  resolver resolve(manifests);
  for (const std::string& text : text_list(file, doc, "permissions")) {
    if (text.find(':') == std::string::npos) {
      fail(file.name, "\"" + text + "\" must be written as plugin:identifier");
    }
    resolve.add(file.name, split_reference("", text), out.commands);
  }
  sort_unique(out.commands.allowed);
  sort_unique(out.commands.denied);
  return out;
}

// Checks every default set, so a broken set fails even when no capability names it: first each
// member in its own file, then the nesting as a whole.
void check_default_sets(const std::map<std::string, manifest>& manifests,
                        const std::map<std::string, std::string>& files) {
  for (const auto& [plugin, m] : manifests) {
    for (const std::string& member : m.default_set) {
      const reference ref = split_reference(plugin, member);
      const auto owner = manifests.find(ref.plugin);
      const bool known =
          owner != manifests.end() && (ref.identifier == default_set_name ||
                                       owner->second.permissions.contains(ref.identifier));
      if (!known) {
        fail(files.at(plugin), "\"" + ref.plugin + ":" + ref.identifier + "\" names no known " +
                                   (owner == manifests.end() ? "plugin" : "permission"));
      }
    }
  }
  for (const auto& [plugin, m] : manifests) {
    command_list ignored;
    resolver(manifests).add(files.at(plugin), {plugin, std::string(default_set_name)}, ignored);
  }
}

}  // namespace

outcome compile(const std::vector<input_file>& manifest_files, const input_file& capability_file) {
  outcome out;
  try {
    std::map<std::string, std::string> files;
    for (const input_file& file : manifest_files) {
      manifest m = read_manifest(file);
      if (out.value.manifests.contains(m.plugin)) {
        fail(file.name, "plugin \"" + m.plugin + "\" is described twice");
      }
      files[m.plugin] = file.name;
      std::string plugin = m.plugin;
      out.value.manifests.emplace(std::move(plugin), std::move(m));
    }
    check_default_sets(out.value.manifests, files);
    out.value.main = read_capability(capability_file, out.value.manifests);
    out.ok = true;
  } catch (const failure& f) {
    out.error = f.message;
    out.value = {};
  }
  return out;
}

namespace {

// A C++ string literal; manifest texts are plain names, but a description may hold anything.
std::string literal(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      static const char digits[] = "01234567";
      out += "\\";
      out += digits[(c >> 6) & 7];
      out += digits[(c >> 3) & 7];
      out += digits[c & 7];
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// "{a, b, c}"
std::string braced(std::initializer_list<std::string> parts) {
  std::string out = "{";
  for (const std::string& part : parts) {
    if (out.size() > 1) out += ", ";
    out += part;
  }
  out += '}';
  return out;
}

class writer {
 public:
  // Emits a named array of texts and gives back the expression for its span.
  std::string texts(const std::vector<std::string>& items) {
    if (items.empty()) return "{}";
    const std::string name = "texts_" + std::to_string(next_++);
    body_ << "constexpr std::string_view " << name << "[] = {";
    for (std::size_t i = 0; i < items.size(); ++i) {
      body_ << (i ? ", " : "") << literal(items[i]);
    }
    body_ << "};\n";
    return name;
  }

  std::ostringstream& body() { return body_; }

 private:
  std::ostringstream body_;
  int next_ = 0;
};

}  // namespace

std::string emit_cpp(const compiled& data) {
  writer w;
  std::vector<std::string> manifest_rows;
  for (const auto& [plugin, m] : data.manifests) {
    std::vector<std::string> rows;
    for (const auto& [id, p] : m.permissions) {
      rows.push_back(
          braced({literal(id), w.texts(p.commands.allowed), w.texts(p.commands.denied)}));
    }
    std::string perms = "{}";
    if (!rows.empty()) {
      perms = "permissions_" + plugin;
      std::replace(perms.begin(), perms.end(), '-', '_');
      w.body() << "constexpr shell::permission_source " << perms << "[] = {\n";
      for (const std::string& row : rows) w.body() << "    " << row << ",\n";
      w.body() << "};\n";
    }
    manifest_rows.push_back(braced({literal(plugin), w.texts(m.default_set), perms}));
  }
  const capability& c = data.main;
  const std::string capability_row =
      braced({w.texts(c.windows), w.texts(c.web_views), c.local ? "true" : "false",
              w.texts(c.commands.allowed), w.texts(c.commands.denied)});
  std::ostringstream out;
  out << "// Generated from host/config/permissions by gen/permissions; do not edit.\n"
      << "#include \"permission_data.hpp\"\n\n"
      << "namespace tervalo {\nnamespace {\n\n"
      << w.body().str() << "\nconstexpr shell::manifest_source manifests[] = {\n";
  for (const std::string& row : manifest_rows) out << "    " << row << ",\n";
  out << "};\n\n}  // namespace\n\n"
      << "std::span<const shell::manifest_source> permission_manifests() { return manifests; }\n\n"
      << "shell::capability_source main_capability() { return " << capability_row << "; }\n\n"
      << "}  // namespace tervalo\n";
  return out.str();
}

}  // namespace gen_permissions
