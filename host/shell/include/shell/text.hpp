// Byte-level text helpers of the serving path: UTF-8 repair and percent-decoding.
#pragma once

#include <string>
#include <string_view>

namespace shell {

// Every ill-formed sequence (its maximal subpart) becomes U+FFFD; valid text passes unchanged.
std::string to_valid_utf8(std::string_view bytes);
bool is_valid_utf8(std::string_view bytes) noexcept;

// "%" and two hex digits of either case become that byte; any other "%" stays as it is.
std::string percent_decode(std::string_view text);

}  // namespace shell
