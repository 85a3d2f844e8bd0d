// The build-time generators: the configuration generator refuses unknown keys, missing keys and
// values of the wrong kind; the asset generator refuses inputs it cannot turn into a table.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

// Tests of this file run as separate processes at once, so each gets names of its own.
std::string temp_path(const std::string& name) {
  return ::testing::TempDir() + "/config_test_" + std::to_string(getpid()) + "_" + name;
}

// The path comes from the build. Parsing afresh on each call gives every case its own unspoilt
// copy to change.
json real_config() {
  std::ifstream in(TERVALO_APP_CONFIG);
  return json::parse(in);
}

struct run_result {
  int status;
  std::string output;
};

// Appending 2>&1 sends error messages into the same pipe, so they land in output. The status is
// pclose's raw wait status, or -1 when popen failed.
run_result run(const std::string& arguments) {
  const std::string command = arguments + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  std::string text;
  char buffer[512];
  while (pipe != nullptr && fgets(buffer, sizeof buffer, pipe) != nullptr) text += buffer;
  const int status = pipe != nullptr ? pclose(pipe) : -1;
  return {status, text};
}

run_result generate(const json& config) {
  const std::string input = temp_path("app.json");
  // The temporary ofstream closes and flushes at the end of this statement, before the generator
  // reads the file.
  std::ofstream(input) << config.dump(2);
  return run(std::string(CONFIG_GENERATOR) + " --input " + input + " --output " +
             temp_path("config.cpp"));
}

TEST(config_generator, accepts_the_program_configuration) {
  const auto r = generate(real_config());
  EXPECT_EQ(r.status, 0) << r.output;
}

// spoil edits a valid configuration in place. message is the path-qualified text the generator
// must print.
struct bad_case {
  const char* what;
  void (*spoil)(json&);
  const char* message;
};

TEST(config_generator, refuses_bad_configurations_naming_the_place) {
  const bad_case cases[] = {
      {"unknown top key", [](json& c) { c["extra"] = 1; }, "config.extra: unknown key"},
      {"unknown window key", [](json& c) { c["app"]["windows"][0]["colour"] = "red"; },
       "config.app.windows[0].colour: unknown key"},
      {"number as text", [](json& c) { c["app"]["windows"][0]["width"] = "1180"; },
       "config.app.windows[0].width: expected a number"},
      {"flag as number", [](json& c) { c["app"]["windows"][0]["visible"] = 1; },
       "config.app.windows[0].visible: expected true or false"},
      {"missing key", [](json& c) { c["app"]["windows"][0].erase("title"); },
       "config.app.windows[0].title: missing"},
      {"unknown choice", [](json& c) { c["app"]["windows"][0]["scrollBarStyle"] = "thin"; },
       "config.app.windows[0].scrollBarStyle: expected one of default, fluentOverlay"},
      {"null where required", [](json& c) { c["identity"]["productName"] = nullptr; },
       "config.identity.productName: expected a text"},
      {"list of wrong items",
       [](json& c) {
         c["bundle"]["icon"] = json::array({"a", 2});
       },
       "config.bundle.icon[1]: expected a text"},
      {"colour of three bytes",
       [](json& c) {
         c["app"]["windows"][0]["backgroundColor"] = json::array({1, 2, 3});
       },
       "config.app.windows[0].backgroundColor: expected a list of 4 bytes"},
      {"section not an object", [](json& c) { c["build"] = "../src"; },
       "config.build: expected an object"},
      {"windows not a list", [](json& c) { c["app"]["windows"] = json::object(); },
       "config.app.windows: expected a list"},
      {"unknown nested key", [](json& c) { c["bundle"]["windows"]["webViewInstallMode"]["x"] = 1; },
       "config.bundle.windows.webViewInstallMode.x: unknown key"},
  };
  // Each case starts from the real configuration so that only one fault is present. The message
  // must name the exact JSON path, for example config.app.windows[0].width.
  for (const auto& c : cases) {
    json config = real_config();
    c.spoil(config);
    const auto r = generate(config);
    EXPECT_NE(r.status, 0) << c.what;
    EXPECT_THAT(r.output, testing::HasSubstr(c.message)) << c.what;
  }
}

TEST(config_generator, refuses_text_that_is_not_json) {
  const std::string input = temp_path("broken.json");
  // The JSON is cut off mid-object. Unlike the cases above, only the exit status is checked, and
  // error output is discarded.
  std::ofstream(input) << "{ \"identity\": ";
  const std::string command = std::string(CONFIG_GENERATOR) + " --input " + input + " --output " +
                              temp_path("x.cpp") + " 2>/dev/null";
  EXPECT_NE(std::system(command.c_str()), 0);
}

TEST(embed_assets, builds_a_table_from_any_files_and_refuses_bad_inputs) {
  const std::string page = temp_path("probe.html"), style = temp_path("site.css");
  std::ofstream(page) << "<!DOCTYPE html><p>probe";
  std::ofstream(style) << "p { color: red }";
  const std::string tool = std::string(EMBED_ASSETS_GENERATOR) + " --output " + temp_path("t.cpp");

  // Two unrelated files become entries under their table keys. Their content type plays no part.
  const auto ok = run(tool + " --function probe::table --asset /index.html=" + page +
                      " --asset /css/site.css=" + style);
  EXPECT_EQ(ok.status, 0) << ok.output;

  // A key must start with a slash and hold no empty segment, and the message suggests the
  // corrected key: index.html → /index.html, /a//b → /a/b. A repeated key gives the same text as
  // build_perfect_hash's duplicate error.
  const std::pair<std::string, const char*> cases[] = {
      {" --function f --asset index.html=" + page,
       "'index.html' is not a table key (try '/index.html')"},
      {" --function f --asset /a//b=" + page, "'/a//b' is not a table key (try '/a/b')"},
      {" --function f --asset /a=" + page + " --asset /a=" + style, "duplicate key in the map"},
      {" --function f --asset /a=" + temp_path("absent.html"), "cannot open"},
      {" --function f --asset /a", "--asset wants key=file"},
      {" --asset /a=" + page, "--function and --output are required"},
      {" --function f", "give either --text or at least one --asset"},
      {" --function f --bogus 1", "unknown option --bogus"},
  };
  for (const auto& [arguments, message] : cases) {
    const auto r = run(tool + arguments);
    EXPECT_NE(r.status, 0) << arguments;
    EXPECT_THAT(r.output, testing::HasSubstr(message)) << arguments;
  }
}

}  // namespace
