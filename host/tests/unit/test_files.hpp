// Paths and helpers the unit tests share: the real page, small tables over test data.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "shell/asset_table.hpp"

namespace test_files {

inline std::vector<std::uint8_t> read_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::vector<std::uint8_t> page_bytes() { return read_bytes(TERVALO_PAGE_FILE); }

// A table whose one entry holds the given stream under the given key; the caller keeps the
// stream and the entry storage alive.
struct single_entry_table {
  shell::asset_entry entry;
  shell::displacement pair{0, 0};
  shell::asset_table table;

  single_entry_table(std::string_view key, std::span<const std::uint8_t> stream)
      : entry{key, stream} {
    table.asset_map = {{&pair, 1}, {&entry, 1}, 0x1234};
  }
  single_entry_table(const single_entry_table&) = delete;
  single_entry_table& operator=(const single_entry_table&) = delete;
};

}  // namespace test_files
