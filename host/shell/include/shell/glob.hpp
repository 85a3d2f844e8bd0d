// Glob patterns over labels: "*" any run of characters, "?" one character, "[a-z]" and "[!...]"
// character classes ("[*]" matches a literal "*").
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "shell/result.hpp"

namespace shell {

class glob_pattern {
 public:
  // Fails on an unclosed or empty class and on a reversed range, naming the position.
  static result<glob_pattern> compile(std::string_view pattern);

  bool matches(std::string_view text) const;
  const std::string& text() const noexcept { return text_; }

 private:
  struct range {
    char32_t low, high;
  };
  struct token {
    enum class kind { literal, any_char, any_run, char_class };
    kind what = kind::literal;
    char32_t literal = 0;
    bool negated = false;
    std::vector<range> ranges;
  };

  bool matches_from(std::size_t t, const std::u32string& text, std::size_t i) const;

  std::string text_;
  std::vector<token> tokens_;
};

}  // namespace shell
