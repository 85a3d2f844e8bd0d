// Lookup and decompression of the compiled-in asset table.
#include "shell/asset_table.hpp"

#include <brotli/decode.h>

#include <algorithm>
#include <memory>
#include <new>

#include "shell/siphash.hpp"

namespace shell {
namespace {

constexpr std::size_t chunk_size = 4096;

// The decoder allocates through operator new so that running out of memory inside it ends the
// process like any other exhaustion instead of looking like a damaged stream.
// (The nothrow form: an exception must not cross the decoder's C frames.)
void* decoder_alloc(void*, std::size_t size) { return ::operator new(size, std::nothrow); }
void decoder_free(void*, void* p) { ::operator delete(p); }

struct decoder_deleter {
  void operator()(BrotliDecoderState* s) const noexcept { BrotliDecoderDestroyInstance(s); }
};
using decoder_ptr = std::unique_ptr<BrotliDecoderState, decoder_deleter>;

bool is_separator(char c) { return c == '/' || c == '\\'; }

// A drive ("C:") or a share/device ("\\server", "//?/") beginning; such paths name no table key.
bool has_windows_prefix(std::string_view path) {
  if (path.size() >= 2 && path[1] == ':' &&
      ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')))
    return true;
  return path.size() >= 3 && is_separator(path[0]) && is_separator(path[1]) &&
         !is_separator(path[2]);
}

}  // namespace

key_hash hash_table_key(std::uint64_t hash_key, std::string_view key) noexcept {
  const hash128 h = siphash13_128({0, hash_key}, key);
  return {static_cast<std::uint32_t>(h.h1 >> 32), static_cast<std::uint32_t>(h.h1),
          static_cast<std::uint32_t>(h.h2)};
}

std::string table_key_from_path(std::string_view path) {
  if (has_windows_prefix(path)) return {};
  std::string key = "/";
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = start;
    while (end < path.size() && !is_separator(path[end])) ++end;
    const std::string_view part = path.substr(start, end - start);
    if (part == "..") {
      key += "../";
    } else if (!part.empty() && part != ".") {
      key += part;
      key += '/';
    }
    start = end + 1;
  }
  if (key.size() > 1) key.pop_back();
  return key;
}

std::optional<bytes> load_asset(const asset_table& table, std::string_view key) {
  const asset_entry* entry = find_entry(table.asset_map, key);
  if (entry == nullptr) return std::nullopt;

  decoder_ptr decoder{BrotliDecoderCreateInstance(decoder_alloc, decoder_free, nullptr)};
  if (!decoder) return std::nullopt;

  const std::span<const std::uint8_t> stream = entry->value;
  bytes out;
  out.reserve(stream.size());
  std::size_t fed = 0;
  std::size_t avail_in = 0;
  const std::uint8_t* next_in = nullptr;
  for (;;) {
    if (avail_in == 0 && fed < stream.size()) {
      next_in = stream.data() + fed;
      avail_in = std::min(chunk_size, stream.size() - fed);
      fed += avail_in;
    }
    // No output buffer of our own: the output is taken from the decoder in pieces, so each byte
    // is copied once, straight into the result.
    std::size_t avail_out = 0;
    const BrotliDecoderResult r = BrotliDecoderDecompressStream(decoder.get(), &avail_in, &next_in,
                                                                &avail_out, nullptr, nullptr);
    while (BrotliDecoderHasMoreOutput(decoder.get())) {
      std::size_t size = chunk_size;
      const std::uint8_t* piece = BrotliDecoderTakeOutput(decoder.get(), &size);
      out.insert(out.end(), piece, piece + size);
    }
    switch (r) {
      case BROTLI_DECODER_RESULT_SUCCESS:
        return out;
      case BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT:
        break;
      case BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT:
        if (fed == stream.size() && avail_in == 0) return std::nullopt;
        break;
      case BROTLI_DECODER_RESULT_ERROR:
        return std::nullopt;
    }
  }
}

policy_hash_sequence policy_hashes(const asset_table& table, std::string_view key) noexcept {
  const policy_hash_entry* page = find_entry(table.page_policy_hashes, key);
  return {table.shared_policy_hashes,
          page != nullptr ? page->value : std::span<const policy_hash_item>{}};
}

}  // namespace shell
