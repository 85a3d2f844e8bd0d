// Build-time construction of perfect-hash maps in the layout the asset table looks up.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "shell/asset_table.hpp"
#include "shell/result.hpp"

namespace gen {

struct perfect_hash_layout {
  std::uint64_t hash_key = 0;
  std::vector<shell::displacement> displacements;
  // order[position] is the index of the key that lives at that entry position.
  std::vector<std::size_t> order;
};

// Finds a hash key and displacements that give every key its own entry; tries first_hash_key
// first, so the output is stable for a given set of keys. Keys must be distinct.
shell::result<perfect_hash_layout> build_perfect_hash(std::span<const std::string> keys,
                                                      std::uint64_t first_hash_key);

}  // namespace gen
