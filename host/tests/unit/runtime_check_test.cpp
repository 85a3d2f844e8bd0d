// The runtime's install folder, the runtime-missing dialog's text and the gate before a web view.
#include "shell/runtime_check.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fake_platform.hpp"

namespace shell {
namespace {

using ::testing::ElementsAre;

// A folder comes back only for the fixed_runtime kind with a path set, joined under the base. For
// example, "runtime" under "/opt/tervalo" gives "/opt/tervalo/runtime".
TEST(RuntimeFolder, OnlyAFixedRuntimeNamesOne) {
  // A default-constructed mode is not fixed_runtime, so no folder is named.
  web_view_install_mode mode;
  EXPECT_FALSE(runtime_folder(mode, "/opt/tervalo"));
  mode.kind = web_view_install_kind::fixed_runtime;
  EXPECT_FALSE(runtime_folder(mode, "/opt/tervalo")) << "a fixed runtime without a folder";
  mode.fixed_runtime_path = "runtime";
  EXPECT_EQ(runtime_folder(mode, "/opt/tervalo"), std::filesystem::path("/opt/tervalo/runtime"));
  mode.kind = web_view_install_kind::offline_installer;
  EXPECT_FALSE(runtime_folder(mode, "/opt/tervalo"));
}

TEST(RuntimeMissingDialog, ThreeParagraphsWithTheDownloadLink) {
  const runtime_missing_text text = runtime_missing_dialog_text();
  EXPECT_EQ(text.title, "Error");
  // The three parts are joined with no separator, so the paragraph breaks must sit inside the
  // parts.
  const std::string message = text.before_link + text.link + text.after_link;
  EXPECT_EQ(message,
            "Could not find the WebKitGTK 4.1 runtime.\n\n"
            "Make sure it is installed or download it from "
            "https://packages.debian.org/stable/libwebkit2gtk-4.1-0\n\n"
            "You may have it installed on another user account, but it is not available for this "
            "one.\n");
}

TEST(RuntimeGate, TheDialogComesOnlyWhenTheRuntimeIsMissing) {
  // With the runtime present, the gate succeeds without any platform call. When it is missing, one
  // "Error" dialog is shown, and the returned error carries its own shorter message rather than
  // the dialog text.
  testing::fake_platform present;
  EXPECT_TRUE(runtime_gate(true, present));
  EXPECT_TRUE(present.calls.empty());

  testing::fake_platform missing;
  const auto gate = runtime_gate(false, missing);
  ASSERT_FALSE(gate);
  EXPECT_EQ(gate.error().message, "Could not find the webview runtime, make sure it is installed");
  EXPECT_THAT(missing.calls, ElementsAre("dialog Error"));
}

}  // namespace
}  // namespace shell
