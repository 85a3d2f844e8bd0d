// The program's permission set, as the application context holds it once built.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "app_context.hpp"
#include "embedded_assets.hpp"
#include "permission_data.hpp"
#include "shell/fatal.hpp"
#include "shell/permission_gate.hpp"
#include "shell/permission_set.hpp"

namespace shell {
namespace {

// Fixture builds the application context once for the whole suite and keeps only its permission
// set, in a static pointer, so every test in the suite reads the same table.
class permission_table : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite, so the context is built a single time and only
  // its permissions outlive this call.
  static void SetUpTestSuite() {
    set_ =
        new permission_set(tervalo::build_app_context(tervalo::embedded_asset_table()).permissions);
  }
  static void TearDownTestSuite() {
    delete set_;
    // Resetting to null keeps a dangling address out of the static between suites.
    set_ = nullptr;
  }
  // Precondition: valid only between SetUpTestSuite and TearDownTestSuite, since the pointer is
  // dereferenced unchecked.
  static const permission_set& set() { return *set_; }

 private:
  static inline permission_set* set_ = nullptr;
};

// One row per plugin: how many commands it has and how many permissions its default set lists.
struct plugin_row {
  std::string plugin;
  std::size_t commands;
  std::size_t defaults;
};

// Rows are in sorted order, which is the manifest key order expected after "all". The commands
// column sums to 163, and two permissions per command gives the 326 checked below. The defaults
// column sums to 92, the size of the allowed table.
const plugin_row plugins[] = {
    {"app", 15, 8},      {"event", 4, 4},  {"image", 5, 5},    {"menu", 22, 22},   {"path", 8, 8},
    {"resources", 1, 1}, {"tray", 12, 12}, {"webview", 18, 4}, {"window", 78, 28},
};

TEST_F(permission_table, manifests_in_key_order_with_two_permissions_per_command) {
  std::vector<std::string> keys;
  // Lexicographic order puts "all" before "app", so the expected list starts with it.
  for (const auto& [key, m] : set().manifests) keys.push_back(key);
  std::vector<std::string> expected{"all"};
  for (const plugin_row& p : plugins) expected.push_back(p.plugin);
  ASSERT_EQ(keys, expected);

  std::size_t permissions = 0;
  for (const plugin_row& p : plugins) {
    const manifest& m = set().manifests.at(p.plugin);
    SCOPED_TRACE(p.plugin);
    // Each command yields one allowing and one denying permission.
    EXPECT_EQ(m.permissions.size(), 2 * p.commands);
    EXPECT_EQ(m.default_set.identifier, "default");
    EXPECT_EQ(m.default_set.description, "");
    EXPECT_EQ(m.default_set.members.size(), p.defaults);
    permissions += m.permissions.size();

    // Every allowing permission first, each naming its one command, then the denying ones.
    bool denying_seen = false;
    // A false insert().second means a command was named twice on the same side.
    std::set<std::string> allowed, denied;
    for (const auto& [id, perm] : m.permissions) {
      EXPECT_EQ(id, perm.identifier);
      EXPECT_FALSE(perm.version || perm.description);
      const bool allows = !perm.allowed_commands.empty();
      EXPECT_NE(allows, !perm.denied_commands.empty()) << id;
      // Together with the check above, each permission names exactly one command, either allowed
      // or denied.
      EXPECT_EQ(perm.allowed_commands.size() + perm.denied_commands.size(), 1u) << id;
      if (!allows) denying_seen = true;
      // Once a denying permission is seen, any later allowing one fails, in the container's
      // iteration order.
      EXPECT_FALSE(allows && denying_seen) << id << " allows after a denying permission";
      for (const auto& c : perm.allowed_commands) EXPECT_TRUE(allowed.insert(c).second) << c;
      for (const auto& c : perm.denied_commands) EXPECT_TRUE(denied.insert(c).second) << c;
    }
    // Equal sets pair each allowed command with a denied one, so the 2 * commands size leaves room
    // for no extra permissions.
    EXPECT_EQ(allowed, denied);
    EXPECT_EQ(allowed.size(), p.commands);
    // Each key must parse as a command key whose plugin is the manifest that lists it.
    for (const auto& key : allowed) {
      auto parsed = parse_command_key(key);
      ASSERT_TRUE(parsed) << key;
      EXPECT_EQ(parsed->plugin, p.plugin);
    }
  }
  EXPECT_EQ(permissions, 326u);

  // "all" is an umbrella manifest with no permissions of its own. Its default set refers to each
  // plugin's default set as "plugin:default", in row order.
  const manifest& umbrella = set().manifests.at("all");
  EXPECT_TRUE(umbrella.permissions.empty());
  std::vector<std::string> members;
  for (const plugin_row& p : plugins) members.push_back(p.plugin + ":default");
  EXPECT_EQ(umbrella.default_set.members, members);
}

// The allowed table must equal the union of commands granted by the plugins' default sets, each
// command with a single entry for the main window only.
TEST_F(permission_table, allowed_table_is_the_nine_default_sets_for_main_local_content) {
  std::map<std::string, std::size_t> per_plugin;
  std::set<std::string> from_defaults;
  for (const plugin_row& p : plugins) {
    const manifest& m = set().manifests.at(p.plugin);
    for (const auto& member : m.default_set.members) {
      const auto& perm = m.permissions.at(member);
      from_defaults.insert(perm.allowed_commands.begin(), perm.allowed_commands.end());
    }
  }
  std::set<std::string> table_keys;
  for (const auto& [key, entries] : set().allowed) {
    SCOPED_TRACE(key);
    table_keys.insert(key);
    auto parsed = parse_command_key(key);
    ASSERT_TRUE(parsed);
    ++per_plugin[std::string(parsed->plugin)];
    ASSERT_EQ(entries.size(), 1u);
    const resolved_entry& e = entries.front();
    ASSERT_EQ(e.windows.size(), 1u);
    EXPECT_TRUE(e.windows.front().matches("main"));
    // Case, suffix, prefix, empty and trailing-space variants all fail, so the pattern matches
    // "main" exactly and acts as no wildcard.
    for (const char* other : {"Main", "main2", "mai", "", "main "}) {
      EXPECT_FALSE(e.windows.front().matches(other)) << other;
    }
    EXPECT_TRUE(e.web_views.empty());
    EXPECT_EQ(e.origin, entry_origin::local);
    EXPECT_FALSE(e.scope);
  }
  // Table keys equal the default-set commands and each plugin's count equals its defaults column,
  // so 92 also means no command is granted by two default sets.
  EXPECT_EQ(set().allowed.size(), 92u);
  EXPECT_EQ(table_keys, from_defaults);
  for (const plugin_row& p : plugins) EXPECT_EQ(per_plugin[p.plugin], p.defaults) << p.plugin;

  // The default sets carry no denials and no scopes of any kind.
  EXPECT_TRUE(set().denied.empty());
  EXPECT_TRUE(set().command_scopes.empty());
  EXPECT_TRUE(set().global_scopes.empty());
}

// Each entry compiles its own pattern: no two entries share one object.
TEST_F(permission_table, every_entry_has_its_own_pattern) {
  std::set<const glob_pattern*> seen;
  for (const auto& [key, entries] : set().allowed) {
    // A repeated address would mean two keys share one compiled glob_pattern. Only the first
    // window of the first entry is checked, which the test above showed to be the only one.
    EXPECT_TRUE(seen.insert(&entries.front().windows.front()).second) << key;
  }
}

TEST_F(permission_table, no_entry_changes_or_closes_a_window_or_web_view) {
  // Commands that alter, open or close a window or web view. Each must exist as a permission, yet
  // none may be in the allowed table.
  const char* changing[] = {
      "window/open",
      "window/close",
      "window/destroy",
      "window/reveal",
      "window/conceal",
      "window/minimise",
      "window/maximise",
      "window/caption-write",
      "window/client-extent-write",
      "window/frame-origin-write",
      "window/min-extent-write",
      "window/centre",
      "window/framed-write",
      "window/full-screen-write",
      "window/pointer-icon-write",
      "window/drag-begin",
      "window/resize-drag-begin",
      "window/colour-scheme-write",
      "webview/view-create",
      "webview/view-resize",
      "webview/view-place",
      "webview/view-hide",
      "webview/view-show",
      "webview/view-close",
  };
  for (const char* command : changing) {
    const std::string key = command;
    // The plugin is the text before the first '/'. The permission id is "grant-" plus the text
    // after it. For example, "window/close" looks in manifest "window" for "grant-close".
    const auto plugin = key.substr(0, key.find('/'));
    // The command exists, so its absence from the table means something.
    EXPECT_TRUE(
        set().manifests.at(plugin).permissions.contains("grant-" + key.substr(key.find('/') + 1)))
        << key;
    EXPECT_FALSE(set().allowed.contains(key)) << key;
  }
}

// A window pattern that does not compile stops the context with the pattern parser's message.
TEST(permission_step, a_bad_window_pattern_ends_the_build_with_the_parser_message) {
  // "[main" opens a bracket at position 0 and never closes it.
  static constexpr std::string_view windows[] = {"[main"};
  tervalo::detail::build_inputs inputs;
  inputs.capability.windows = windows;
  // This name appears in the report's "thread '...' failed at" line, which the regex below
  // expects.
  set_thread_report_name("context test");
  ::testing::internal::CaptureStderr();
  // The build writes its report to stderr and then throws, so capturing has to start before the
  // call.
  EXPECT_THROW(tervalo::detail::build_app_context(tervalo::embedded_asset_table(), inputs),
               fatal_failure);
  EXPECT_THAT(::testing::internal::GetCapturedStderr(),
              ::testing::MatchesRegex("thread 'context test' failed at "
                                      "src/app_context\\.cpp:[0-9]+:[0-9]+:\n"
                                      "unclosed '\\[' in glob pattern at position 0\n"));
}

}  // namespace
}  // namespace shell
