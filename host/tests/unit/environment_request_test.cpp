// The environment request as data and the user data folder.
#include "shell/environment_request.hpp"

#include <gtest/gtest.h>

#include <fstream>

namespace shell {
namespace {

namespace fs = std::filesystem;

// Fixed defaults come first. A proxy switch is appended only for an http or socks5 URL with an
// explicit port, and a trailing slash is dropped. An ftp URL, or one with no port, adds nothing.
// Configured arguments, even an empty string, replace the whole result.
TEST(BrowserArguments, DefaultsProxyAndReplacement) {
  const std::string defaults =
      "--disable-features=msWebOOUI,msPdfOOUI,msSmartScreenProtection "
      "--autoplay-policy=no-user-gesture-required";
  struct arguments_case {
    std::optional<std::string> configured;
    std::optional<std::string> proxy;
    std::string expected;
  };
  const arguments_case cases[] = {
      {{}, {}, defaults},
      {{}, "http://proxy.example:8080", defaults + " --proxy-server=http://proxy.example:8080"},
      {{}, "socks5://10.0.0.1:1080/", defaults + " --proxy-server=socks5://10.0.0.1:1080"},
      {{}, "ftp://proxy.example:21", defaults},
      {{}, "http://proxy.example", defaults},
      // Configured arguments replace everything, proxy and autoplay switch included.
      {"--lang=sr", "http://proxy.example:8080", "--lang=sr"},
      {"", {}, ""},
  };
  for (const arguments_case& c : cases) {
    window_config config;
    config.additional_browser_args = c.configured;
    config.proxy_url = c.proxy;
    EXPECT_EQ(browser_arguments(config), c.expected) << c.proxy.value_or("no proxy");
  }
}

// The territory becomes the region after a hyphen, and the encoding after the dot is dropped. The
// @latin and @cyrillic modifiers become a script subtag between language and region. C, POSIX and
// their variants give an empty tag.
TEST(LanguageTag, FromTheUsersLocaleName) {
  const std::pair<const char*, const char*> cases[] = {
      {"en_US.UTF-8", "en-US"},
      {"sr_RS@latin", "sr-Latn-RS"},
      {"sr_RS.UTF-8@latin", "sr-Latn-RS"},
      {"sr_RS@cyrillic", "sr-Cyrl-RS"},
      {"de", "de"},
      {"C", ""},
      {"C.UTF-8", ""},
      {"POSIX", ""},
      {"", ""},
  };
  for (const auto& [locale, tag] : cases)
    EXPECT_EQ(language_tag_from_locale(locale), tag) << locale;
}

// The fixed fields are checked against literals. The arguments field is compared with
// browser_arguments itself, so its defaults are not repeated here.
TEST(EnvironmentRequest, CarriesTheFixedOptionsAndTheWindowsOwn) {
  window_config config;
  config.browser_extensions_enabled = true;
  config.scroll_bar_style = scroll_bar_style::fluent_overlay;
  const environment_request request =
      make_environment_request(fs::path("/data/app"), config, "sr-Latn-RS");
  EXPECT_EQ(request.user_data_folder, fs::path("/data/app"));
  EXPECT_EQ(request.language, "sr-Latn-RS");
  EXPECT_EQ(request.target_version, "143.0.3650.58");
  EXPECT_TRUE(request.tracking_prevention);
  EXPECT_TRUE(request.autoplay_without_gesture);
  EXPECT_TRUE(request.extensions);
  EXPECT_EQ(request.scroll_bar_style, scroll_bar_style::fluent_overlay);
  EXPECT_EQ(request.browser_arguments, browser_arguments(config));
}

// Each test gets its own folder under the system temp directory, named from the run's random seed
// and the test's name. It is wiped before and after the test.
class UserDataFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("tervalo-udf-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clearing first removes anything left by an earlier run that never reached TearDown.
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }
  fs::path root_;
};

TEST_F(UserDataFolder, IsMadeWithItsParentsUnderTheApplicationDataFolder) {
  // With an empty config, the folder is the base folder joined with the application id, and any
  // missing parents are created.
  const auto folder = prepare_user_data_folder({}, "rs.example.app", root_ / "a" / "b");
  ASSERT_TRUE(folder);
  // The result holds an optional path. value() unwraps the result and the leading star unwraps the
  // optional.
  EXPECT_EQ(*folder.value(), root_ / "a" / "b" / "rs.example.app");
  EXPECT_TRUE(fs::is_directory(root_ / "a" / "b" / "rs.example.app"));
}

TEST_F(UserDataFolder, AnExistingFolderIsReusedUntouched) {
  fs::create_directories(root_ / "rs.example.app" / "profile");
  // A file inside an existing profile must survive, which shows the folder is neither cleared nor
  // remade.
  std::ofstream(root_ / "rs.example.app" / "profile" / "cookies") << "kept";
  const auto folder = prepare_user_data_folder({}, "rs.example.app", root_);
  ASSERT_TRUE(folder);
  std::ifstream kept(root_ / "rs.example.app" / "profile" / "cookies");
  std::string text;
  kept >> text;
  EXPECT_EQ(text, "kept");
}

TEST_F(UserDataFolder, TheConfiguredFolderWinsAndNoBaseMeansNoFolder) {
  window_config config;
  config.data_directory = (root_ / "own").string();
  // A configured data directory is used as given, and the base folder passed in is never created.
  const auto own = prepare_user_data_folder(config, "rs.example.app", root_ / "unused");
  ASSERT_TRUE(own);
  EXPECT_EQ(*own.value(), root_ / "own");
  EXPECT_FALSE(fs::exists(root_ / "unused"));

  // With no base and no configured folder, the call still succeeds but holds no folder.
  const auto none = prepare_user_data_folder({}, "rs.example.app", std::nullopt);
  ASSERT_TRUE(none);
  EXPECT_FALSE(none.value().has_value());
}

TEST_F(UserDataFolder, AFolderThatCannotBeMadeGivesTheSystemsError) {
  std::ofstream(root_ / "file") << "in the way";
  // The base path runs through a regular file, so creating it fails. The error message equals the
  // system's text for "not a directory".
  const auto folder = prepare_user_data_folder({}, "rs.example.app", root_ / "file" / "share");
  ASSERT_FALSE(folder);
  EXPECT_EQ(folder.error().message, std::make_error_code(std::errc::not_a_directory).message());
}

}  // namespace
}  // namespace shell
