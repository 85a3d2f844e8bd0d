// Path texts as page script would expect POSIX paths to behave.
#include "shell/path_text.hpp"

#include <gtest/gtest.h>

namespace shell {
namespace {

TEST(path_text, normalises) {
  // Empty becomes ".", and repeated and trailing slashes collapse. A leading .. in a relative path
  // is kept, as in "a/../.." → "..", while .. above the root is dropped, as in "/../a" → "/a".
  const std::pair<std::string, std::string> rows[] = {
      {"", "."},         {"/", "/"},      {"//a//b/", "/a/b"},  {"a/./b", "a/b"},
      {"a/../..", ".."}, {"/../a", "/a"}, {"a/b/../../c", "c"}, {"../x/..", ".."},
      {"/a/b/..", "/a"}, {"./", "."},
  };
  for (const auto& [in, out] : rows) EXPECT_EQ(normalise_path(in), out) << in;
}

TEST(path_text, joins_and_resolves) {
  // join_paths concatenates and then normalises, so a later absolute part does not restart:
  // {"a","/b"} → "a/b". resolve_paths does restart, so "/b" replaces /work/a and c follows it.
  EXPECT_EQ(join_paths({"/home", "ana", "../modeli", "x.json"}), "/home/modeli/x.json");
  EXPECT_EQ(join_paths({"a", "/b"}), "a/b");
  EXPECT_EQ(join_paths({}), ".");
  EXPECT_EQ(resolve_paths("/work", {"a", "/b", "c"}), "/b/c");
  EXPECT_EQ(resolve_paths("/work", {"a", "..", "..", ".."}), "/");
  EXPECT_EQ(resolve_paths("/work", {}), "/work");
}

TEST(path_text, takes_paths_apart) {
  struct row {
    std::string path, parent, name, ext;
  };
  // The extension is the text after the last dot of the name. It is empty for a name that only
  // starts with a dot, or that ends with one.
  const row rows[] = {
      {"/a/b.json", "/a", "b.json", "json"},
      {"/a/b/", "/a", "b", ""},
      {"b.tar.gz", ".", "b.tar.gz", "gz"},
      {"/.profile", "/", ".profile", ""},
      {"/", "/", "", ""},
      {"a.", ".", "a.", ""},
  };
  for (const row& r : rows) {
    EXPECT_EQ(parent_path(r.path), r.parent) << r.path;
    EXPECT_EQ(file_name(r.path), r.name) << r.path;
    EXPECT_EQ(extension(r.path), r.ext) << r.path;
  }
  // The suffix is stripped only when something is left after it.
  EXPECT_EQ(file_name("/m/model.json", ".json"), "model");
  EXPECT_EQ(file_name("/m/.json", ".json"), ".json");
  EXPECT_TRUE(is_absolute_path("/x"));
  EXPECT_FALSE(is_absolute_path("x/y"));
  EXPECT_FALSE(is_absolute_path(""));
}

}  // namespace
}  // namespace shell
