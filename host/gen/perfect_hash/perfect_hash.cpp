// Hash-and-displace construction: buckets by g, largest bucket first, each given the first
// displacement pair that puts all its keys on free entries.
#include "perfect_hash.hpp"

#include <algorithm>
#include <numeric>
#include <optional>
#include <set>

namespace gen {
namespace {

// With five keys per bucket on average, 12 keys make (12 + 4) / 5 = 3 buckets.
constexpr std::size_t keys_per_bucket = 5;
// Number of hash keys tried, starting from first_hash_key, before the build gives up with an
// error.
constexpr int hash_key_attempts = 64;

// Mixes the previous key into the next candidate. It is deterministic, so a given first key always
// yields the same sequence of keys and therefore the same output.
std::uint64_t next_hash_key(std::uint64_t x) {
  x += 0x9e3779b97f4a7c15ULL;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}

// Gives up on this hash key, returning nullopt, as soon as one bucket fits under none of the n * n
// displacement pairs.
std::optional<perfect_hash_layout> try_hash_key(std::span<const std::string> keys,
                                                std::uint64_t hash_key) {
  const auto n = static_cast<std::uint32_t>(keys.size());
  const std::size_t bucket_count = (keys.size() + keys_per_bucket - 1) / keys_per_bucket;
  std::vector<shell::key_hash> hashes;
  hashes.reserve(keys.size());
  std::vector<std::vector<std::size_t>> buckets(bucket_count);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    hashes.push_back(shell::hash_table_key(hash_key, keys[i]));
    buckets[hashes.back().g % bucket_count].push_back(i);
  }
  std::vector<std::size_t> by_size(bucket_count);
  std::iota(by_size.begin(), by_size.end(), 0);
  // Largest buckets go first, while most entries are still free. The stable sort keeps ties in
  // bucket-index order, so the result does not vary between runs.
  std::stable_sort(by_size.begin(), by_size.end(), [&](std::size_t a, std::size_t b) {
    return buckets[a].size() > buckets[b].size();
  });

  // There are exactly as many positions as keys, so a full placement fills every entry once.
  perfect_hash_layout layout{hash_key, std::vector<shell::displacement>(bucket_count),
                             std::vector<std::size_t>(keys.size())};
  std::vector<bool> taken(keys.size(), false);
  std::vector<std::uint32_t> positions;
  for (const std::size_t b : by_size) {
    const auto& members = buckets[b];
    // An empty bucket keeps the {0, 0} displacement it was created with.
    if (members.empty()) continue;
    bool placed = false;
    // Pairs are tried as (0,0), (0,1), …, (1,0), …, and the first pair that fits is kept.
    for (std::uint32_t d1 = 0; d1 < n && !placed; ++d1) {
      for (std::uint32_t d2 = 0; d2 < n && !placed; ++d2) {
        positions.clear();
        for (const std::size_t k : members) {
          const std::uint32_t p = shell::entry_position(hashes[k], {d1, d2}, n);
          // Rejects a position held by an earlier bucket or by another key of this bucket. The
          // early break leaves positions shorter than members, which the size check below detects.
          if (taken[p] || std::find(positions.begin(), positions.end(), p) != positions.end())
            break;
          positions.push_back(p);
        }
        if (positions.size() != members.size()) continue;
        // positions[j] belongs to members[j] because both were filled in the same order.
        for (std::size_t j = 0; j < members.size(); ++j) {
          taken[positions[j]] = true;
          layout.order[positions[j]] = members[j];
        }
        layout.displacements[b] = {d1, d2};
        placed = true;
      }
    }
    // One unplaceable bucket discards the whole layout, including the buckets already placed.
    if (!placed) return std::nullopt;
  }
  return layout;
}

}  // namespace

shell::result<perfect_hash_layout> build_perfect_hash(std::span<const std::string> keys,
                                                      std::uint64_t first_hash_key) {
  // Two equal keys always hash alike, so no displacement could ever separate them.
  const std::set<std::string_view> distinct(keys.begin(), keys.end());
  if (distinct.size() != keys.size()) return shell::make_error("duplicate key in the map");
  if (keys.empty()) return perfect_hash_layout{first_hash_key, {}, {}};
  std::uint64_t hash_key = first_hash_key;
  for (int attempt = 0; attempt < hash_key_attempts; ++attempt) {
    if (auto layout = try_hash_key(keys, hash_key)) return std::move(*layout);
    hash_key = next_hash_key(hash_key);
  }
  return shell::make_error("no perfect hash found for " + std::to_string(keys.size()) + " keys");
}

}  // namespace gen
