// Window labels and icons checked before a window is made, and the attributes taken from its
// record.
#include "shell/window_checks.hpp"

#include <gtest/gtest.h>

#include <array>

#include "shell/window_attributes.hpp"

namespace shell {
namespace {

TEST(WindowLabel, AllowedCharactersAndLabelsInUse) {
  window_set windows;
  // Registers "main" under id 1, so check_label must refuse a label that is already in use.
  windows.insert(1, "main");
  // Letters, digits, '-', '/', ':' and '_' are accepted, and so is the empty label; spaces, dots
  // and non-ASCII letters are refused.
  const std::pair<const char*, bool> cases[] = {
      {"second", true}, {"a-b/c:d_e9", true},  {"Z", true},        {"", true},
      {"main", false},  {"with space", false}, {"dot.ted", false}, {"čćž", false},
  };
  for (const auto& [label, allowed] : cases) {
    const auto checked = check_label(label, windows);
    EXPECT_EQ(checked.has_value(), allowed) << label;
    if (!checked) {
      // Every rejection message has to quote the label it refused.
      EXPECT_NE(checked.error().message.find(label), std::string::npos) << label;
    }
  }
  // Once id 1 is removed, "main" is free again, which shows the in-use check follows the set's
  // current contents.
  windows.remove(1);
  EXPECT_TRUE(check_label("main", windows));
}

TEST(WindowIcon, WholePixelsOfTheStatedSize) {
  // A 16x16 RGBA icon takes 16*16*4 = 1024 bytes; setting pixels[0] to 0x53 shows the bytes are
  // kept in order.
  std::array<std::uint8_t, 16 * 16 * 4> pixels{};
  pixels[0] = 0x53;
  const auto good = check_icon({pixels, 16, 16});
  ASSERT_TRUE(good);
  EXPECT_EQ(good->rgba.size(), 1024u);
  EXPECT_EQ(good->rgba[0], 0x53);
  // The byte count must equal width*height*4 exactly: 1023 bytes is one short, 16x15 expects 960
  // and 32x32 expects 4096, so all three are refused.
  EXPECT_FALSE(check_icon({std::span(pixels).first(1023), 16, 16}));
  EXPECT_FALSE(check_icon({pixels, 16, 15}));
  EXPECT_FALSE(check_icon({pixels, 32, 32}));
}

TEST(WebViewAddress, TheDefaultDocumentIsTheOriginsRoot) {
  // App paths resolve under the origin with a leading slash dropped, "index.html" and the empty
  // path both map to the origin's root, and external URLs pass through unchanged.
  const std::pair<page_address, const char*> cases[] = {
      {{page_address::kind::app_path, "index.html"}, "tervalo://orvane.localhost/"},
      {{page_address::kind::app_path, "/index.html"}, "tervalo://orvane.localhost/"},
      {{page_address::kind::app_path, "views/print.html"},
       "tervalo://orvane.localhost/views/print.html"},
      {{page_address::kind::app_path, ""}, "tervalo://orvane.localhost/"},
      {{page_address::kind::external_url, "https://example.org/"}, "https://example.org/"},
  };
  for (const auto& [url, expected] : cases)
    EXPECT_EQ(web_view_address(url, "tervalo://orvane.localhost"), expected) << url.value;
}

TEST(WindowAttributes, FollowTheRecord) {
  window_config c;
  c.title = "Tervalo";
  c.width = 1180;
  c.height = 820;
  c.min_width = 900;
  c.min_height = 650;
  c.minimizable = false;
  c.devtools = std::nullopt;
  c.zoom_hotkeys_enabled = false;
  c.drag_drop_enabled = true;
  // max_width is never set, so it stays empty, and maximizable is true even though the record sets
  // no such field.
  const window_attributes w = window_attributes_from(c);
  EXPECT_EQ(w.title, "Tervalo");
  EXPECT_EQ(w.width, 1180);
  EXPECT_EQ(w.min_height, 650);
  EXPECT_FALSE(w.max_width);
  EXPECT_FALSE(w.minimizable);
  EXPECT_TRUE(w.maximizable);

  // With devtools left as nullopt the tools are off, and drag_drop_enabled being true turns
  // external_drops off, the opposite of the field.
  const web_view_attributes v = web_view_attributes_from(c, "tervalo://orvane.localhost");
  EXPECT_FALSE(v.devtools) << "developer tools are off unless the record turns them on";
  EXPECT_FALSE(v.external_drops) << "the shell's drop handling keeps files from the page";
  EXPECT_FALSE(v.zoom_hotkeys);
  EXPECT_TRUE(v.script_enabled);

  // Changing all three fields flips all three attributes, which shows each attribute follows its
  // own field.
  c.drag_drop_enabled = false;
  c.devtools = true;
  c.javascript_disabled = true;
  const web_view_attributes other = web_view_attributes_from(c, "tervalo://orvane.localhost");
  EXPECT_TRUE(other.external_drops);
  EXPECT_TRUE(other.devtools);
  EXPECT_FALSE(other.script_enabled);
}

}  // namespace
}  // namespace shell
