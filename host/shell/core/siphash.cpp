// SipHash core shared by the 64- and 128-bit forms.
#include "shell/siphash.hpp"

#include <bit>

namespace shell {
namespace {

// Holds the four 64-bit words of SipHash state. round is one SipRound of add, rotate and xor
// steps.
struct sip_state {
  std::uint64_t v0, v1, v2, v3;

  void round() noexcept {
    v0 += v1;
    v1 = std::rotl(v1, 13);
    v1 ^= v0;
    v0 = std::rotl(v0, 32);
    v2 += v3;
    v3 = std::rotl(v3, 16);
    v3 ^= v2;
    v0 += v3;
    v3 = std::rotl(v3, 21);
    v3 ^= v0;
    v2 += v1;
    v1 = std::rotl(v1, 17);
    v1 ^= v2;
    v2 = std::rotl(v2, 32);
  }

  // c rounds run for each absorbed word and d rounds in finalization, for example 2 and 4 for
  // SipHash-2-4.
  void rounds(int n) noexcept {
    for (int i = 0; i < n; ++i) round();
  }

  void absorb(std::uint64_t m, int c) noexcept {
    v3 ^= m;
    rounds(c);
    v0 ^= m;
  }

  std::uint64_t fold() const noexcept { return v0 ^ v1 ^ v2 ^ v3; }
};

// Reads n bytes, at most 8, as a little-endian number. With n = 0 it reads nothing and gives 0.
std::uint64_t load_le(const std::uint8_t* p, std::size_t n) noexcept {
  std::uint64_t v = 0;
  for (std::size_t i = 0; i < n; ++i) v |= std::uint64_t{p[i]} << (8 * i);
  return v;
}

sip_state compress(int c, siphash_key key, bool wide, std::span<const std::uint8_t> data) noexcept {
  sip_state s{key.k0 ^ 0x736f6d6570736575ULL, key.k1 ^ 0x646f72616e646f6dULL,
              key.k0 ^ 0x6c7967656e657261ULL, key.k1 ^ 0x7465646279746573ULL};
  if (wide) s.v1 ^= 0xee;
  // Whole 8-byte words are absorbed in order. The last word holds the 0 to 7 leftover bytes, with
  // the length modulo 256 in its top byte. For 11 bytes, one whole word is absorbed, then bytes 8
  // to 10 ORed with 11 shifted left by 56. Empty input absorbs a single word holding 0.
  const std::size_t whole = data.size() - data.size() % 8;
  for (std::size_t i = 0; i < whole; i += 8) s.absorb(load_le(data.data() + i, 8), c);
  const std::uint64_t last =
      (std::uint64_t{data.size() & 0xff} << 56) | load_le(data.data() + whole, data.size() - whole);
  s.absorb(last, c);
  return s;
}

}  // namespace

std::uint64_t siphash64(int c, int d, siphash_key key,
                        std::span<const std::uint8_t> data) noexcept {
  sip_state s = compress(c, key, false, data);
  s.v2 ^= 0xff;
  s.rounds(d);
  return s.fold();
}

// The first half comes from the usual finalization. The state then takes another d rounds to give
// the second half.
hash128 siphash128(int c, int d, siphash_key key, std::span<const std::uint8_t> data) noexcept {
  sip_state s = compress(c, key, true, data);
  s.v2 ^= 0xee;
  s.rounds(d);
  const std::uint64_t h1 = s.fold();
  s.v1 ^= 0xdd;
  s.rounds(d);
  return {h1, s.fold()};
}

}  // namespace shell
