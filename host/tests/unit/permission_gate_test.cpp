// The gate lets a call through only from the main window's own local content.
#include "shell/permission_gate.hpp"

#include <gtest/gtest.h>

#include "small_permissions.hpp"

namespace shell {
namespace {

using testing::private_origin;
using testing::small_permission_set;

TEST(permission_gate, checks_label_origin_and_command) {
  const permission_set set = small_permission_set();
  struct row {
    std::string label;
    std::string origin;
    std::string command;
    std::string refusal;  // empty: allowed
  };
  // Labels match case-sensitively, and the origin must equal the private origin exactly: a port, a
  // longer host, another scheme, the "null" origin or an empty text all fail. A command must have
  // plugin/command form, and a command in the set can still be denied.
  const row rows[] = {
      {"main", "tervalo://localhost", "window/caption-read", ""},
      {"main", "tervalo://localhost", "window/maximise-toggle", ""},
      {"other", "tervalo://localhost", "window/caption-read",
       "not allowed in window \"other\""},
      {"Main", "tervalo://localhost", "window/caption-read", "not allowed in window"},
      {"", "tervalo://localhost", "window/caption-read", "not allowed in window"},
      {"main", "https://example.com", "window/caption-read",
       "not allowed to content from \"https://example.com\""},
      {"main", "null", "window/caption-read", "not allowed to content from \"null\""},
      {"main", "", "window/caption-read", "not allowed to content from"},
      {"main", "tervalo://localhost:8080", "window/caption-read", "not allowed to content"},
      {"main", "tervalo://localhost.example.com", "window/caption-read",
       "not allowed to content"},
      {"main", "http://localhost", "window/caption-read", "not allowed to content"},
      {"main", "file://", "window/caption-read", "not allowed to content"},
      {"main", "tervalo://localhost", "window/caption-write", "not in the permission set"},
      {"main", "tervalo://localhost", "nothing/at-all", "not in the permission set"},
      {"main", "tervalo://localhost", "window/close", "denied to this window"},
      {"main", "tervalo://localhost", "window-caption-read", "is not a command"},
      {"main", "tervalo://localhost", "window/", "is not a command"},
      {"main", "tervalo://localhost", "plugin:|caption-read", "is not a command"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.label + " " + r.origin + " " + r.command);
    // Window label and web view label get the same text, so either way of admitting a caller sees
    // the same name.
    const auto checked = check_call(set, private_origin, {r.label, r.label, r.origin}, r.command);
    if (r.refusal.empty()) {
      EXPECT_TRUE(checked) << checked.error().message;
    } else {
      ASSERT_FALSE(checked);
      EXPECT_NE(checked.error().message.find(r.refusal), std::string::npos)
          << checked.error().message;
    }
  }
}

TEST(permission_gate, refuses_everything_without_a_private_origin) {
  const permission_set set = small_permission_set();
  // With an empty private origin, even a call whose origin is also empty is refused, so an empty
  // text never counts as a match.
  EXPECT_FALSE(check_call(set, "", {"main", "main", ""}, "window/caption-read"));
}

TEST(permission_gate, a_web_view_pattern_admits_by_web_view_label) {
  static constexpr std::string_view views[] = {"side"};
  // The set gets a web view pattern: a call from window "tools" passes when its web view label is
  // "side", and fails when it is "other".
  const permission_set set = small_permission_set(views);
  EXPECT_TRUE(check_call(set, private_origin, {"tools", "side", private_origin},
                         "window/caption-read"));
  EXPECT_FALSE(check_call(set, private_origin, {"tools", "other", private_origin},
                          "window/caption-read"));
}

TEST(permission_gate, parses_command_keys) {
  // The key splits at the slash: the plugin comes before it and the command after.
  auto key = parse_command_key("window/maximise-toggle");
  ASSERT_TRUE(key);
  EXPECT_EQ(key->plugin, "window");
  EXPECT_EQ(key->command, "maximise-toggle");
}

}  // namespace
}  // namespace shell
