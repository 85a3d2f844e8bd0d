// Semantic Versioning 2.0.0: MAJOR.MINOR.PATCH[-pre.release][+build.metadata].
#include "shell/semver.hpp"

#include <limits>

namespace shell {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool is_identifier_char(char c) {
  return is_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
}

std::string quoted(std::string_view s) {
  std::string q;
  q.reserve(s.size() + 2);
  q += '\'';
  q += s;
  q += '\'';
  return q;
}

// Digits are accumulated with an overflow test before each step, so the result never passes
// 2^64-1. "18446744073709551615" parses, while "18446744073709551616" is refused as too large.
result<std::uint64_t> parse_number(std::string_view part, std::string_view what) {
  if (part.empty()) return make_error("empty " + std::string(what) + " version number");
  std::uint64_t value = 0;
  for (const char c : part) {
    if (!is_digit(c))
      return make_error("unexpected character in " + std::string(what) + " version " +
                        quoted(part));
    const auto digit = static_cast<std::uint64_t>(c - '0');
    if (value > (std::numeric_limits<std::uint64_t>::max() - digit) / 10)
      return make_error(std::string(what) + " version " + quoted(part) + " is too large");
    value = value * 10 + digit;
  }
  // The leading-zero test runs only after every character proved a digit. So "0" passes, "01" is
  // refused for its zero, and "0x" is refused for its character.
  if (part.size() > 1 && part[0] == '0')
    return make_error(std::string(what) + " version " + quoted(part) + " has a leading zero");
  return value;
}

// Dot-separated identifiers; numeric ones of the pre-release may not have leading zeros.
result<std::vector<std::string>> parse_identifiers(std::string_view text, std::string_view what,
                                                   bool numeric_rule) {
  std::vector<std::string> out;
  std::size_t start = 0;
  // Splits on dots until none is left: "rc.1" gives "rc" and "1". "rc..1", ".rc" and "rc." each
  // fail with an empty identifier.
  for (;;) {
    const std::size_t dot = text.find('.', start);
    const std::string_view id =
        text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    if (id.empty()) return make_error("empty identifier in " + std::string(what));
    bool numeric = true;
    for (const char c : id) {
      if (!is_identifier_char(c))
        return make_error("invalid character " + quoted(std::string_view(&c, 1)) + " in " +
                          std::string(what));
      numeric = numeric && is_digit(c);
    }
    // Applied only with numeric_rule. "rc.01" is refused, but "rc.0a1" is not, since an identifier
    // holding a letter or hyphen is not numeric.
    if (numeric_rule && numeric && id.size() > 1 && id[0] == '0')
      return make_error("numeric identifier " + quoted(id) + " in " + std::string(what) +
                        " has a leading zero");
    out.emplace_back(id);
    if (dot == std::string_view::npos) return out;
    start = dot + 1;
  }
}

}  // namespace

result<semver> parse_semver(std::string_view text) {
  if (text.empty()) return make_error("empty version text");
  std::string_view core = text;
  std::string_view build, pre;
  bool has_build = false, has_pre = false;
  // The first "+" is split off before any "-" is looked for, so hyphens in build metadata stay
  // there. For example, "1.0.0-rc.1+build-5" gives the pre-release "rc.1" and the build "build-5".
  if (const std::size_t plus = core.find('+'); plus != std::string_view::npos) {
    build = core.substr(plus + 1);
    core = core.substr(0, plus);
    has_build = true;
  }
  // Only the first hyphen of what remains starts the pre-release, so "1.0.0-x-y" has the
  // pre-release "x-y". A trailing "-" or "+" leaves an empty part, which then fails as an empty
  // identifier.
  if (const std::size_t dash = core.find('-'); dash != std::string_view::npos) {
    pre = core.substr(dash + 1);
    core = core.substr(0, dash);
    has_pre = true;
  }

  std::string_view parts[3];
  for (int i = 0; i < 3; ++i) {
    const std::size_t dot = core.find('.');
    if (i < 2 && dot == std::string_view::npos)
      return make_error("version " + quoted(text) + " needs MAJOR.MINOR.PATCH");
    parts[i] = i < 2 ? core.substr(0, dot) : core;
    core = i < 2 ? core.substr(dot + 1) : std::string_view{};
  }
  semver v;
  const char* names[3] = {"major", "minor", "patch"};
  std::uint64_t* fields[3] = {&v.major, &v.minor, &v.patch};
  for (int i = 0; i < 3; ++i) {
    auto n = parse_number(parts[i], names[i]);
    if (!n) return n.error();
    *fields[i] = *n;
  }
  if (has_pre) {
    auto ids = parse_identifiers(pre, "pre-release", true);
    if (!ids) return ids.error();
    v.pre_release = std::move(*ids);
  }
  if (has_build) {
    // Any "+" left in the build text is a second plus, since the split above took the first.
    if (build.find('+') != std::string_view::npos)
      return make_error("more than one '+' in version " + quoted(text));
    auto ids = parse_identifiers(build, "build metadata", false);
    if (!ids) return ids.error();
    v.build = std::move(*ids);
  }
  return v;
}

}  // namespace shell
