// The compiled-in page table: lookups, decompression and the damaged streams it must refuse.
#include "shell/asset_table.hpp"

#include <brotli/decode.h>
#include <brotli/encode.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <random>

#include "embedded_assets.hpp"
#include "test_files.hpp"

namespace {

using test_files::single_entry_table;

// The compressed bytes that the table holds for the page.
std::span<const std::uint8_t> page_stream() {
  return tervalo::embedded_asset_table().asset_map.entries[0].value;
}

TEST(asset_table, page_decodes_to_the_bytes_of_the_page_file) {
  const auto page = test_files::page_bytes();
  ASSERT_FALSE(page.empty()) << "page file not found: " << TERVALO_PAGE_FILE;
  const auto loaded = shell::load_asset(tervalo::embedded_asset_table(), "/index.html");
  ASSERT_TRUE(loaded.has_value());
  EXPECT_EQ(*loaded, page);
}

TEST(asset_table, every_load_gives_a_separate_buffer) {
  const auto table = tervalo::embedded_asset_table();
  auto first = shell::load_asset(table, "/index.html");
  auto second = shell::load_asset(table, "/index.html");
  ASSERT_TRUE(first && second);
  EXPECT_NE(first->data(), second->data());
  EXPECT_EQ(*first, *second);
  (*first)[0] ^= 0xff;
  EXPECT_EQ(*shell::load_asset(table, "/index.html"), *second) << "loads must share nothing";
}

TEST(asset_table, keys_must_match_byte_for_byte) {
  const auto table = tervalo::embedded_asset_table();
  for (const char* key :
       {"/", "", "index.html", "/Index.html", "/index.html/", "/index.htm", "/favicon.ico"}) {
    EXPECT_FALSE(shell::load_asset(table, key).has_value()) << "key '" << key << "'";
    EXPECT_EQ(shell::find_entry(table.asset_map, key), nullptr) << "key '" << key << "'";
  }
  // An explicit length of 12 includes a trailing NUL, which makes the key a different one.
  EXPECT_FALSE(shell::load_asset(table, std::string_view("/index.html\0", 12)).has_value());
}

TEST(asset_table, page_stream_declares_a_22_bit_window) {
  // The low four bits of the first byte carry the window size; 0xb means 22 bits.
  ASSERT_FALSE(page_stream().empty());
  EXPECT_EQ(page_stream()[0] & 0x0f, 0x0b);
}

TEST(asset_table, brotli_tool_decodes_the_stream_to_the_page) {
  // The process id keeps the file names of parallel runs apart.
  const std::string dir = ::testing::TempDir() + "/asset_test_" + std::to_string(getpid());
  const std::string packed = dir + ".br", unpacked = dir + ".html";
  {
    std::ofstream out(packed, std::ios::binary);
    out.write(reinterpret_cast<const char*>(page_stream().data()),
              static_cast<std::streamsize>(page_stream().size()));
  }
  const std::string command =
      std::string(BROTLI_PROGRAM) + " -d -f -o '" + unpacked + "' '" + packed + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  EXPECT_EQ(test_files::read_bytes(unpacked), test_files::page_bytes());
}

TEST(asset_table, cut_or_damaged_streams_give_nothing_on_every_call) {
  const std::vector<std::uint8_t> whole(page_stream().begin(), page_stream().end());
  // The cut streams: the last byte dropped, half the stream kept, one byte kept, and no bytes at
  // all.
  std::vector<std::vector<std::uint8_t>> broken = {
      {whole.begin(), whole.end() - 1},
      {whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() / 2)},
      {whole.begin(), whole.begin() + 1},
      {},
  };
  // A damaged byte that breaks the structure: the first position whose flip the library's own
  // one-shot decoder rejects.
  std::vector<std::uint8_t> out(test_files::page_bytes().size() * 2 + 64);
  // The search starts a third of the way in and flips each byte with 0x5a until the one-shot
  // decoder rejects the stream.
  for (std::size_t pos = whole.size() / 3; pos < whole.size(); ++pos) {
    auto damaged = whole;
    damaged[pos] ^= 0x5a;
    std::size_t out_size = out.size();
    if (BrotliDecoderDecompress(damaged.size(), damaged.data(), &out_size, out.data()) ==
        BROTLI_DECODER_RESULT_SUCCESS)
      continue;
    broken.push_back(damaged);
    break;
  }
  // Five means the four cuts plus one damaged stream.
  ASSERT_EQ(broken.size(), 5u) << "no structural damage found";

  for (const auto& stream : broken) {
    single_entry_table t("/index.html", stream);
    // Three calls in a row check that every call refuses again, keeping no state between them.
    for (int call = 0; call < 3; ++call)
      EXPECT_FALSE(shell::load_asset(t.table, "/index.html").has_value())
          << "stream of " << stream.size() << " bytes, call " << call;
    // The table's entry keeps its full length after the failed loads.
    EXPECT_EQ(t.table.asset_map.entries[0].value.size(), stream.size());
  }
}

TEST(asset_table, streams_longer_than_one_chunk_decode_whole) {
  // A fixed seed makes the text the same on every run.
  std::mt19937 rng(7);
  std::string text;
  while (text.size() < 300'000) text += "row " + std::to_string(rng() % 100000) + ";\n";
  std::vector<std::uint8_t> stream(BrotliEncoderMaxCompressedSize(text.size()));
  std::size_t size = stream.size();
  // The arguments are quality 5, a 22-bit window and text mode.
  ASSERT_TRUE(BrotliEncoderCompress(5, 22, BROTLI_MODE_TEXT, text.size(),
                                    reinterpret_cast<const std::uint8_t*>(text.data()), &size,
                                    stream.data()));
  stream.resize(size);
  // The compressed stream must be longer than 12288 bytes, three times 4096, or the test does not
  // cover a long stream.
  ASSERT_GT(stream.size(), 3 * 4096u);

  single_entry_table t("/big.txt", stream);
  const auto loaded = shell::load_asset(t.table, "/big.txt");
  ASSERT_TRUE(loaded.has_value());
  EXPECT_EQ(std::string(loaded->begin(), loaded->end()), text);
}

TEST(asset_table, policy_hashes_of_the_page_are_empty) {
  const auto table = tervalo::embedded_asset_table();
  EXPECT_TRUE(shell::policy_hashes(table, "/index.html").empty());
  EXPECT_TRUE(table.page_policy_hashes.displacements.empty());
  EXPECT_EQ(shell::find_entry(table.page_policy_hashes, "/index.html"), nullptr);
}

// The table-wide shared items come first, then the page's own items in their listed order.
TEST(asset_table, policy_hashes_join_shared_and_page_items_in_order) {
  const shell::policy_hash_item shared[] = {{shell::policy_hash_kind::inline_script, "'sha256-a'"}};
  const shell::policy_hash_item own[] = {{shell::policy_hash_kind::inline_style, "'sha256-b'"},
                                         {shell::policy_hash_kind::inline_script, "'sha256-c'"}};
  const shell::policy_hash_entry entry{"/index.html", own};
  const shell::displacement pair{0, 0};
  shell::asset_table table;
  table.shared_policy_hashes = shared;
  table.page_policy_hashes = {{&pair, 1}, {&entry, 1}, 99};

  const auto items = shell::policy_hashes(table, "/index.html");
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].source, "'sha256-a'");
  EXPECT_EQ(items[1].source, "'sha256-b'");
  EXPECT_EQ(items[2].source, "'sha256-c'");
  EXPECT_EQ(items[2].kind, shell::policy_hash_kind::inline_script);
  // A path with no entry of its own still receives the single shared item.
  EXPECT_EQ(shell::policy_hashes(table, "/other.html").size(), 1u);
}

struct key_case {
  const char* path;
  const char* key;
};

// Backslashes become slashes, repeated slashes, "." segments and trailing slashes are dropped,
// ".." is kept, an empty result becomes "/", and drive, UNC and "//?" forms give an empty key.
TEST(asset_table, paths_become_table_keys) {
  const key_case cases[] = {
      {"index.html", "/index.html"},
      {"/index.html", "/index.html"},
      {"\\index.html", "/index.html"},
      {"css\\site.css", "/css/site.css"},
      {"a//b", "/a/b"},
      {"a/./b", "/a/b"},
      {"a/../b", "/a/../b"},
      {"dir/", "/dir"},
      {"", "/"},
      {"/", "/"},
      {".", "/"},
      {"..", "/.."},
      {"a\\/b\\", "/a/b"},
      {"index.html.", "/index.html."},
      {"C:\\index.html", ""},
      {"\\\\server\\share\\index.html", ""},
      {"//?/index.html", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(shell::table_key_from_path(c.path), c.key) << "path '" << c.path << "'";
}

}  // namespace
