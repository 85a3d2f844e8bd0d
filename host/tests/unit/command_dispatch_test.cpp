// The commands answered from the shell's own state, reached directly past the gate.
#include "shell/command_dispatch.hpp"

#include <gtest/gtest.h>

#include "fake_platform_facts.hpp"

namespace shell {
namespace {

// Fixture whose fake platform holds a "main" window at scale 1.5 with sizes in logical units, a
// "tools" window left at its default facts, one web view, two screens and four folders; every
// command is dispatched against these.
class command_dispatch_test : public ::testing::Test {
 protected:
  command_dispatch_test() {
    window_facts& main = platform.windows["main"];
    main.scale = 1.5;
    main.client_origin = {10, 20};
    main.frame_origin = {9, 0};
    main.client = {1180, 820};
    main.frame = {1182, 851};
    main.maximised = true;
    main.title = "Tervalo";
    main.dark = true;
    platform.windows["tools"] = window_facts{};
    platform.views = {{"main", "main", {0, 0}, {1180, 820}}};
    // Both screens have scale 1 and touch at x = 1280, so "right" covers x 1280 to 3199 and y 0 to
    // 1079, while "left" ends at x 1279 and y 1023.
    platform.screens = {{"left", {0, 0}, {1280, 1024}, 1}, {"right", {1280, 0}, {1920, 1080}, 1}};
    // The config folder ends in a slash; resolves_folders_and_paths expects "/home/ana/.config"
    // back, so the reply has it dropped.
    platform.folders = {{"home", "/home/ana"},
                        {"config", "/home/ana/.config/"},
                        {"data", "/home/ana/.local/share"},
                        {"working", "/home/ana/modeli"}};
  }

  // Arguments default to an empty object; only the reply of the dispatch result is kept.
  result<script_value> run(std::string_view plugin, std::string_view command,
                           script_value args = script_object{}) {
    return dispatch_command({app, platform, events, who}, {plugin, command}, args).reply;
  }

  // Turns either outcome into one string, so success and failure compare alike: the reply as JSON,
  // or "error: " followed by the message.
  std::string json(std::string_view plugin, std::string_view command,
                   script_value args = script_object{}) {
    auto reply = run(plugin, command, std::move(args));
    return reply ? to_json(*reply) : "error: " + reply.error().message;
  }

  application_facts app{"Tervalo", "1.0.0", "rs.tervalo.desktop.decision.workbench.app", "deb"};
  testing::fake_platform_facts platform;
  event_hub events;
  // The calling web view and its window, both labelled "main"; commands that take no "label" act
  // on this caller's window.
  caller who{"main", "main", "tervalo://localhost"};
};

// listener-add hands out id 1, and emitting "app/resumed" on the fixture's hub then reaches
// exactly one listener, so the command registers into the shared hub; listener-drop with that id
// answers null.
TEST_F(command_dispatch_test, answers_application_information) {
  EXPECT_EQ(json("app", "product-name"), R"("Tervalo")");
  EXPECT_EQ(json("app", "product-version"), R"("1.0.0")");
  EXPECT_EQ(json("app", "product-id"), R"("rs.tervalo.desktop.decision.workbench.app")");
  EXPECT_EQ(json("app", "bundle-kind"), R"("deb")");
  EXPECT_EQ(json("app", "shell-version"), R"("1.0.0")");
  EXPECT_EQ(json("app", "multi-window-support"), "true");
  EXPECT_EQ(json("app", "listener-add", script_object{{"event", "resumed"}}), "1");
  EXPECT_EQ(events.emit("app/resumed", nullptr, std::nullopt).size(), 1u);
  EXPECT_EQ(json("app", "listener-drop", script_object{{"id", 1}}), "null");
}

// Every logical value is multiplied by the scale 1.5: origin 10,20 gives 15,30, client 1180x820
// gives 1770x1230, and the frame height 851 gives 1276.5, reported as 1277.
TEST_F(command_dispatch_test, answers_window_queries_in_physical_pixels) {
  EXPECT_EQ(json("window", "window-list"), R"(["main","tools"])");
  EXPECT_EQ(json("window", "scale-ratio"), "1.5");
  EXPECT_EQ(json("window", "client-origin"), R"({"x":15,"y":30})");
  EXPECT_EQ(json("window", "client-extent"), R"({"width":1770,"height":1230})");
  EXPECT_EQ(json("window", "frame-extent"), R"({"width":1773,"height":1277})");
  EXPECT_EQ(json("window", "flag-maximised"), "true");
  EXPECT_EQ(json("window", "flag-topmost"), "false");
  EXPECT_EQ(json("window", "caption-read"), R"("Tervalo")");
  EXPECT_EQ(json("window", "colour-scheme"), R"("dark")");
  // "tools" was given no dark flag, so it reads as light.
  EXPECT_EQ(json("window", "colour-scheme", script_object{{"label", "tools"}}), R"("light")");
  EXPECT_EQ(json("window", "activity-name"), "null");
  EXPECT_EQ(json("window", "caption-read", script_object{{"label", "gone"}}),
            "error: there is no window \"gone\"");
  EXPECT_EQ(json("window", "caption-read", script_object{{"label", 3}}),
            "error: argument \"label\" must be a text");
}

// "left" is listed first and comes back as the primary screen.
TEST_F(command_dispatch_test, answers_screens_and_the_pointer) {
  EXPECT_EQ(
      json("window", "display-primary"),
      R"({"name":"left","position":{"x":0,"y":0},"size":{"width":1280,"height":1024},"scale":1})");
  EXPECT_EQ(json("window", "display-all").find(R"("name":"right")") != std::string::npos, true);
  // Each point is paired with the screen expected to contain it; bounds are half-open, so
  // 1279,1023 is still "left", 3200 and x = -1 lie beyond both screens, and y 1024 at x 100 falls
  // below "left" while "right" starts at x 1280.
  const std::pair<script_value, std::string> points[] = {
      {script_object{{"x", 1279}, {"y", 1023}}, R"("left")"},
      {script_object{{"x", 1280}, {"y", 10}}, R"("right")"},
      {script_object{{"x", 3199}, {"y", 1079}}, R"("right")"},
      {script_object{{"x", 3200}, {"y", 10}}, "null"},
      {script_object{{"x", 100}, {"y", 1024}}, "null"},
      {script_object{{"x", -1}, {"y", 10}}, "null"},
  };
  for (const auto& [args, name] : points) {
    auto reply = run("window", "display-at-point", args);
    ASSERT_TRUE(reply);
    // The reply is either a screen object or null; for null, the whole reply renders as "null" and
    // matches.
    const script_value* found = reply->member("name");
    EXPECT_EQ(found ? to_json(*found) : to_json(*reply), name) << to_json(args);
  }
  EXPECT_EQ(json("window", "display-at-point", script_object{{"x", 1}}),
            "error: argument \"y\" must be a number");
  EXPECT_EQ(json("window", "pointer-position"), "error: the pointer position is not known");
  // Until the fake platform knows the pointer, the query fails; once set, the point comes back
  // unscaled.
  platform.pointer = point{3, 4};
  EXPECT_EQ(json("window", "pointer-position"), R"({"x":3,"y":4})");
}

TEST_F(command_dispatch_test, answers_web_view_queries) {
  EXPECT_EQ(json("webview", "view-list"), R"([{"label":"main","window":"main"}])");
  // With no label the caller's own web view is measured, scaled like the window: 1180x820 becomes
  // 1770x1230.
  EXPECT_EQ(json("webview", "view-size"), R"({"width":1770,"height":1230})");
  EXPECT_EQ(json("webview", "view-position", script_object{{"label", "x"}}),
            "error: there is no web view \"x\"");
}

// The toggle flips "main" from maximised to not; the unknown label fails before reaching the
// platform, so its toggle count stays at 1.
TEST_F(command_dispatch_test, toggles_maximising) {
  EXPECT_EQ(json("window", "maximise-toggle"), "null");
  EXPECT_FALSE(platform.windows["main"].maximised);
  EXPECT_EQ(json("window", "maximise-toggle", script_object{{"label", "none"}}),
            "error: there is no window \"none\"");
  EXPECT_EQ(platform.toggles, 1);
}

TEST_F(command_dispatch_test, resolves_folders_and_paths) {
  // app-config and app-log append the product id to the config and local data folders, app-log
  // adding "logs"; kinds the fake platform lacks, or the program does not install, give errors;
  // "../etc" is refused as an unknown kind rather than used as a path.
  const std::pair<std::string, std::string> folders[] = {
      {"home", R"("/home/ana")"},
      {"config", R"("/home/ana/.config")"},
      {"local-data", R"("/home/ana/.local/share")"},
      {"app-config", R"("/home/ana/.config/rs.tervalo.desktop.decision.workbench.app")"},
      {"app-log", R"("/home/ana/.local/share/rs.tervalo.desktop.decision.workbench.app/logs")"},
      {"download", "error: this system has no download folder"},
      {"app-cache", "error: this system has no cache folder"},
      {"resource", "error: the program installs no resources on this platform"},
      {"../etc", "error: unknown folder kind \"../etc\""},
  };
  for (const auto& [kind, reply] : folders) {
    EXPECT_EQ(json("path", "base-directory", script_object{{"kind", kind}}), reply) << kind;
  }
  // Builds the {"paths": [...]} argument from plain texts.
  const auto paths = [](std::initializer_list<const char*> parts) {
    script_array out;
    for (const char* p : parts) out.emplace_back(p);
    return script_object{{"paths", std::move(out)}};
  };
  // resolve starts from the working folder "/home/ana/modeli" and normalises, so "a", "../b.json"
  // ends at "/home/ana/modeli/b.json"; join only glues parts and keeps them relative.
  EXPECT_EQ(json("path", "resolve", paths({"a", "../b.json"})), R"("/home/ana/modeli/b.json")");
  EXPECT_EQ(json("path", "join", paths({"a", "b"})), R"("a/b")");
  // One non-text element makes the whole list invalid.
  EXPECT_EQ(json("path", "join", script_object{{"paths", script_array{"a", 1}}}),
            "error: argument \"paths\" must be a list of texts");
  EXPECT_EQ(json("path", "normalise", script_object{{"path", "/a/../b"}}), R"("/b")");
  EXPECT_EQ(json("path", "parent", script_object{{"path", "/a/b"}}), R"("/a")");
  EXPECT_EQ(json("path", "extension", script_object{{"path", "m.json"}}), R"("json")");
  EXPECT_EQ(json("path", "file-name", script_object{{"path", "/m.json"}, {"suffix", ".json"}}),
            R"("m")");
  EXPECT_EQ(json("path", "absolute-check", script_object{{"path", "m"}}), "false");
  EXPECT_EQ(json("path", "normalise"), "error: argument \"path\" must be a text");
}

// Subscribing from "main" yields id 1; a call from "tools" with that id fails, because listeners
// are looked up only among the calling web view's own.
TEST_F(command_dispatch_test, unsubscribing_is_limited_to_the_subscribing_web_view) {
  EXPECT_EQ(json("event", "subscribe", script_object{{"event", "e"}}), "1");
  const caller other{"tools", "tools", "tervalo://localhost"};
  const auto reply = dispatch_command({app, platform, events, other}, {"event", "unsubscribe"},
                                      script_object{{"id", 1}});
  ASSERT_FALSE(reply.reply);
  EXPECT_EQ(reply.reply.error().message, "no listener 1 in this web view");
  // Ids that are zero, fractional or text are all refused.
  for (const script_value& bad : {script_value(0), script_value(1.5), script_value("1")}) {
    EXPECT_FALSE(run("event", "unsubscribe", script_object{{"id", bad}})) << to_json(bad);
  }
}

// A list is refused as arguments, but null is treated like no arguments at all.
TEST_F(command_dispatch_test, rejects_arguments_that_are_no_object) {
  EXPECT_EQ(json("app", "product-name", script_array{}),
            "error: the arguments of a command must be an object");
  EXPECT_EQ(json("app", "product-name", nullptr), R"("Tervalo")");
}

}  // namespace
}  // namespace shell
