// Glob compilation into tokens and matching over code points.
#include "shell/glob.hpp"

#include "shell/text.hpp"

namespace shell {
namespace {

// Decodes text that to_valid_utf8 has already made well-formed.
std::u32string code_points(std::string_view raw) {
  const std::string text = to_valid_utf8(raw);
  std::u32string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The sequence length comes from the lead byte: 0xC3 gives 2 and 0xE2 gives 3.
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // Keeps only the payload bits of the lead byte. For length 2 the mask is 0xFF >> 3 = 0x1F.
    char32_t cp = length == 1 ? lead : lead & (0xFFu >> (length + 1));
    for (std::size_t k = 1; k < length; ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
    out += cp;
    i += length;
  }
  return out;
}

}  // namespace

result<glob_pattern> glob_pattern::compile(std::string_view pattern) {
  glob_pattern g;
  g.text_ = std::string(pattern);
  const std::u32string p = code_points(pattern);
  for (std::size_t i = 0; i < p.size(); ++i) {
    token t;
    if (p[i] == U'?') {
      t.what = token::kind::any_char;
    } else if (p[i] == U'*') {
      // A run of stars becomes a single token, so matches_from does not backtrack over the same
      // split points repeatedly.
      t.what = token::kind::any_run;
      while (i + 1 < p.size() && p[i + 1] == U'*') ++i;
    } else if (p[i] == U'[') {
      const std::size_t open = i;
      t.what = token::kind::char_class;
      std::size_t j = i + 1;
      // A '!' right after '[' negates the class. '^' has no special meaning here.
      if (j < p.size() && p[j] == U'!') {
        t.negated = true;
        ++j;
      }
      // A "]" right after the opening bracket belongs to the class.
      bool first = true;
      while (j < p.size() && (p[j] != U']' || first)) {
        range r{p[j], p[j]};
        // A range needs a character after '-' that is not ']'. So "[a-]" holds 'a' and '-' as
        // single characters.
        if (j + 2 < p.size() && p[j + 1] == U'-' && p[j + 2] != U']') {
          r.high = p[j + 2];
          if (r.high < r.low)
            return make_error("invalid range in glob pattern at position " + std::to_string(j));
          j += 2;
        }
        t.ranges.push_back(r);
        ++j;
        first = false;
      }
      if (j >= p.size())
        return make_error("unclosed '[' in glob pattern at position " + std::to_string(open));
      // Moves to the closing bracket; the loop's ++i then steps past it.
      i = j;
    } else {
      // Every other character, backslash included, matches only itself: patterns have no escape
      // character.
      t.literal = p[i];
    }
    g.tokens_.push_back(std::move(t));
  }
  return g;
}

bool glob_pattern::matches(std::string_view text) const {
  return matches_from(0, code_points(text), 0);
}

bool glob_pattern::matches_from(std::size_t t, const std::u32string& text, std::size_t i) const {
  for (; t < tokens_.size(); ++t) {
    const token& tok = tokens_[t];
    if (tok.what == token::kind::any_run) {
      // A trailing star matches whatever text remains.
      if (t + 1 == tokens_.size()) return true;
      // Otherwise every split point is tried, from consuming nothing up to consuming the rest, and
      // the first success wins.
      for (std::size_t k = i; k <= text.size(); ++k)
        if (matches_from(t + 1, text, k)) return true;
      return false;
    }
    if (i >= text.size()) return false;
    const char32_t c = text[i++];
    switch (tok.what) {
      case token::kind::literal:
        if (c != tok.literal) return false;
        break;
      case token::kind::any_char:
        break;
      case token::kind::char_class: {
        bool inside = false;
        for (const range& r : tok.ranges) inside = inside || (c >= r.low && c <= r.high);
        // A character is accepted when being inside the ranges differs from the negation flag:
        // inside and not negated, or outside and negated.
        if (inside == tok.negated) return false;
        break;
      }
      case token::kind::any_run:
        break;
    }
  }
  // With all tokens used up, the match holds only if the text is used up too.
  return i == text.size();
}

}  // namespace shell
