// Semantic Versioning 2.0.0 versions and their parser.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "shell/result.hpp"

namespace shell {

struct semver {
  std::uint64_t major = 0;
  std::uint64_t minor = 0;
  std::uint64_t patch = 0;
  std::vector<std::string> pre_release;
  std::vector<std::string> build;

  friend bool operator==(const semver&, const semver&) = default;
};

// Accepts exactly the grammar of Semantic Versioning 2.0.0; the error names what is wrong and
// where.
result<semver> parse_semver(std::string_view text);

}  // namespace shell
