// UTF-8 repair and percent-decoding on the request path.
#include "shell/text.hpp"

#include <gtest/gtest.h>

namespace {

// This is the replacement sequence that to_valid_utf8 writes in place of each ill-formed subpart,
// as the expected outputs below use it.
constexpr const char* fffd = "\xEF\xBF\xBD";

TEST(text, valid_utf8_passes_unchanged) {
  // Each input must pass is_valid_utf8 and also come back unchanged from to_valid_utf8, so the two
  // functions have to agree on what counts as valid.
  for (const char* s : {"", "index.html", "\xC5\xA1\xC4\x91\xC4\x8D\xC4\x87\xC5\xBE",
                        "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\xEF\xBF\xBF", "\xF4\x8F\xBF\xBF"}) {
    EXPECT_TRUE(shell::is_valid_utf8(s)) << s;
    EXPECT_EQ(shell::to_valid_utf8(s), s);
  }
}

// A lead byte that can never start a valid sequence stands alone, so each byte after it is
// replaced on its own, giving three replacements for three bytes. A valid prefix that is cut short
// collapses into one replacement.
TEST(text, each_maximal_ill_formed_subpart_becomes_one_replacement) {
  const std::string r = fffd;
  const std::pair<std::string, std::string> cases[] = {
      {"\xFF", r},
      {"a\x80"
       "b",
       "a" + r + "b"},
      {"\xC0\xAF", r + r},                  // overlong lead bytes are never valid
      {"\xE0\x80\x80", r + r + r},          // overlong three-byte form
      {"\xED\xA0\x80", r + r + r},          // surrogate
      {"\xF4\x90\x80\x80", r + r + r + r},  // above U+10FFFF
      {"\xE2\x82", r},                      // cut short at the end
      {"\xE2\x82"
       "a",
       r + "a"},  // cut short before ASCII
      {"\xF0\x9F\x98", r},
      {"\xF0\x9F\x98\xE2\x82\xAC", r + "\xE2\x82\xAC"},
      {"\xC3", r},
  };
  for (const auto& [in, out] : cases) {
    EXPECT_FALSE(shell::is_valid_utf8(in)) << in;
    EXPECT_EQ(shell::to_valid_utf8(in), out);
  }
}

// A percent sign without two hex digits after it is kept as is, and scanning resumes at the next
// byte, so "%%41" keeps the first % and gives "%A".
TEST(text, percent_decoding) {
  const std::pair<const char*, const char*> cases[] = {
      {"%69ndex", "index"}, {"%2f%2F", "//"}, {"%", "%"},       {"%4", "%4"},
      {"%zz", "%zz"},       {"%%41", "%A"},   {"a%20b", "a b"}, {"%C3%A9", "\xC3\xA9"},
      {"100%", "100%"},     {"%4g", "%4g"},   {"", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(shell::percent_decode(in), out) << in;
  // This is checked on its own because a C string cannot hold an embedded null; the result must be
  // a one-byte string, not an empty one.
  EXPECT_EQ(shell::percent_decode("%00"), std::string(1, '\0'));
}

}  // namespace
