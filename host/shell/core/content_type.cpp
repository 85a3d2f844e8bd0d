// Content types by extension and by magic bytes.
#include "shell/content_type.hpp"

#include <array>
#include <cstdint>

namespace shell {
namespace {

using byte_span = std::span<const std::uint8_t>;

// Exactly five byte values count as whitespace; any other byte ends the skip in skip_whitespace.
bool is_whitespace(std::uint8_t b) {
  return b == 0x09 || b == 0x0A || b == 0x0C || b == 0x0D || b == 0x20;
}

// Only lower-case ASCII letters change, so the patterns compared against it must be written in
// upper case.
std::uint8_t ascii_upper(std::uint8_t b) {
  return (b >= 'a' && b <= 'z') ? static_cast<std::uint8_t>(b - 0x20) : b;
}

// Returns false instead of reading past the end when fewer bytes remain than the pattern needs;
// the size_t sum cannot overflow for any real span.
bool starts_with_at(byte_span bytes, std::size_t at, std::string_view pattern) {
  if (bytes.size() < at + pattern.size()) return false;
  for (std::size_t i = 0; i < pattern.size(); ++i)
    if (bytes[at + i] != static_cast<std::uint8_t>(pattern[i])) return false;
  return true;
}

// Returns the index of the first byte that is not whitespace, or the size when every byte is.
std::size_t skip_whitespace(byte_span bytes) {
  std::size_t i = 0;
  while (i < bytes.size() && is_whitespace(bytes[i])) ++i;
  return i;
}

// After leading whitespace: the tag, any letter case, then ">" or a space.
bool matches_html_tag(byte_span bytes, std::string_view tag) {
  // For example "  <p>" has at = 2, "<P" matches after upper-casing, and ">" ends it, giving html.
  const std::size_t at = skip_whitespace(bytes);
  // One byte beyond the tag must exist, so input that ends right after a tag is not matched.
  if (bytes.size() < at + tag.size() + 1) return false;
  for (std::size_t i = 0; i < tag.size(); ++i)
    if (ascii_upper(bytes[at + i]) != static_cast<std::uint8_t>(tag[i])) return false;
  const std::uint8_t end = bytes[at + tag.size()];
  // Requiring a space or ">" keeps "<B" from matching "<BODY" and "<A" from matching any longer
  // tag name.
  return end == 0x20 || end == 0x3E;
}

// Tags are tried in array order and any match gives text/html. The xml check also skips leading
// whitespace, but pdf must start at the first byte.
std::optional<std::string_view> scriptable_type(byte_span bytes) {
  static constexpr std::array<std::string_view, 17> html_tags = {"<!DOCTYPE HTML",
                                                                 "<HTML",
                                                                 "<HEAD",
                                                                 "<SCRIPT",
                                                                 "<IFRAME",
                                                                 "<H1",
                                                                 "<DIV",
                                                                 "<FONT",
                                                                 "<TABLE",
                                                                 "<A",
                                                                 "<STYLE",
                                                                 "<TITLE",
                                                                 "<B",
                                                                 "<BODY",
                                                                 "<BR",
                                                                 "<P",
                                                                 "<!--"};
  for (const auto tag : html_tags)
    if (matches_html_tag(bytes, tag)) return "text/html";
  if (starts_with_at(bytes, skip_whitespace(bytes), "<?xml")) return "text/xml";
  if (starts_with_at(bytes, 0, "%PDF-")) return "application/pdf";
  return std::nullopt;
}

// A byte-order mark gives text/plain, which detect_content_type replaces with the type by
// extension.
std::optional<std::string_view> text_type(byte_span bytes) {
  if (starts_with_at(bytes, 0, "%!PS-Adobe-")) return "application/postscript";
  if (starts_with_at(bytes, 0, "\xFE\xFF") || starts_with_at(bytes, 0, "\xFF\xFE") ||
      starts_with_at(bytes, 0, "\xEF\xBB\xBF"))
    return "text/plain";
  return std::nullopt;
}

// "RIFF", four bytes of size, then the form type.
bool riff_form(byte_span bytes, std::string_view form) {
  return starts_with_at(bytes, 0, "RIFF") && starts_with_at(bytes, 8, form);
}

// Rules run in this order and the first match wins.
std::optional<std::string_view> image_type(byte_span bytes) {
  using namespace std::string_view_literals;
  if (starts_with_at(bytes, 0, "\x00\x00\x01\x00"sv) ||
      starts_with_at(bytes, 0, "\x00\x00\x02\x00"sv))
    return "image/x-icon";
  if (starts_with_at(bytes, 0, "BM")) return "image/bmp";
  if (starts_with_at(bytes, 0, "GIF87a") || starts_with_at(bytes, 0, "GIF89a")) return "image/gif";
  if (riff_form(bytes, "WEBPVP")) return "image/webp";
  if (starts_with_at(bytes, 0, "\x89PNG\r\n\x1A\n")) return "image/png";
  if (starts_with_at(bytes, 0, "\xFF\xD8\xFF")) return "image/jpeg";
  return std::nullopt;
}

// The caller must make sure four bytes exist from at; no check is made here.
std::uint32_t read_be32(byte_span bytes, std::size_t at) {
  return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
         (std::uint32_t{bytes[at + 2]} << 8) | std::uint32_t{bytes[at + 3]};
}

// An "ftyp" box whose major or a compatible brand begins with "mp4".
bool is_mp4(byte_span bytes) {
  // The 12-byte minimum makes the read_be32 below and the brand check at 8 stay in range.
  if (bytes.size() < 12) return false;
  const std::uint32_t box_size = read_be32(bytes, 0);
  // The declared box size must fit in the given bytes, be a multiple of 4 and be at least 12.
  if (bytes.size() < box_size || box_size % 4 != 0 || box_size < 12) return false;
  if (!starts_with_at(bytes, 4, "ftyp")) return false;
  if (starts_with_at(bytes, 8, "mp4")) return true;
  // Compatible brands start at 16, bytes 12 to 15 being skipped. For a box of 24, offsets 16 and
  // 20 are checked; 24 stops the loop since 27 > 24.
  for (std::size_t at = 16; at + 3 <= box_size; at += 4)
    if (starts_with_at(bytes, at, "mp4")) return true;
  return false;
}

// The length of an EBML variable-size integer starting at at.
std::size_t vint_length(byte_span bytes, std::size_t at) {
  // Counts the leading zero bits of the first byte plus one, capped at 8: 0x80 gives 1, 0x40 gives
  // 2, 0x00 gives 8. The caller must make sure the byte at at exists.
  std::uint8_t mask = 0x80;
  std::size_t length = 1;
  while (length < 8 && (bytes[at] & mask) == 0) {
    mask = static_cast<std::uint8_t>(mask >> 1);
    ++length;
  }
  return length;
}

// An EBML header whose DocType element, within the first 38 bytes, says "webm".
bool is_webm(byte_span bytes) {
  if (!starts_with_at(bytes, 0, "\x1A\x45\xDF\xA3")) return false;
  // Scans offsets 4 to 37 for the two-byte id 0x42 0x82; the extra byte it reads is kept in range
  // by at + 1 < size.
  for (std::size_t at = 4; at + 1 < bytes.size() && at < 38; ++at) {
    if (bytes[at] != 0x42 || bytes[at + 1] != 0x82) continue;
    std::size_t value = at + 2;
    // The id is the last thing in the buffer, so there is no size byte to read.
    if (value >= bytes.size()) return false;
    // Skips the element's size field; if that runs past the end, starts_with_at returns false.
    value += vint_length(bytes, value);
    // Only the first occurrence of the id is judged; a later one is never examined.
    return starts_with_at(bytes, value, "webm");
  }
  return false;
}

// Default construction gives an invalid frame, used for every rejection in mp3_header.
struct mp3_frame {
  bool valid = false;
  std::size_t size = 0;
};

// One MPEG audio frame header at at, with the size of its frame.
mp3_frame mp3_header(byte_span bytes, std::size_t at) {
  // Four header bytes are needed; shorter input is no frame.
  if (bytes.size() < at + 4) return {};
  // The first byte must be 0xFF and the top three bits of the second must all be set.
  if (bytes[at] != 0xFF || (bytes[at + 1] & 0xE0) != 0xE0) return {};
  const unsigned layer = (bytes[at + 1] & 0x06u) >> 1;
  const unsigned bit_rate = (bytes[at + 2] & 0xF0u) >> 4;
  const unsigned sample_rate = (bytes[at + 2] & 0x0Cu) >> 2;
  // These three field values are rejected outright, which also keeps the bit-rate and frequency
  // indexes inside their tables.
  if (layer == 0 || bit_rate == 15 || sample_rate == 3) return {};
  const unsigned version = (bytes[at + 1] & 0x18u) >> 3;
  static constexpr std::array<unsigned, 15> mpeg1_rates = {0,      32000,  40000,  48000,  56000,
                                                           64000,  80000,  96000,  112000, 128000,
                                                           160000, 192000, 224000, 256000, 320000};
  static constexpr std::array<unsigned, 15> mpeg2_rates = {0,     8000,   16000,  24000,  32000,
                                                           40000, 48000,  56000,  64000,  80000,
                                                           96000, 112000, 128000, 144000, 160000};
  static constexpr std::array<unsigned, 3> frequencies = {44100, 48000, 32000};
  // Odd version values use the first rate table and even ones the second; the frequency table is
  // the same for both.
  const unsigned rate = (version & 1u) ? mpeg1_rates[bit_rate] : mpeg2_rates[bit_rate];
  const unsigned scale = version == 1 ? 72 : 144;
  // Version 3, bit-rate index 9 and frequency index 0 give 128000 × 144 / 44100 = 417 after
  // integer division; the padding bit makes it 418.
  std::size_t size = rate * scale / frequencies[sample_rate];
  // The padding bit adds one byte to the frame.
  if (bytes[at + 2] & 0x02u) ++size;
  return {true, size};
}

// Without an ID3 tag: two frame headers in a row, the second where the first frame ends.
bool is_mp3_without_id3(byte_span bytes) {
  // A bit rate of 0 gives size 0, and a size under 4 would put the second header inside the first,
  // so both are rejected.
  const mp3_frame first = mp3_header(bytes, 0);
  if (!first.valid || first.size < 4) return false;
  return mp3_header(bytes, first.size).valid;
}

// The first matching rule wins: an ID3 tag is accepted before any frame check, and the two-frame
// mp3 test runs last.
std::optional<std::string_view> audio_video_type(byte_span bytes) {
  if (starts_with_at(bytes, 0, "FORM") && starts_with_at(bytes, 8, "AIFF")) return "audio/aiff";
  if (starts_with_at(bytes, 0, "ID3")) return "audio/mpeg";
  using namespace std::string_view_literals;
  if (starts_with_at(bytes, 0, "OggS\x00"sv)) return "application/ogg";
  if (starts_with_at(bytes, 0, "MThd\x00\x00\x00\x06"sv)) return "audio/midi";
  if (riff_form(bytes, "AVI ")) return "video/avi";
  if (riff_form(bytes, "WAVE")) return "audio/wave";
  if (is_mp4(bytes)) return "video/mp4";
  if (is_webm(bytes)) return "video/webm";
  if (is_mp3_without_id3(bytes)) return "audio/mpeg";
  return std::nullopt;
}

// Checked last by sniff_content_type, after every other group.
std::optional<std::string_view> archive_type(byte_span bytes) {
  using namespace std::string_view_literals;
  if (starts_with_at(bytes, 0, "\x1F\x8B\x08")) return "application/x-gzip";
  if (starts_with_at(bytes, 0, "PK\x03\x04")) return "application/zip";
  if (starts_with_at(bytes, 0, "Rar!\x1A\x07\x00"sv)) return "application/x-rar-compressed";
  return std::nullopt;
}

}  // namespace

// Only the text after the last dot is compared, case-sensitively; with no dot the whole path is
// compared. For example "a.tar.gz" looks up "gz" and "page.CSS" looks up "CSS", both finding
// nothing.
std::string_view content_type_by_extension(std::string_view path) noexcept {
  const std::size_t dot = path.rfind('.');
  const std::string_view ext = dot == std::string_view::npos ? path : path.substr(dot + 1);
  struct row {
    std::string_view ext, type;
  };
  static constexpr std::array<row, 16> table = {{
      {"bin", "application/octet-stream"},
      {"css", "text/css"},
      {"less", "text/css"},
      {"sass", "text/css"},
      {"styl", "text/css"},
      {"csv", "text/csv"},
      {"html", "text/html"},
      {"ico", "image/vnd.microsoft.icon"},
      {"js", "text/javascript"},
      {"mjs", "text/javascript"},
      {"json", "application/json"},
      {"jsonld", "application/ld+json"},
      {"mp4", "video/mp4"},
      {"rtf", "application/rtf"},
      {"svg", "image/svg+xml"},
      {"txt", "text/plain"},
  }};
  for (const auto& r : table)
    if (r.ext == ext) return r.type;
  // Anything not in the table, including a path with no extension, is served as text/html.
  return "text/html";
}

// The groups run in this order, so html and xml detection win over every binary signature.
std::optional<std::string_view> sniff_content_type(std::span<const std::uint8_t> bytes) noexcept {
  for (auto rule : {scriptable_type, text_type, image_type, audio_video_type, archive_type})
    if (auto type = rule(bytes)) return type;
  return std::nullopt;
}

std::string_view detect_content_type(std::span<const std::uint8_t> bytes,
                                     std::string_view path) noexcept {
  // SVG files go by extension first, because their bytes can sniff as text/xml or text/html.
  if (path.ends_with(".svg")) return content_type_by_extension(path);
  const auto sniffed = sniff_content_type(bytes);
  // When sniffing finds nothing or only a byte-order mark, the extension decides: a BOM-prefixed
  // "a.css" gets text/css.
  if (!sniffed || *sniffed == "text/plain") return content_type_by_extension(path);
  return *sniffed;
}

}  // namespace shell
