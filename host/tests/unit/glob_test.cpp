// Glob patterns as the permission set matches window labels with them.
#include "shell/glob.hpp"

#include <gtest/gtest.h>

namespace {

struct match_case {
  const char* pattern;
  const char* text;
  bool matches;
};

TEST(glob, matches_labels) {
  // Matching covers the whole text and is case-sensitive. ? takes one UTF-8 character even when it
  // spans two bytes, as in the escaped-byte row. A ] right after [ or [! is a literal member, and
  // ! negates the class.
  const match_case cases[] = {
      {"main", "main", true},
      {"main", "Main", false},
      {"main", "main2", false},
      {"main", "mai", false},
      {"main", "", false},
      {"", "", true},
      {"*", "", true},
      {"*", "anything", true},
      {"m*", "main", true},
      {"*n", "main", true},
      {"m*n", "mn", true},
      {"m*n", "mainx", false},
      {"m**n", "main", true},
      {"*a*i*", "main", true},
      {"?ain", "main", true},
      {"?ain", "ain", false},
      {"????", "main", true},
      {"m?in", "m\xC3\xA1in", true},
      {"[mn]ain", "nain", true},
      {"[mn]ain", "lain", false},
      {"[a-m]ain", "main", true},
      {"[!a-l]ain", "main", true},
      {"[!m]ain", "main", false},
      {"[*]", "*", true},
      {"[*]", "x", false},
      {"[]]", "]", true},
      {"[!]]", "a", true},
      {"win-[0-9]", "win-7", true},
      {"win-[0-9]", "win-x", false},
      {"*-*-*", "a-b-c", true},
      {"*-*-*", "a-b", false},
  };
  for (const auto& c : cases) {
    const auto g = shell::glob_pattern::compile(c.pattern);
    ASSERT_TRUE(g) << c.pattern << ": " << g.error().message;
    EXPECT_EQ(g->matches(c.text), c.matches) << c.pattern << " on '" << c.text << "'";
  }
}

TEST(glob, compiled_pattern_keeps_its_text) {
  const auto g = shell::glob_pattern::compile("main");
  ASSERT_TRUE(g);
  EXPECT_EQ(g->text(), "main");
}

// Positions count from 0. An unclosed class reports its [, so "[]" is unclosed because its ] is
// literal. An invalid range reports where the range starts: the z of "[z-a]" is position 1.
TEST(glob, refuses_malformed_classes) {
  const std::pair<const char*, const char*> cases[] = {
      {"[abc", "unclosed '[' in glob pattern at position 0"},
      {"a[", "unclosed '[' in glob pattern at position 1"},
      {"[]", "unclosed '[' in glob pattern at position 0"},
      {"[z-a]", "invalid range in glob pattern at position 1"},
  };
  for (const auto& [pattern, message] : cases) {
    const auto g = shell::glob_pattern::compile(pattern);
    ASSERT_FALSE(g) << pattern;
    EXPECT_EQ(g.error().message, message);
  }
}

}  // namespace
