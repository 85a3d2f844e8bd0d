// Fuzzes load_asset with damaged streams: either the input itself, or the real page stream with
// the input's edits (position, xor) and a cut. Whatever load_asset returns must agree with the
// library's one-shot decoder.
#include <brotli/decode.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "embedded_assets.hpp"
#include "shell/asset_table.hpp"

namespace {

// Cap on the one-shot decoder's output buffer: 1 << 22 is 4194304 bytes.
constexpr std::size_t output_cap = 1 << 22;

// Copies the compressed page stream and damages it as the input directs; data[0] is skipped
// because the caller has already used it to choose this mode.
std::vector<std::uint8_t> mutate_page_stream(const std::uint8_t* data, std::size_t size) {
  const auto source = tervalo::embedded_asset_table().asset_map.entries[0].value;
  std::vector<std::uint8_t> stream(source.begin(), source.end());
  std::size_t i = 1;
  // Each whole triple of input bytes after the first is one edit, so an input of 7 bytes makes two
  // edits and leaves nothing for a cut.
  for (; i + 3 <= size; i += 3) {
    // Big-endian 16-bit offset wrapped into the stream: bytes 0x01, 0x02 give 258, which becomes
    // 258 % size.
    const std::size_t pos = (std::size_t{data[i]} << 8 | data[i + 1]) % stream.size();
    stream[pos] ^= data[i + 2];
  }
  // One leftover byte after the triples cuts that many bytes, modulo the size, off the end; with
  // 1000 bytes and a leftover of 10, 990 bytes remain.
  if (i < size) stream.resize(stream.size() - data[i] % stream.size());
  return stream;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // An odd first byte selects the damaged page stream; an even first byte, or an empty input, uses
  // the raw input as the stream, first byte included.
  std::vector<std::uint8_t> stream = (size > 0 && data[0] % 2 == 1)
                                         ? mutate_page_stream(data, size)
                                         : std::vector<std::uint8_t>(data, data + size);
  // Builds a one-entry table in which "/index.html" holds the stream under test, so load_asset
  // decodes exactly these bytes.
  const shell::asset_entry entry{"/index.html", stream};
  const shell::displacement pair{0, 0};
  shell::asset_table table;
  table.asset_map = {{&pair, 1}, {&entry, 1}, 1};

  // expected_size goes in as the buffer's capacity and comes back as the number of bytes decoded.
  std::vector<std::uint8_t> expected(output_cap);
  std::size_t expected_size = expected.size();
  const bool one_shot_ok =
      BrotliDecoderDecompress(stream.size(), stream.data(), &expected_size, expected.data()) ==
      BROTLI_DECODER_RESULT_SUCCESS;
  expected.resize(expected_size);

  const auto loaded = shell::load_asset(table, "/index.html");
  // If load_asset's output reaches the cap, the one-shot decoder may have refused only for lack of
  // room, so its success verdict is not compared in that case.
  const bool fits = !loaded || loaded->size() < output_cap;
  if (fits && loaded.has_value() != one_shot_ok) {
    std::fprintf(stderr, "load_asset %s where the one-shot decoder %s\n",
                 loaded ? "decoded" : "refused", one_shot_ok ? "decoded" : "refused");
    std::abort();
  }
  // Bytes are compared only when both decoders succeeded.
  if (loaded && one_shot_ok &&
      !std::equal(loaded->begin(), loaded->end(), expected.begin(),
                  expected.begin() + static_cast<std::ptrdiff_t>(expected_size))) {
    std::fprintf(stderr, "load_asset and the one-shot decoder disagree on the bytes\n");
    std::abort();
  }
  return 0;
}
