// Helpers the generators share: reading inputs and writing C++ source text.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "shell/result.hpp"

namespace gen {

shell::result<std::string> read_file(const std::string& path);
shell::result<void> write_file(const std::string& path, std::string_view content);

// "{\n  0x3c, ...\n}" with sixteen bytes a line.
std::string cpp_byte_array(std::span<const std::uint8_t> data);
inline std::string cpp_byte_array(std::string_view text) {
  return cpp_byte_array({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

// A double-quoted literal that reproduces the bytes exactly (octal escapes for anything unusual).
std::string cpp_string_literal(std::string_view text);

// "a::b::f" becomes namespace "a::b" and name "f"; the namespace may be empty.
struct qualified_name {
  std::string space;
  std::string name;
};
shell::result<qualified_name> split_qualified_name(std::string_view text);

// Wraps code in "namespace space { ... }" unless space is empty.
std::string in_namespace(const std::string& space, const std::string& code);

}  // namespace gen
