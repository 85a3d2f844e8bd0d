// The committed icon files: their layout, their pixels, and that they are what the generator draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "icons/draw.hpp"

namespace {

// A missing file gives an empty vector, which the size assertions then catch.
std::vector<std::uint8_t> read_bytes(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Static, so the file is read once per process and shared by every test.
const std::vector<std::uint8_t>& ico() {
  static const auto bytes = read_bytes(TERVALO_ICONS_DIR "/icon.ico");
  return bytes;
}

TEST(icons, icon_file_holds_six_png_images_from_16_to_256_pixels) {
  const auto& file = ico();
  // The loop below reads a 6-byte header plus six 16-byte directory entries, so this is the least
  // the file may hold.
  ASSERT_GE(file.size(), 6u + 6 * 16);
  // Header fields are little-endian: bytes 2–3 hold the type, 1 meaning an icon, and bytes 4–5 the
  // image count.
  EXPECT_EQ(file[2], 1) << "an icon, not a cursor";
  ASSERT_EQ(file[4] | (file[5] << 8), 6);
  const unsigned sizes[] = {16, 32, 48, 64, 128, 256};
  const std::uint8_t png_signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  for (std::size_t i = 0; i < 6; ++i) {
    const std::uint8_t* entry = file.data() + 6 + 16 * i;
    // A width byte of 0 stands for 256, since one byte cannot hold 256.
    EXPECT_EQ(entry[0] == 0 ? 256u : entry[0], sizes[i]) << "image " << i;
    EXPECT_EQ(entry[6] | (entry[7] << 8), 32) << "bits per pixel, image " << i;
    // Entry bytes 12–15 hold the image offset, but only the low three are read here, so offsets
    // are assumed below 16 MiB.
    const std::size_t offset = entry[12] | (entry[13] << 8) | (entry[14] << 16);
    ASSERT_LT(offset + 8, file.size());
    EXPECT_TRUE(std::equal(file.begin() + static_cast<std::ptrdiff_t>(offset),
                           file.begin() + static_cast<std::ptrdiff_t>(offset) + 8, png_signature))
        << "image " << i << " is stored as a PNG";
  }
}

TEST(icons, every_image_is_opaque_enough_with_indigo_corners) {
  for (const std::uint32_t size : {16u, 32u, 48u, 64u, 128u, 256u}) {
    auto image = gen::decode_ico_image(ico(), size);
    ASSERT_TRUE(image) << size << ": " << image.error().message;
    const auto& px = image->pixels;
    ASSERT_EQ(px.size(), std::size_t{size} * size * 4);
    std::uint8_t lowest = 255;
    for (std::size_t i = 3; i < px.size(); i += 4) lowest = std::min(lowest, px[i]);
    // This is the lowest alpha over all pixels. The 16-pixel image must reach 248 and the larger
    // ones 243.
    EXPECT_GE(lowest, size == 16 ? 248 : 243) << size;
    // For size n the corners are pixels 0, n−1, n(n−1) and n²−1; for 16 that is 0, 15, 240 and
    // 255. Each index is multiplied by 4 to reach its RGBA bytes.
    for (const std::size_t corner :
         {std::size_t{0}, std::size_t{size - 1}, std::size_t{size} * (size - 1),
          std::size_t{size} * size - 1}) {
      const std::uint8_t* p = px.data() + corner * 4;
      EXPECT_TRUE(p[0] == 0x53 && p[1] == 0x4A && p[2] == 0xB7 && p[3] == 0xFF)
          << size << "-pixel image, corner pixel " << corner;
    }
  }
}

TEST(icons, committed_files_are_what_the_generator_draws) {
  std::vector<gen::png_bytes> images;
  const int sizes[] = {16, 32, 48, 64, 128, 256};
  for (const int size : sizes) {
    auto png = gen::draw_icon_png(size);
    ASSERT_TRUE(png) << png.error().message;
    images.push_back(std::move(*png));
  }
  // The comparison is byte for byte, so any change to the drawing code means regenerating both
  // committed files.
  EXPECT_EQ(gen::make_ico(images, sizes), ico())
      << "icons/icon.ico is stale: build the redraw-icons target and commit the result";
  auto large = gen::draw_icon_png(512);
  ASSERT_TRUE(large);
  EXPECT_EQ(*large, read_bytes(TERVALO_ICONS_DIR "/icon.png"))
      << "icons/icon.png is stale: build the redraw-icons target and commit the result";
}

TEST(icons, decoding_refuses_files_that_are_not_icons) {
  const std::vector<std::uint8_t> not_icon = {'G', 'I', 'F', '8', '9', 'a'};
  EXPECT_FALSE(gen::decode_ico_image(not_icon, 16));
  // Forty bytes hold the header and two full entries but end inside the third, so decoding must
  // notice the short directory.
  EXPECT_FALSE(gen::decode_ico_image({ico().data(), 40}, 16)) << "directory cut short";
  EXPECT_FALSE(gen::decode_ico_image(ico(), 24)) << "no such size";
}

}  // namespace
