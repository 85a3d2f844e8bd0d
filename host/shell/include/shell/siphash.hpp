// SipHash with a choice of round counts and of 64- or 128-bit output.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace shell {

struct siphash_key {
  std::uint64_t k0 = 0;
  std::uint64_t k1 = 0;
};

struct hash128 {
  std::uint64_t h1 = 0;
  std::uint64_t h2 = 0;
  friend bool operator==(const hash128&, const hash128&) = default;
};

// c compression rounds per block, d finalisation rounds.
std::uint64_t siphash64(int c, int d, siphash_key key, std::span<const std::uint8_t> data) noexcept;
hash128 siphash128(int c, int d, siphash_key key, std::span<const std::uint8_t> data) noexcept;

// SipHash-1-3 with 128-bit output, the variant the asset table uses.
inline hash128 siphash13_128(siphash_key key, std::string_view text) noexcept {
  const auto* p = reinterpret_cast<const std::uint8_t*>(text.data());
  return siphash128(1, 3, key, {p, text.size()});
}

}  // namespace shell
