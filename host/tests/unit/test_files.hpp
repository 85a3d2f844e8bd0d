// Paths and helpers the unit tests share: the real page, small tables over test data.
#pragma once

#include <brotli/encode.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "perfect_hash/perfect_hash.hpp"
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

inline std::vector<std::uint8_t> compress(std::string_view text) {
  std::vector<std::uint8_t> out(BrotliEncoderMaxCompressedSize(text.size()) + 16);
  std::size_t size = out.size();
  BrotliEncoderCompress(9, 22, BROTLI_MODE_GENERIC, text.size(),
                        reinterpret_cast<const std::uint8_t*>(text.data()), &size, out.data());
  out.resize(size);
  return out;
}

// A table of several entries laid out by the generator's own construction; it owns its data.
class built_table {
 public:
  explicit built_table(std::vector<std::pair<std::string, std::string>> files) {
    for (auto& f : files) keys_.push_back(f.first);
    auto layout = gen::build_perfect_hash(keys_, 0x5eed);
    displacements_ = layout.value().displacements;
    for (std::size_t index : layout.value().order)
      streams_.push_back(compress(files[index].second));
    for (std::size_t pos = 0; pos < streams_.size(); ++pos)
      entries_.push_back({keys_[layout.value().order[pos]], streams_[pos]});
    table.asset_map = {displacements_, entries_, layout.value().hash_key};
  }
  built_table(const built_table&) = delete;
  built_table& operator=(const built_table&) = delete;

  shell::asset_table table;

 private:
  std::vector<std::string> keys_;
  std::vector<std::vector<std::uint8_t>> streams_;
  std::vector<shell::asset_entry> entries_;
  std::vector<shell::displacement> displacements_;
};

}  // namespace test_files
