// The application context as the host receives it, and the builder's failure path.
#include "app_context.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "embedded_assets.hpp"
#include "shell/context_thread.hpp"
#include "shell/fatal.hpp"
#include "shell/global_script.hpp"
#include "test_files.hpp"

namespace {

// Built on first use and shared by the tests below, so they read the same context rather than
// building one each.
const shell::app_context& context() {
  static const shell::app_context built =
      tervalo::build_app_context(tervalo::embedded_asset_table());
  return built;
}

TEST(app_context, identity_and_package_information) {
  const auto& c = context();
  EXPECT_EQ(c.config.identity.product_name, "Tervalo");
  EXPECT_EQ(c.package.name, "Tervalo");
  // The two names are equal in value, but their data pointers must differ, so each is held in its
  // own storage.
  EXPECT_NE(c.config.identity.product_name.data(), c.package.name.data()) << "two separate texts";
  EXPECT_EQ(c.config.identity.version, "1.0.0");
  EXPECT_EQ(c.package.version, (shell::semver{1, 0, 0, {}, {}}));
  EXPECT_EQ(c.package.description, "Tervalo sa nezavisnim skalama");
  EXPECT_EQ(c.package.package_name, "tervalo");

  const std::string& id = c.config.identity.identifier;
  // The identifier must be 41 characters, contain at least two dots, and use only lowercase
  // letters, digits, dots and hyphens.
  EXPECT_EQ(id.size(), 41u);
  EXPECT_GE(std::count(id.begin(), id.end(), '.'), 2) << "reverse-domain identifier: " << id;
  EXPECT_TRUE(std::all_of(id.begin(), id.end(), [](char ch) {
    return (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '.' || ch == '-';
  })) << id;
}

TEST(app_context, one_main_window_with_its_settings) {
  const auto& windows = context().config.app.windows;
  ASSERT_EQ(windows.size(), 1u);
  const shell::window_config& w = windows[0];
  EXPECT_EQ(w.label, "main");
  EXPECT_EQ(w.url.form, shell::page_address::kind::app_path);
  EXPECT_EQ(w.url.value, "index.html");
  EXPECT_EQ(w.title, "Tervalo");
  EXPECT_EQ(w.width, 1180);
  EXPECT_EQ(w.height, 820);
  EXPECT_EQ(w.min_width, 900);
  EXPECT_EQ(w.min_height, 650);
  // Optional limits, position and overflow handling are all absent.
  EXPECT_FALSE(w.max_width || w.max_height || w.x || w.y || w.prevent_overflow);
  EXPECT_TRUE(w.create && w.resizable && w.maximizable && w.minimizable && w.closable);
  EXPECT_TRUE(w.focus && w.focusable && w.visible && w.decorations && w.shadow);
  EXPECT_FALSE(w.center || w.fullscreen || w.maximized || w.transparent || w.always_on_top ||
               w.always_on_bottom || w.skip_taskbar || w.content_protected);
  EXPECT_FALSE(w.theme || w.window_classname || w.parent || w.user_agent || w.devtools ||
               w.background_color || w.background_throttling);
  EXPECT_FALSE(w.use_https_scheme || w.incognito || w.zoom_hotkeys_enabled ||
               w.javascript_disabled || w.browser_extensions_enabled);
  EXPECT_TRUE(w.general_autofill_enabled && w.drag_drop_enabled);
  EXPECT_FALSE(w.data_directory || w.additional_browser_args || w.proxy_url);
  EXPECT_EQ(w.scroll_bar_style, shell::scroll_bar_style::standard);
  EXPECT_EQ(w.title_bar_style, shell::title_bar_style::visible);
}

TEST(app_context, security_build_and_bundle_settings) {
  const auto& config = context().config;
  const auto& s = config.app.security;
  EXPECT_FALSE(s.content_security_policy || s.dev_content_security_policy || s.headers);
  EXPECT_FALSE(s.freeze_prototype || s.asset_protocol.enabled || s.policy_left_unmodified);
  EXPECT_EQ(s.pattern, shell::script_pattern::brownfield);
  EXPECT_TRUE(s.capabilities.empty());
  EXPECT_TRUE(config.app.global_script_interface);

  EXPECT_EQ(config.build.frontend_directory, "../src");
  EXPECT_FALSE(config.build.development_url);

  EXPECT_TRUE(config.bundle.active);
  // Icon paths keep their listed order: the .ico first, then the .png.
  EXPECT_EQ(config.bundle.icon, (std::vector<std::string>{"icons/icon.ico", "icons/icon.png"}));
  EXPECT_TRUE(config.bundle.targets.empty()) << "every package kind";
  EXPECT_EQ(config.bundle.windows.web_view_install.kind,
            shell::web_view_install_kind::download_bootstrapper);
  EXPECT_TRUE(config.bundle.windows.web_view_install.silent);
  EXPECT_FALSE(config.bundle.windows.web_view_install.fixed_runtime_path);
  EXPECT_TRUE(config.bundle.windows.allow_downgrades);
  EXPECT_TRUE(config.plugins.empty());
}

TEST(app_context, one_global_script_from_the_shell_bundle) {
  const auto& scripts = context().global_scripts;
  ASSERT_EQ(scripts.size(), 1u);
  const auto file = test_files::read_bytes(TERVALO_GLOBAL_SCRIPT_FILE);
  EXPECT_EQ(scripts[0], std::string(file.begin(), file.end()));
  // Equal data pointers show that the context's script points at the shell's own text.
  EXPECT_EQ(scripts[0].data(), shell::global_script().data()) << "referenced, not copied";
}

TEST(app_context, asset_source_serves_the_table_it_was_given) {
  const auto table = tervalo::embedded_asset_table();
  const auto c = tervalo::build_app_context(table);
  ASSERT_NE(c.assets, nullptr);
  EXPECT_EQ(c.assets->load("/index.html"), test_files::page_bytes());
  EXPECT_FALSE(c.assets->load("/missing.html").has_value());
  // The cast fails unless the context's source is an embedded_asset_source, and the entries
  // pointer shows the table was not copied.
  const auto* embedded = dynamic_cast<const shell::embedded_asset_source*>(c.assets.get());
  ASSERT_NE(embedded, nullptr);
  EXPECT_EQ(embedded->table().asset_map.entries.data(), table.asset_map.entries.data())
      << "the page bytes stay where the table points";
}

TEST(app_context, no_application_icon_and_the_decoded_16_pixel_window_icon) {
  const auto& c = context();
  EXPECT_FALSE(c.app_icon.has_value());
  // 16 by 16 pixels at 4 RGBA bytes each makes 1024 bytes.
  const shell::icon_image& icon = c.default_window_icon;
  ASSERT_EQ(icon.width, 16u);
  ASSERT_EQ(icon.height, 16u);
  ASSERT_EQ(icon.rgba.size(), 1024u);
  EXPECT_EQ(icon.rgba[0], 0x53);
  EXPECT_EQ(icon.rgba[1], 0x4A);
  EXPECT_EQ(icon.rgba[2], 0xB7);
  EXPECT_EQ(icon.rgba[3], 0xFF);
  // Starting at byte 3 and stepping by 4 visits each pixel's alpha byte, which must be at least
  // 248.
  for (std::size_t i = 3; i < icon.rgba.size(); i += 4)
    EXPECT_GE(icon.rgba[i], 248) << "pixel " << i / 4;

  // An independent decoder of the committed icon file must give the same bytes.
  const std::string command =
      std::string(IMAGEMAGICK_CONVERT) + " '" + TERVALO_ICONS_DIR + "/icon.ico[0]' -depth 8 rgba:-";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  // The buffer holds 2048 bytes, twice the icon size, so any extra output from the decoder shows
  // up as a size mismatch instead of being cut off.
  std::vector<std::uint8_t> decoded(2048);
  decoded.resize(fread(decoded.data(), 1, decoded.size(), pipe));
  ASSERT_EQ(pclose(pipe), 0) << command;
  EXPECT_EQ(decoded, std::vector<std::uint8_t>(icon.rgba.begin(), icon.rgba.end()));
}

TEST(app_context, failed_version_parse_reports_the_parser_message_and_unwinds) {
  // The name set here is the one the fatal report must show.
  shell::set_thread_report_name("context test");
  testing::internal::CaptureStderr();
  // The detail overload takes the version text separately; "1.0" has no patch number, so building
  // throws fatal_failure after printing its report.
  EXPECT_THROW(tervalo::detail::build_app_context(tervalo::embedded_asset_table(), {"1.0"}),
               shell::fatal_failure);
  const std::string report = testing::internal::GetCapturedStderr();
  EXPECT_THAT(report, testing::MatchesRegex("thread 'context test' failed at "
                                            "src/app_context\\.cpp:[0-9]+:[0-9]+:\n"
                                            "version '1\\.0' needs MAJOR\\.MINOR\\.PATCH\n"));
}

// A builder passed to build_context_on_thread; the version "1.0.0-01" fails because its
// pre-release number has a leading zero.
shell::app_context build_with_bad_version(shell::asset_table table) {
  return tervalo::detail::build_app_context(table, {"1.0.0-01"});
}

TEST(app_context_death, failed_build_on_the_thread_ends_the_process_after_both_reports) {
  // The threadsafe style runs the death test in a freshly started process, because
  // build_context_on_thread starts a thread of its own.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The process must exit with code 101 after printing two messages: the report from the named
  // creator thread, then the line saying the generated context failed.
  EXPECT_EXIT(
      shell::build_context_on_thread(tervalo::embedded_asset_table(), build_with_bad_version),
      testing::ExitedWithCode(101),
      testing::MatchesRegex("thread 'orvane-generated-context-creator' failed at "
                            "src/app_context\\.cpp:[0-9]+:[0-9]+:\n"
                            "numeric identifier '01' in pre-release has a leading zero\n"
                            "Orvane's generated context failed during its creation\\.\n"));
}

}  // namespace
