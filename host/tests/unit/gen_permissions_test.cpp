// The permission generator reads its inputs strictly and resolves a capability to commands.
#include <gtest/gtest.h>

#include "compile.hpp"

namespace gen_permissions {
namespace {

// The umbrella plugin has no commands of its own, and its default set only names another plugin's
// default set, so resolving "all:default" has to go through two levels of sets.
const input_file umbrella{"all.json",
                          R"({"plugin": "all", "commands": [], "default": ["win:default"]})"};
// Two commands but a default set naming only grant-look. The test below expects four generated
// permissions, among them grant-move and refuse-move, so each command yields a grant form and a
// refuse form.
const input_file win{
    "win.json", R"({"plugin": "win", "commands": ["look", "move"], "default": ["grant-look"]})"};
// This valid capability is reused by every row that spoils only a manifest. Its "local" flag and
// its window list are what the capability rows vary.
const input_file capability_file{"cap.json",
                                 R"({"identifier": "c", "description": "d", "local": true,
  "windows": ["main"], "webviews": [], "permissions": ["all:default"]})"};

TEST(gen_permissions, resolves_the_capability_through_nested_sets) {
  const outcome out = compile({umbrella, win}, capability_file);
  ASSERT_TRUE(out.ok) << out.error;
  const manifest& m = out.value.manifests.at("win");
  ASSERT_EQ(m.permissions.size(), 4u);
  EXPECT_EQ(m.permissions.at("grant-move").commands.allowed,
            std::vector<std::string>{"win/move"});
  EXPECT_EQ(m.permissions.at("refuse-move").commands.denied,
            std::vector<std::string>{"win/move"});
  // The chain all:default → win:default → grant-look leaves main with exactly win/look allowed.
  // win/move is neither allowed nor denied, since no set reached from the capability names it.
  EXPECT_EQ(out.value.main.commands.allowed, std::vector<std::string>{"win/look"});
  EXPECT_TRUE(out.value.main.commands.denied.empty());
  EXPECT_EQ(out.value.main.windows, std::vector<std::string>{"main"});

  // The emitted source is checked only by substrings: the allowed command must appear quoted, and
  // a main_capability() function must appear.
  const std::string cpp = emit_cpp(out.value);
  EXPECT_NE(cpp.find("\"win/look\""), std::string::npos);
  EXPECT_NE(cpp.find("main_capability()"), std::string::npos);
}

// A refuse permission named directly in the capability puts its command on the denied list, next
// to the grant taken from the same list.
TEST(gen_permissions, a_denying_permission_in_a_set_denies_its_command) {
  const input_file cap{"cap.json", R"({"identifier": "c", "description": "", "local": true,
    "windows": ["main"], "webviews": [], "permissions": ["win:grant-look", "win:refuse-move"]})"};
  const outcome out = compile({umbrella, win}, cap);
  ASSERT_TRUE(out.ok) << out.error;
  EXPECT_EQ(out.value.main.commands.denied, std::vector<std::string>{"win/move"});
}

TEST(gen_permissions, rejects_bad_input_naming_the_file) {
  struct row {
    std::vector<input_file> manifests;
    input_file capability;
    std::string message;
  };
  // Bad manifests are always named bad.json and bad capabilities bad-cap.json, so each expected
  // message shows that the error names the file that caused it.
  const auto m = [](std::string text) { return input_file{"bad.json", std::move(text)}; };
  const auto cap = [](std::string text) { return input_file{"bad-cap.json", std::move(text)}; };
  // Each row spoils one thing in otherwise valid input, and messages match by substring. The
  // self-containing set carries no file prefix, so that row only requires the cycle text.
  const row rows[] = {
      {{umbrella, m("{")}, capability_file, "bad.json: not valid JSON"},
      {{umbrella, m("[]")}, capability_file, "bad.json: the top level must be an object"},
      {{umbrella, m(R"({"plugin": "win", "commands": [], "default": [], "scope": {}})")},
       capability_file,
       "bad.json: unknown key \"scope\""},
      {{umbrella, m(R"({"plugin": "win", "commands": []})")},
       capability_file,
       "bad.json: missing key \"default\""},
      {{umbrella, m(R"({"plugin": 7, "commands": [], "default": []})")},
       capability_file,
       "bad.json: \"plugin\" must be a text"},
      {{umbrella, m(R"({"plugin": "win", "commands": "look", "default": []})")},
       capability_file,
       "bad.json: \"commands\" must be a list of texts"},
      {{umbrella, m(R"({"plugin": "win", "commands": ["look", 1], "default": []})")},
       capability_file,
       "bad.json: \"commands\" must be a list of texts"},
      {{umbrella, m(R"({"plugin": "win", "commands": ["look", "look"], "default": []})")},
       capability_file,
       "bad.json: \"commands\" lists \"look\" twice"},
      {{umbrella, m(R"({"plugin": "win", "commands": ["Look|x"], "default": []})")},
       capability_file,
       "bad.json: command \"Look|x\" is not a name"},
      {{umbrella, m(R"({"plugin": "win", "commands": ["look"], "default": ["grant-lok"]})")},
       capability_file,
       "bad.json: \"win:grant-lok\" names no known permission"},
      {{m(R"({"plugin": "all", "commands": [], "default": ["nope:default"]})"), win},
       capability_file,
       "bad.json: \"nope:default\" names no known plugin"},
      {{umbrella, m(R"({"plugin": "win", "commands": [], "default": ["all:default"]})")},
       capability_file,
       "the set \"all:default\" contains itself"},
      {{umbrella, win, m(R"({"plugin": "win", "commands": [], "default": []})")},
       capability_file,
       "bad.json: plugin \"win\" is described twice"},
      {{umbrella, win},
       cap(R"({"identifier": "c", "description": "", "local": true, "windows": ["main"],
               "webviews": [], "permissions": [], "platforms": []})"),
       "bad-cap.json: unknown key \"platforms\""},
      {{umbrella, win},
       cap(R"({"identifier": "c", "description": "", "local": "yes", "windows": ["main"],
               "webviews": [], "permissions": []})"),
       "bad-cap.json: \"local\" must be true or false"},
      {{umbrella, win},
       cap(R"({"identifier": "c", "description": "", "local": false, "windows": ["main"],
               "webviews": [], "permissions": []})"),
       "bad-cap.json: only local content can be given commands"},
      {{umbrella, win},
       cap(R"({"identifier": "c", "description": "", "local": true, "windows": [],
               "webviews": [], "permissions": ["all:default"]})"),
       "bad-cap.json: names no window and no web view"},
      {{umbrella, win},
       cap(R"({"identifier": "c", "description": "", "local": true, "windows": ["main"],
               "webviews": [], "permissions": ["default"]})"),
       "bad-cap.json: \"default\" must be written as plugin:identifier"},
  };
  for (const row& r : rows) {
    const outcome out = compile(r.manifests, r.capability);
    EXPECT_FALSE(out.ok) << r.message;
    EXPECT_NE(out.error.find(r.message), std::string::npos)
        << "got: " << out.error << "\nwanted: " << r.message;
    // A failed compile must also leave its value empty rather than hand back a partly filled
    // manifest map.
    EXPECT_TRUE(out.value.manifests.empty());
  }
}

}  // namespace
}  // namespace gen_permissions
