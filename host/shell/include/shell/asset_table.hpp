// The compiled-in asset table: perfect-hash maps from table keys to brotli streams in read-only
// data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

using bytes = std::vector<std::uint8_t>;

struct displacement {
  std::uint32_t d1 = 0;
  std::uint32_t d2 = 0;
};

struct asset_entry {
  std::string_view key;
  std::span<const std::uint8_t> value;
};

enum class policy_hash_kind { inline_script, inline_style };

struct policy_hash_item {
  policy_hash_kind kind = policy_hash_kind::inline_script;
  std::string_view source;
};

struct policy_hash_entry {
  std::string_view key;
  std::span<const policy_hash_item> value;
};

template <class Entry>
struct perfect_hash_map {
  std::span<const displacement> displacements;
  std::span<const Entry> entries;
  std::uint64_t hash_key = 0;
};

// Holds only starts and lengths of constant data, so copying it copies no asset bytes.
struct asset_table {
  perfect_hash_map<asset_entry> asset_map;
  std::span<const policy_hash_item> shared_policy_hashes;
  perfect_hash_map<policy_hash_entry> page_policy_hashes;
};

// The three values a key's hash contributes to its position in a map.
struct key_hash {
  std::uint32_t g = 0;
  std::uint32_t f1 = 0;
  std::uint32_t f2 = 0;
};

key_hash hash_table_key(std::uint64_t hash_key, std::string_view key) noexcept;

// Wraps in unsigned 32-bit arithmetic, as the table was built with.
inline std::uint32_t entry_position(const key_hash& h, displacement d,
                                    std::uint32_t entry_count) noexcept {
  return (d.d2 + h.f1 * d.d1 + h.f2) % entry_count;
}

template <class Entry>
const Entry* find_entry(const perfect_hash_map<Entry>& map, std::string_view key) noexcept {
  if (map.displacements.empty() || map.entries.empty()) return nullptr;
  const key_hash h = hash_table_key(map.hash_key, key);
  const auto pair_count = static_cast<std::uint32_t>(map.displacements.size());
  const displacement d = map.displacements[h.g % pair_count];
  const auto entry_count = static_cast<std::uint32_t>(map.entries.size());
  const Entry& candidate = map.entries[entry_position(h, d, entry_count)];
  if (candidate.key != key) return nullptr;
  return &candidate;
}

// Turns a path ("/" or "\" separated, root optional) into its table key.
std::string table_key_from_path(std::string_view path);

// A fresh buffer with the decompressed value of the key's entry; nothing for a missing key or a
// stream that does not decode.
std::optional<bytes> load_asset(const asset_table& table, std::string_view key);

// The shared items followed by the key's own, as two views into the table.
struct policy_hash_sequence {
  std::span<const policy_hash_item> shared;
  std::span<const policy_hash_item> page;

  std::size_t size() const noexcept { return shared.size() + page.size(); }
  bool empty() const noexcept { return size() == 0; }
  const policy_hash_item& operator[](std::size_t i) const noexcept {
    return i < shared.size() ? shared[i] : page[i - shared.size()];
  }
};

policy_hash_sequence policy_hashes(const asset_table& table, std::string_view key) noexcept;

}  // namespace shell
