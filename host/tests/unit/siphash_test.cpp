// SipHash checked against the published SipHash-2-4 reference vectors, run through the same core
// that the asset table uses with other round counts.
#include "shell/siphash.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

// The key the reference tables below were computed with; both tests pass it as is, so a mismatch
// points at the hash core or the round counts rather than the key.
constexpr shell::siphash_key reference_key{0x0706050403020100ULL, 0x0f0e0d0c0b0a0908ULL};

// Message i is the bytes 0, 1, ..., i-1.
std::vector<std::uint8_t> message(std::size_t length) {
  // Byte i is set to the value i, cut to 8 bits by the cast; the lengths used here stay below 64,
  // so no byte wraps.
  std::vector<std::uint8_t> m(length);
  for (std::size_t i = 0; i < length; ++i) m[i] = static_cast<std::uint8_t>(i);
  return m;
}

// There is one expected 64-bit output for each message length from 0 to 63, indexed by length, so
// entry len belongs to message(len).
constexpr std::array<std::uint64_t, 64> reference64 = {
    0x726fdb47dd0e0e31ULL, 0x74f839c593dc67fdULL, 0x0d6c8009d9a94f5aULL, 0x85676696d7fb7e2dULL,
    0xcf2794e0277187b7ULL, 0x18765564cd99a68dULL, 0xcbc9466e58fee3ceULL, 0xab0200f58b01d137ULL,
    0x93f5f5799a932462ULL, 0x9e0082df0ba9e4b0ULL, 0x7a5dbbc594ddb9f3ULL, 0xf4b32f46226bada7ULL,
    0x751e8fbc860ee5fbULL, 0x14ea5627c0843d90ULL, 0xf723ca908e7af2eeULL, 0xa129ca6149be45e5ULL,
    0x3f2acc7f57c29bdbULL, 0x699ae9f52cbe4794ULL, 0x4bc1b3f0968dd39cULL, 0xbb6dc91da77961bdULL,
    0xbed65cf21aa2ee98ULL, 0xd0f2cbb02e3b67c7ULL, 0x93536795e3a33e88ULL, 0xa80c038ccd5ccec8ULL,
    0xb8ad50c6f649af94ULL, 0xbce192de8a85b8eaULL, 0x17d835b85bbb15f3ULL, 0x2f2e6163076bcfadULL,
    0xde4daaaca71dc9a5ULL, 0xa6a2506687956571ULL, 0xad87a3535c49ef28ULL, 0x32d892fad841c342ULL,
    0x7127512f72f27cceULL, 0xa7f32346f95978e3ULL, 0x12e0b01abb051238ULL, 0x15e034d40fa197aeULL,
    0x314dffbe0815a3b4ULL, 0x027990f029623981ULL, 0xcadcd4e59ef40c4dULL, 0x9abfd8766a33735cULL,
    0x0e3ea96b5304a7d0ULL, 0xad0c42d6fc585992ULL, 0x187306c89bc215a9ULL, 0xd4a60abcf3792b95ULL,
    0xf935451de4f21df2ULL, 0xa9538f0419755787ULL, 0xdb9acddff56ca510ULL, 0xd06c98cd5c0975ebULL,
    0xe612a3cb9ecba951ULL, 0xc766e62cfcadaf96ULL, 0xee64435a9752fe72ULL, 0xa192d576b245165aULL,
    0x0a8787bf8ecb74b2ULL, 0x81b3e73d20b49b6fULL, 0x7fa8220ba3b2eceaULL, 0x245731c13ca42499ULL,
    0xb78dbfaf3a8d83bdULL, 0xea1ad565322a1a0bULL, 0x60e61c23a3795013ULL, 0x6606d7e446282b93ULL,
    0x6ca4ecb15c5f91e1ULL, 0x9f626da15c9625f3ULL, 0xe51b38608ef25f57ULL, 0x958a324ceb064572ULL,
};

// The 128-bit reference outputs as bytes, h1 then h2 little-endian, for messages of 0 to 17 bytes
// (every tail length and a second block).
const std::array<const char*, 18> reference128 = {
    "a3817f04ba25a8e66df67214c7550293", "da87c1d86b99af44347659119b22fc45",
    "8177228da4a45dc7fca38bdef60affe4", "9c70b60c5267a94e5f33b6b02985ed51",
    "f88164c12d9c8faf7d0f6e7c7bcd5579", "1368875980776f8854527a07690e9627",
    "14eeca338b208613485ea0308fd7a15e", "a1f1ebbed8dbc153c0b84aa61ff08239",
    "3b62a9ba6258f5610f83e264f31497b4", "264499060ad9baabc47f8b02bb6d71ed",
    "00110dc378146956c95447d3f3d0fbba", "0151c568386b6677a2b4dc6f81e5dc18",
    "d626b266905ef35882634df68532c125", "9869e247e9c08b10d029934fc4b952f7",
    "31fcefac66d7de9c7ec7485fe4494902", "5493e99933b0a8117e08ec0f97cfc3d9",
    "6ee2a4ca67b054bbfd3315bf85230577", "473d06e8738db89854c066c47ae47740",
};

// Builds 32 lowercase hex digits: the eight bytes of h1, then those of h2, each word lowest byte
// first, which matches the layout of reference128. For example, an h1 of 0x0201 begins "0102".
std::string as_hex_bytes(shell::hash128 h) {
  std::string out;
  // Holds two hex digits plus the terminating null that snprintf writes; sizeof cell, which is 3,
  // keeps the write inside it.
  char cell[3];
  for (const std::uint64_t word : {h.h1, h.h2})
    for (int i = 0; i < 8; ++i) {
      // Shifting by 8*i and masking keeps byte i, with i = 0 the lowest, so the string reads
      // little-endian.
      std::snprintf(cell, sizeof cell, "%02x", static_cast<unsigned>((word >> (8 * i)) & 0xff));
      out += cell;
    }
  return out;
}

// The first argument gives the compression rounds and the second the finalization rounds, 2 and 4
// for SipHash-2-4; a failure message names the length that broke.
TEST(siphash, matches_reference_64_bit_vectors_with_2_4_rounds) {
  for (std::size_t len = 0; len < reference64.size(); ++len)
    EXPECT_EQ(shell::siphash64(2, 4, reference_key, message(len)), reference64[len])
        << "message length " << len;
}

// Comparing as hex strings makes a failure show which byte differs.
TEST(siphash, matches_reference_128_bit_vectors_with_2_4_rounds) {
  for (std::size_t len = 0; len < reference128.size(); ++len)
    EXPECT_EQ(as_hex_bytes(shell::siphash128(2, 4, reference_key, message(len))), reference128[len])
        << "message length " << len;
}

}  // namespace
