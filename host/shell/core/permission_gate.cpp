// The permission check of every call from page script; deny entries win over allow entries.
#include "shell/permission_gate.hpp"

#include <algorithm>
#include <string>

namespace shell {
namespace {

// True when any window pattern matches the caller's window label or any web-view pattern matches
// its web-view label. One side is enough, and an entry with both lists empty never matches.
bool matches_label(const resolved_entry& entry, const caller& who) {
  const auto hit = [](const std::vector<glob_pattern>& patterns, std::string_view label) {
    return std::any_of(patterns.begin(), patterns.end(),
                       [&](const glob_pattern& p) { return p.matches(label); });
  };
  return hit(entry.windows, who.window_label) || hit(entry.web_views, who.web_view_label);
}

bool admits_origin(const resolved_entry& entry, std::string_view private_origin,
                   const caller& who) {
  // Only local entries can admit a caller, and any other origin kind falls through to false. An
  // empty private origin admits nobody, even a caller whose own origin is also empty.
  switch (entry.origin) {
    case entry_origin::local:
      return !private_origin.empty() && who.origin == private_origin;
  }
  return false;
}

// A key absent from the table, or present with no entries, gives false. Otherwise one entry that
// passes both the label test and the origin test is enough.
bool any_entry_applies(const command_table& table, std::string_view key,
                       std::string_view private_origin, const caller& who) {
  const auto found = table.find(std::string(key));
  if (found == table.end()) return false;
  return std::any_of(found->second.begin(), found->second.end(), [&](const resolved_entry& e) {
    return matches_label(e, who) && admits_origin(e, private_origin, who);
  });
}

// Built by appending: GCC 12 warns falsely about a literal followed by a temporary string.
std::string quoted(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out += '"';
  out += text;
  out += '"';
  return out;
}

}  // namespace

// Accepts exactly one slash with text on both sides: "fs/read" splits into "fs" and "read", while
// "fs/", "/read", "read" and "a/b/c" are refused.
result<command_key> parse_command_key(std::string_view key) {
  const auto slash = key.find('/');
  if (slash == std::string_view::npos || slash == 0 || slash + 1 == key.size() ||
      key.find('/', slash + 1) != std::string_view::npos) {
    return make_error(quoted(key) + " is not a command (expected <plugin>/<command>)");
  }
  return command_key{key.substr(0, slash), key.substr(slash + 1)};
}

result<void> check_call(const permission_set& set, std::string_view private_origin,
                        const caller& who, std::string_view key) {
  // A malformed key is refused with the parser's own message before any table is searched.
  if (auto parsed = parse_command_key(key); !parsed) return parsed.error();
  std::string refused = "command ";
  refused += quoted(key);
  refused += " refused: ";
  // Deny entries are searched first, so a key that is both allowed and denied for this caller is
  // refused.
  if (any_entry_applies(set.denied, key, private_origin, who)) {
    return make_error(refused + "it is denied to this window");
  }
  const auto found = set.allowed.find(std::string(key));
  if (found == set.allowed.end()) {
    return make_error(refused + "it is not in the permission set");
  }
  const auto& entries = found->second;
  // This label-only pass tells a wrong window apart from a wrong origin in the message. The full
  // label-and-origin test follows.
  const bool label_ok = std::any_of(entries.begin(), entries.end(),
                                    [&](const resolved_entry& e) { return matches_label(e, who); });
  if (!label_ok) {
    return make_error(refused + "it is not allowed in window " + quoted(who.window_label));
  }
  if (!any_entry_applies(set.allowed, key, private_origin, who)) {
    return make_error(refused + "it is not allowed to content from " + quoted(who.origin));
  }
  return {};
}

}  // namespace shell
