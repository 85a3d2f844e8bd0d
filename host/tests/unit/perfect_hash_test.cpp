// The table generator's perfect-hash construction, checked through the lookup the program uses.
#include "perfect_hash/perfect_hash.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The keys share a long prefix and suffix and differ only in the number, so the hash must separate
// near-identical texts.
std::vector<std::string> keys_of(std::size_t n) {
  std::vector<std::string> keys;
  for (std::size_t i = 0; i < n; ++i) keys.push_back("/assets/file-" + std::to_string(i) + ".js");
  return keys;
}

TEST(perfect_hash, every_key_lands_on_its_own_entry) {
  for (const std::size_t n : {1u, 2u, 3u, 5u, 6u, 17u, 100u, 1000u}) {
    const auto keys = keys_of(n);
    const auto layout = gen::build_perfect_hash(keys, 0xe207de9eb6020399ULL);
    ASSERT_TRUE(layout) << n << ": " << layout.error().message;
    ASSERT_EQ(layout->order.size(), n);

    std::vector<shell::asset_entry> entries;
    // For each table slot, order gives the index of the key stored there, so entries are laid out
    // in that order before lookup.
    for (const std::size_t index : layout->order) entries.push_back({keys[index], {}});
    const shell::perfect_hash_map<shell::asset_entry> map{layout->displacements, entries,
                                                          layout->hash_key};
    for (const auto& key : keys) {
      const auto* found = shell::find_entry(map, key);
      ASSERT_NE(found, nullptr) << n << " keys, " << key;
      EXPECT_EQ(found->key, key);
    }
    // A key outside the set, and the empty key, must return nullptr, so a lookup must compare the
    // stored key and not rely on the slot alone.
    EXPECT_EQ(shell::find_entry(map, "/assets/file-x.js"), nullptr);
    EXPECT_EQ(shell::find_entry(map, ""), nullptr);
  }
}

// With a single key, the given hash key is kept unchanged and its one displacement pair is zero.
TEST(perfect_hash, one_key_takes_the_given_hash_key_and_one_zero_pair) {
  const std::vector<std::string> keys = {"/index.html"};
  const auto layout = gen::build_perfect_hash(keys, 0xe207de9eb6020399ULL);
  ASSERT_TRUE(layout);
  EXPECT_EQ(layout->hash_key, 0xe207de9eb6020399ULL);
  ASSERT_EQ(layout->displacements.size(), 1u);
  EXPECT_EQ(layout->displacements[0].d1, 0u);
  EXPECT_EQ(layout->displacements[0].d2, 0u);
}

TEST(perfect_hash, empty_and_duplicate_key_sets) {
  // An empty set succeeds with empty tables, while one repeated key fails the whole build.
  const auto empty = gen::build_perfect_hash({}, 7);
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->displacements.empty());
  EXPECT_TRUE(empty->order.empty());
  const std::vector<std::string> twice = {"/a", "/b", "/a"};
  const auto duplicate = gen::build_perfect_hash(twice, 7);
  ASSERT_FALSE(duplicate);
  EXPECT_EQ(duplicate.error().message, "duplicate key in the map");
}

}  // namespace
