// The assembly of the application and the creation of its windows on the ready event, against a
// scripted platform.
#include "shell/application.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <fstream>

#include "fake_platform.hpp"
#include "fake_platform_facts.hpp"
#include "shell/fatal.hpp"
#include "small_permissions.hpp"

namespace shell {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using fake = testing::fake_platform;

// The fake platform's app data folder gets a subfolder of this name, which the web view uses as
// its user data folder.
constexpr std::string_view identifier = "rs.example.tervalo.test";
// Only the first pixel is set and the remaining bytes are zero; 1024 bytes is 16 by 16 RGBA.
const std::array<std::uint8_t, 1024> icon_pixels{0x53, 0x4a, 0xb7, 0xff};

// An asset source in which every load misses and no path has policy hashes.
class no_assets final : public asset_source {
 public:
  std::optional<bytes> load(std::string_view) const override { return std::nullopt; }
  policy_hash_sequence policy_hashes(std::string_view) const override { return {}; }
};

window_config main_window(std::string label = "main") {
  window_config w;
  w.label = std::move(label);
  w.url = {page_address::kind::app_path, "index.html"};
  w.title = "Tervalo";
  w.width = 1180;
  w.height = 820;
  w.min_width = 900;
  w.min_height = 650;
  return w;
}

// Builds a minimal context: the script interface is on, the source has no assets, and there is one
// global script whose text the web view tests look for.
app_context context_with(std::vector<window_config> windows) {
  app_context c;
  c.config.identity.identifier = std::string(identifier);
  c.config.app.windows = std::move(windows);
  c.config.app.global_script_interface = true;
  c.assets = std::make_unique<no_assets>();
  c.default_window_icon = {icon_pixels, 16, 16};
  c.global_scripts = {"window.__shell = {};"};
  return c;
}

// A service that logs each registration and initialisation by name and fails registration on
// request with the message "<name> refused".
class recording_service final : public builtin_service {
 public:
  recording_service(std::vector<std::string>& log, std::string name, bool fails_registration)
      : log_(log), name_(std::move(name)), fails_(fails_registration) {}
  result<void> register_service() override {
    log_.push_back("register " + name_);
    if (fails_) return make_error(name_ + " refused");
    return {};
  }
  result<void> initialise() override {
    log_.push_back("initialise " + name_);
    return {};
  }

 private:
  // Held by reference, so the log vector must outlive the service.
  std::vector<std::string>& log_;
  std::string name_;
  bool fails_;
};

class Application : public ::testing::Test {
 protected:
  void SetUp() override {
    set_thread_report_name("main");
    // The folder is named after the current test so that tests do not share data, and it is
    // removed first to clear anything left by an earlier run.
    data_ = fs::temp_directory_path() /
            ("tervalo-app-" +
             std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(data_);
    platform_.app_data = data_;
    // By default the fake loop delivers one message and then quits.
    platform_.script = {fake::message(), fake::quit()};
  }
  void TearDown() override { fs::remove_all(data_); }

  // Fails the current test if assembly errors, and then returns nullptr.
  std::unique_ptr<built_application> assembled(app_context context, app_builder builder = {}) {
    auto built = assemble(std::move(builder), std::move(context), platform_, "tervalo",
                          {"tervalo", "--flag"}, "/opt/tervalo");
    EXPECT_TRUE(built) << (built ? "" : built.error().message);
    return built ? std::move(built).value() : nullptr;
  }

  // Runs the loop to its end; returns how it ended and what went to standard error.
  std::pair<loop_end, std::string> run(built_application& app) {
    // The runtime is taken out of the application before running its loop, and the loop is then
    // given the application.
    windowing_runtime runtime = app.take_runtime();
    ::testing::internal::CaptureStderr();
    loop_end end = runtime.loop->run(app);
    return {std::move(end), ::testing::internal::GetCapturedStderr()};
  }

  fs::path data_;
  fake platform_;
};

TEST_F(Application, ReadyMakesTheWindowThenItsWebView) {
  auto app = assembled(context_with({main_window()}));
  ASSERT_TRUE(app);
  const auto [end, errors] = run(*app);
  EXPECT_EQ(end.status, 0);
  EXPECT_EQ(errors, "");
  // Assembly checks the runtime first; the window, and then its web view, are made only once the
  // loop runs.
  EXPECT_THAT(platform_.calls, ElementsAre("check runtime", "request batch end", "window Tervalo",
                                           "web view 1", "dispatch", "dispatch", "hide 1"));
  ASSERT_EQ(platform_.windows.size(), 1u);
  EXPECT_EQ(platform_.windows[0].min_width, 900);
  ASSERT_EQ(platform_.web_views.size(), 1u);
  const web_view_setup& setup = platform_.web_views[0];
  // Pages load from the private orvane.localhost origin under the program's own scheme.
  EXPECT_EQ(setup.attributes.url, "tervalo://orvane.localhost/");
  EXPECT_EQ(setup.scheme, "tervalo");
  EXPECT_NE(setup.requests, nullptr);
  EXPECT_THAT(setup.scripts, ElementsAre("window.__shell = {};"));
  EXPECT_EQ(setup.environment.user_data_folder, data_ / identifier);
  EXPECT_EQ(setup.environment.language, "sr-RS");
  EXPECT_TRUE(fs::is_directory(data_ / identifier));
  EXPECT_THAT(app->arguments(), ElementsAre("tervalo", "--flag"));
}

TEST_F(Application, RecordsNotToCreateAreSkipped) {
  window_config skipped = main_window();
  skipped.create = false;
  auto app = assembled(context_with({skipped}));
  ASSERT_TRUE(app);
  const auto [end, errors] = run(*app);
  EXPECT_FALSE(end.failure);
  EXPECT_TRUE(platform_.windows.empty());
  // A skipped window also means no user data folder is made.
  EXPECT_FALSE(fs::exists(data_ / identifier));
}

TEST_F(Application, ScriptsBeforeThePageFollowTheSecuritySettings) {
  app_context context = context_with({main_window()});
  context.config.app.security.freeze_prototype = true;
  context.config.app.global_script_interface = false;
  auto app = assembled(std::move(context));
  ASSERT_TRUE(app);
  run(*app);
  ASSERT_EQ(platform_.web_views.size(), 1u);
  // With the script interface off, the global script is left out and only the prototype-freezing
  // script is injected.
  EXPECT_THAT(platform_.web_views[0].scripts, ElementsAre(freeze_prototype_script));
}

// The web view's calls reach a channel that knows the window, the private origin the page is
// served from, and the context's permission set; without the script interface there is none.
TEST_F(Application, WebViewJoinsTheChannelOfThePermissionSet) {
  app_context context = context_with({main_window()});
  context.permissions = testing::small_permission_set();
  auto app = assembled(std::move(context));
  ASSERT_TRUE(app);
  run(*app);
  ASSERT_EQ(platform_.web_views.size(), 1u);
  const web_view_setup& setup = platform_.web_views[0];
  EXPECT_EQ(setup.label, "main");
  ASSERT_NE(setup.channel, nullptr);
  testing::fake_platform_facts facts;
  const auto call = [&](std::string origin, std::string command) {
    return setup.channel
        ->handle("main", "main", script_object{{"origin", origin}, {"cmd", command}}, facts)
        .json;
  };
  // The value is empty because context_with sets no product name.
  EXPECT_EQ(call("tervalo://orvane.localhost", "app/product-name"),
            R"({"ok":true,"value":""})");
  // The same command from an origin other than orvane.localhost is refused.
  EXPECT_THAT(call("tervalo://localhost", "app/product-name"), HasSubstr("refused"));
  EXPECT_THAT(call("tervalo://orvane.localhost", "app/product-id"),
              HasSubstr("not in the permission set"));

  // Clears the first run's record and script, then assembles again on the same fake with the
  // script interface off.
  platform_.web_views.clear();
  platform_.script = {fake::message(), fake::quit()};
  app_context without = context_with({main_window()});
  without.config.app.global_script_interface = false;
  auto plain = assembled(std::move(without));
  ASSERT_TRUE(plain);
  run(*plain);
  ASSERT_EQ(platform_.web_views.size(), 1u);
  EXPECT_EQ(platform_.web_views[0].channel, nullptr);
}

// Each case sets up its own fake platform and failure, then checks the exit status, the message
// and the platform calls made after the runtime check.
TEST_F(Application, SetupFailuresAreReportedOnceAndHeld) {
  struct failure_case {
    const char* what;
    std::function<void(fake&, const fs::path&)> arrange;
    const char* message;
    std::vector<std::string> calls_after_loop_start;
  };
  const failure_case cases[] = {
      {"folder cannot be made",
       [](fake& p, const fs::path& data) {
         fs::create_directories(data);
         std::ofstream(data / "file") << "in the way";
         p.app_data = data / "file";
       },
       "Failed to setup app: Not a directory",
       {"request batch end", "dispatch"}},
      {"runtime missing",
       [](fake& p, const fs::path&) { p.runtime_installed = false; },
       "Failed to setup app: Could not find the webview runtime, make sure it is installed",
       {"request batch end", "window Tervalo", "dialog Error", "dispatch"}},
      {"window fails",
       [](fake& p, const fs::path&) { p.fail_window = "failed to create window"; },
       "Failed to setup app: failed to create window",
       {"request batch end", "window Tervalo", "dispatch"}},
      {"web view fails",
       [](fake& p, const fs::path&) { p.fail_web_view = "no context"; },
       "Failed to setup app: no context",
       {"request batch end", "window Tervalo", "web view 1", "dispatch"}},
  };
  for (const failure_case& c : cases) {
    fake platform;
    platform.app_data = data_;
    // The script closes window 1 and then delivers one message; it never quits, so each loop ends
    // through the setup failure.
    platform.script = {fake::close(1), fake::message()};
    c.arrange(platform, data_);
    auto built = assemble({}, context_with({main_window()}), platform, "tervalo", {}, "/");
    ASSERT_TRUE(built) << c.what;
    windowing_runtime runtime = built.value()->take_runtime();
    ::testing::internal::CaptureStderr();
    const loop_end end = runtime.loop->run(*built.value());
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(end.status, 101) << c.what;
    ASSERT_TRUE(end.failure) << c.what;
    EXPECT_EQ(end.failure->message, c.message) << c.what;
    // The report names thread "main", the name set in SetUp.
    EXPECT_THAT(errors, HasSubstr("thread 'main' failed at shell/core/application.cpp:")) << c.what;
    EXPECT_THAT(errors, HasSubstr(std::string(c.message) + "\n")) << c.what;
    // Searching for a second "failed at" past the first must find nothing, so only one report was
    // written.
    EXPECT_EQ(errors.find("failed at", errors.find("failed at") + 1), std::string::npos)
        << "one report only: " << c.what;
    // The first call is the runtime check made during assembly and is left out of the comparison.
    std::vector<std::string> after(platform.calls.begin() + 1, platform.calls.end());
    EXPECT_EQ(after, c.calls_after_loop_start) << c.what;
    // Clears the data folder between cases, because the first case leaves a file in it.
    fs::remove_all(data_);
  }
}

TEST_F(Application, ARefusedLabelStopsTheWalkAndKeepsWhatWasMade) {
  // The second window repeats the label "main".
  auto app = assembled(context_with({main_window(), main_window(), main_window("third")}));
  ASSERT_TRUE(app);
  // Without a quit the loop can end only through the failure.
  platform_.script = {fake::message()};
  const auto [end, errors] = run(*app);
  ASSERT_TRUE(end.failure);
  // The refusal message quotes the repeated label; the first window and its web view stay, and the
  // third window is never made.
  EXPECT_THAT(end.failure->message, HasSubstr("\"main\""));
  EXPECT_EQ(platform_.windows.size(), 1u);
  EXPECT_EQ(platform_.web_views.size(), 1u);
}

TEST_F(Application, AFailedServiceEndsTheAssemblyAtOnce) {
  std::vector<std::string> log;
  app_builder builder;
  builder.services.push_back(std::make_unique<recording_service>(log, "first", false));
  builder.services.push_back(std::make_unique<recording_service>(log, "second", true));
  builder.services.push_back(std::make_unique<recording_service>(log, "third", false));
  auto built =
      assemble(std::move(builder), context_with({main_window()}), platform_, "tervalo", {}, "/");
  ASSERT_FALSE(built);
  EXPECT_EQ(built.error().message, "second refused");
  // Registration stops at the first failure: the third service is never registered, and no service
  // is initialised, not even the first.
  EXPECT_THAT(log, ElementsAre("register first", "register second"));
  EXPECT_TRUE(platform_.windows.empty());

  std::vector<std::string> fine;
  app_builder working;
  working.services.push_back(std::make_unique<recording_service>(fine, "only", false));
  EXPECT_TRUE(assembled(context_with({}), std::move(working)));
  // Each service is initialised only after it has been registered.
  EXPECT_THAT(fine, ElementsAre("register only", "initialise only"));
}

TEST_F(Application, AFixedRuntimeIsLookedForBesideTheProgram) {
  app_context context = context_with({});
  context.config.bundle.windows.web_view_install.kind = web_view_install_kind::fixed_runtime;
  context.config.bundle.windows.web_view_install.fixed_runtime_path = "webkit";
  ASSERT_TRUE(assembled(std::move(context)));
  // The fixed runtime's relative path is joined to the program folder given to assemble, here
  // "/opt/tervalo".
  EXPECT_THAT(platform_.calls, ElementsAre("check runtime in /opt/tervalo/webkit"));
}

TEST_F(Application, TheLoopIsMadeOnlyOnTheMainThread) {
  platform_.main_thread = false;
  ::testing::internal::CaptureStderr();
  // On any thread but the main one, create_event_loop reports the failure and throws before it
  // calls the platform.
  EXPECT_THROW(create_event_loop(platform_, std::nullopt), fatal_failure);
  EXPECT_THAT(::testing::internal::GetCapturedStderr(),
              HasSubstr("the event loop can only be created on the main thread"));
  EXPECT_TRUE(platform_.calls.empty()) << "no runtime test without a loop";
}

}  // namespace
}  // namespace shell
