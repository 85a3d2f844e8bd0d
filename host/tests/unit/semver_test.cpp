// The version parser on the examples of valid and invalid versions published with the standard.
#include "shell/semver.hpp"

#include <gtest/gtest.h>

namespace {

TEST(semver, parses_the_program_version) {
  const auto v = shell::parse_semver("1.0.0");
  // gtest streams the message only when the assertion fails, so error() is never read from a
  // successful result.
  ASSERT_TRUE(v) << v.error().message;
  // Fields in order are major, minor, patch, pre-release identifiers and build identifiers. Both
  // lists are empty here.
  EXPECT_EQ(*v, (shell::semver{1, 0, 0, {}, {}}));
}

TEST(semver, splits_pre_release_and_build_identifiers) {
  // Hyphens stay inside an identifier, as in "x-y" and "sha-5". The build identifier "007" keeps
  // its leading zeros because build metadata allows them, while a numeric pre-release identifier
  // such as "0123" is refused below.
  const auto v = shell::parse_semver("1.2.3-rc.1.x-y+build.007.sha-5");
  ASSERT_TRUE(v) << v.error().message;
  EXPECT_EQ(*v, (shell::semver{1, 2, 3, {"rc", "1", "x-y"}, {"build", "007", "sha-5"}}));
  // The largest unsigned 64-bit value still parses. A larger number fails with "too large", as a
  // case further down shows.
  const auto big = shell::parse_semver("18446744073709551615.0.1");
  ASSERT_TRUE(big);
  EXPECT_EQ(big->major, 18446744073709551615ULL);
}

TEST(semver, accepts_every_valid_example) {
  for (const char* text : {
           "0.0.4",
           "1.2.3",
           "10.20.30",
           "1.1.2-prerelease+meta",
           "1.1.2+meta",
           "1.1.2+meta-valid",
           "1.0.0-alpha",
           "1.0.0-beta",
           "1.0.0-alpha.beta",
           "1.0.0-alpha.beta.1",
           "1.0.0-alpha.1",
           "1.0.0-alpha0.valid",
           "1.0.0-alpha.0valid",
           "1.0.0-alpha-a.b-c-somethinglong+build.1-aef.1-its-okay",
           "1.0.0-rc.1+build.1",
           "2.0.0-rc.1+build.123",
           "1.2.3-beta",
           "10.2.3-DEV-SNAPSHOT",
           "1.2.3-SNAPSHOT-123",
           "1.0.0",
           "2.0.0",
           "1.1.7",
           "2.0.0+build.1848",
           "2.0.1-alpha.1227",
           "1.0.0-alpha+beta",
           "1.2.3----RC-SNAPSHOT.12.9.1--.12+788",
           "1.2.3----R-S.12.9.1--.12+meta",
           "1.2.3----RC-SNAPSHOT.12.9.1--.12",
           "1.0.0+0.build.1-rc.10000aaa-kk-0.1",
           "1.0.0-0A.is.legal",
       }) {
    const auto v = shell::parse_semver(text);
    // The error message is printed only for a case that fails to parse.
    EXPECT_TRUE(v) << text << ": " << (v ? "" : v.error().message);
  }
}

TEST(semver, refuses_every_invalid_example) {
  // Refused forms include fewer than three numbers, leading zeros in numbers or numeric
  // pre-release identifiers, and empty identifiers. So are characters other than letters, digits
  // and hyphen, a second '+', and an empty tail after '-' or '+'. Surrounding spaces, the empty
  // string and numbers beyond 64 bits are refused too.
  for (const char* text : {
           "1",
           "1.2",
           "1.2.3-0123",
           "1.2.3-0123.0123",
           "1.1.2+.123",
           "+invalid",
           "-invalid",
           "-invalid+invalid",
           "-invalid.01",
           "alpha",
           "alpha.beta",
           "alpha.beta.1",
           "alpha.1",
           "alpha+beta",
           "alpha_beta",
           "alpha.",
           "alpha..",
           "beta",
           "1.0.0-alpha_beta",
           "-alpha.",
           "1.0.0-alpha..",
           "1.0.0-alpha..1",
           "1.0.0-alpha...1",
           "1.0.0-alpha....1",
           "1.0.0-alpha.....1",
           "1.0.0-alpha......1",
           "1.0.0-alpha.......1",
           "01.1.1",
           "1.01.1",
           "1.1.01",
           "1.2.3.DEV",
           "1.2-SNAPSHOT",
           "1.2.31.2.3----RC-SNAPSHOT.12.09.1--..12+788",
           "1.2-RC-SNAPSHOT",
           "-1.0.3-gamma+b7718",
           "+justmeta",
           "9.8.7+meta+meta",
           "9.8.7-whatever+meta+meta",
           "99999999999999999999999.999999999999999999.99999999999999999"
           "----RC-SNAPSHOT.12.09.1--------------------------------..12",
           "",
           "1.0.0-",
           "1.0.0+",
           " 1.0.0",
           "1.0.0 ",
       }) {
    EXPECT_FALSE(shell::parse_semver(text)) << "'" << text << "'";
  }
}

TEST(semver, errors_name_the_problem) {
  // Each message quotes the offending text and names the part of the version it sits in.
  const std::pair<const char*, const char*> cases[] = {
      {"1.0", "version '1.0' needs MAJOR.MINOR.PATCH"},
      {"01.0.0", "major version '01' has a leading zero"},
      {"1.0.0-01", "numeric identifier '01' in pre-release has a leading zero"},
      {"1.0.0-a..b", "empty identifier in pre-release"},
      {"1.0.0+a_b", "invalid character '_' in build metadata"},
      {"1.x.0", "unexpected character in minor version 'x'"},
      // The standard sets no limit, but a number that does not fit 64 bits cannot be held.
      {"99999999999999999999999.0.0", "major version '99999999999999999999999' is too large"},
  };
  for (const auto& [text, message] : cases) {
    const auto v = shell::parse_semver(text);
    // ASSERT stops at the first accepted input, so error() below is never read from a success.
    ASSERT_FALSE(v) << text;
    EXPECT_EQ(v.error().message, message);
  }
}

}  // namespace
