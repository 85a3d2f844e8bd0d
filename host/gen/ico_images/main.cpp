// Build-time tool: writes each PNG image of an .ico file as <dir>/<size>x<size>.png, so the
// package can install the program's icon at every size the .ico holds.
// Usage: ico_images <file.ico> <dir>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Reads width bytes starting at at as one little-endian number, so the bytes 0x10 0x00 with width
// 2 give 16; the caller must keep at + width within bytes.
std::uint32_t little_endian(const std::vector<unsigned char>& bytes, std::size_t at,
                            std::size_t width) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < width; ++i) {
    value |= static_cast<std::uint32_t>(bytes[at + i]) << (8 * i);
  }
  return value;
}

int fail(const std::string& message) {
  std::cerr << "ico_images: " << message << "\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return fail("usage: ico_images <file.ico> <dir>");
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) return fail(std::string("cannot read ") + argv[1]);
  const std::vector<unsigned char> ico{std::istreambuf_iterator<char>(in), {}};
  // The size test comes first so that both reads stay in range: the header's first word must be 0
  // and its type word 1.
  if (ico.size() < 6 || little_endian(ico, 0, 2) != 0 || little_endian(ico, 2, 2) != 1) {
    return fail("not an icon file");
  }
  const std::uint32_t count = little_endian(ico, 4, 2);
  // Each directory entry takes 16 bytes after the 6-byte header, so a count of 3 needs at least 54
  // bytes before any entry is read.
  if (count == 0 || ico.size() < 6 + 16 * std::size_t{count}) return fail("truncated directory");
  static const unsigned char png_signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::filesystem::create_directories(argv[2]);
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::size_t entry = 6 + 16 * std::size_t{i};
    // A width or height byte of 0 stands for 256, so the largest image is written as 256x256.png.
    const std::uint32_t width = ico[entry] ? ico[entry] : 256;
    const std::uint32_t height = ico[entry + 1] ? ico[entry + 1] : 256;
    const std::uint32_t size = little_endian(ico, entry + 8, 4);
    const std::uint32_t offset = little_endian(ico, entry + 12, 4);
    // Widening to std::size_t keeps offset + size from wrapping in 32 bits, and the minimum size
    // keeps the memcmp below inside the image.
    if (std::size_t{offset} + size > ico.size() || size < sizeof png_signature) {
      return fail("image " + std::to_string(i + 1) + " lies outside the file");
    }
    if (std::memcmp(&ico[offset], png_signature, sizeof png_signature) != 0) {
      return fail("image " + std::to_string(i + 1) + " is not stored as PNG");
    }
    // Two entries with the same dimensions get the same name, so the later one replaces the
    // earlier file.
    const auto name = std::to_string(width) + "x" + std::to_string(height) + ".png";
    std::ofstream out(std::filesystem::path(argv[2]) / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(&ico[offset]), size);
    if (!out) return fail("cannot write " + name);
  }
  return 0;
}
