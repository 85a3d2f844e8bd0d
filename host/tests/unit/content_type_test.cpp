// Content types by extension and by magic bytes.
#include "shell/content_type.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

// A view of the string's bytes without copying; the string must outlive the span.
std::span<const std::uint8_t> bytes_of(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// The text after the last dot decides, case-sensitively, so "p.SVG" and unknown ones such as
// ".png" fall back to text/html; a name without a dot is looked up whole, which is why "svg" maps
// to image/svg+xml while "no_dot", "trailing." and "" do not.
TEST(content_type, by_extension) {
  const std::pair<const char*, const char*> cases[] = {
      {"a.bin", "application/octet-stream"},
      {"site.css", "text/css"},
      {"x.less", "text/css"},
      {"x.sass", "text/css"},
      {"x.styl", "text/css"},
      {"t.csv", "text/csv"},
      {"index.html", "text/html"},
      {"favicon.ico", "image/vnd.microsoft.icon"},
      {"app.js", "text/javascript"},
      {"m.mjs", "text/javascript"},
      {"d.json", "application/json"},
      {"d.jsonld", "application/ld+json"},
      {"v.mp4", "video/mp4"},
      {"r.rtf", "application/rtf"},
      {"p.svg", "image/svg+xml"},
      {"r.txt", "text/plain"},
      {"p.SVG", "text/html"},
      {"logo.png", "text/html"},
      {"no_dot", "text/html"},
      {"svg", "image/svg+xml"},
      {"archive.tar.json", "application/json"},
      {"trailing.", "text/html"},
      {"", "text/html"},
  };
  for (const auto& [path, type] : cases)
    EXPECT_EQ(shell::content_type_by_extension(path), type) << path;
}

TEST(content_type, sniffs_the_signatures_of_unknown_resources) {
  using namespace std::string_literals;
  // HTML openers may follow whitespace and match in any case, but the tag name must end at a space
  // or '>'; BOMs give text/plain; the MP4 cases are an ftyp box of 24 bytes whose brands belong to
  // MP4.
  const std::pair<std::string, const char*> cases[] = {
      {"<!DOCTYPE html>", "text/html"},
      {" \t\r\n\f<html lang=sr>", "text/html"},
      {"<HeAd>", "text/html"},
      {"<script>x</script>", "text/html"},
      {"<iframe ", "text/html"},
      {"<h1>T</h1>", "text/html"},
      {"<div>", "text/html"},
      {"<font>", "text/html"},
      {"<table>", "text/html"},
      {"<a href=x>", "text/html"},
      {"<style>", "text/html"},
      {"<title>", "text/html"},
      {"<b>", "text/html"},
      {"<body>", "text/html"},
      {"<br>", "text/html"},
      {"<p>", "text/html"},
      {"<!-- c -->", "text/html"},
      {"<?xml version=\"1.0\"?>", "text/xml"},
      {"%PDF-1.7", "application/pdf"},
      {"%!PS-Adobe-3.0", "application/postscript"},
      {"\xFE\xFF\x00h", "text/plain"},
      {"\xFF\xFEh\x00", "text/plain"},
      {"\xEF\xBB\xBFtext", "text/plain"},
      {"\x00\x00\x01\x00rest"s, "image/x-icon"},
      {"\x00\x00\x02\x00rest"s, "image/x-icon"},
      {"BMxxxx", "image/bmp"},
      {"GIF87a..", "image/gif"},
      {"GIF89a..", "image/gif"},
      {"RIFF\x10\x00\x00\x00WEBPVP8 "s, "image/webp"},
      {"\x89PNG\r\n\x1A\n\x00\x00"s, "image/png"},
      {"\xFF\xD8\xFF\xE0", "image/jpeg"},
      {"FORM\x00\x00\x00\x10"
       "AIFF"s,
       "audio/aiff"},
      {"ID3\x03", "audio/mpeg"},
      {"OggS\x00\x02"s, "application/ogg"},
      {"MThd\x00\x00\x00\x06\x00\x01"s, "audio/midi"},
      {"RIFF\x10\x00\x00\x00"
       "AVI LIST"s,
       "video/avi"},
      {"RIFF\x10\x00\x00\x00WAVEfmt "s, "audio/wave"},
      {"\x00\x00\x00\x18"
       "ftypmp42\x00\x00\x00\x00"
       "isommp41"s,
       "video/mp4"},
      {"\x00\x00\x00\x18"
       "ftypisom\x00\x00\x00\x00"
       "avc1mp41"s,
       "video/mp4"},
      {"\x1A\x45\xDF\xA3\x9F\x42\x86\x81\x01\x42\x82\x84webm"s, "video/webm"},
      {"\x1F\x8B\x08\x00", "application/x-gzip"},
      {"PK\x03\x04", "application/zip"},
      {"Rar!\x1A\x07\x00\x01"s, "application/x-rar-compressed"},
  };
  for (const auto& [data, type] : cases) {
    const auto sniffed = shell::sniff_content_type(bytes_of(data));
    ASSERT_TRUE(sniffed.has_value()) << type;
    EXPECT_EQ(*sniffed, type) << "bytes for " << type;
  }
}

// Frame length is 144 × 128000 / 44100 = 417.96, cut to 417, so the second header sits at byte
// 417; spoiling that byte leaves a lone header, which is not enough.
TEST(content_type, mp3_frames_without_a_tag_need_two_headers_in_a_row) {
  // MPEG-1 Layer III, 128 kbit/s, 44.1 kHz, no padding: frames of 417 bytes.
  std::string two_frames(417 + 4, '\0');
  const std::string header("\xFF\xFB\x90\x00", 4);
  two_frames.replace(0, 4, header);
  two_frames.replace(417, 4, header);
  EXPECT_EQ(shell::sniff_content_type(bytes_of(two_frames)), "audio/mpeg");
  std::string one_frame = two_frames;
  one_frame[417] = 'x';
  EXPECT_FALSE(shell::sniff_content_type(bytes_of(one_frame)).has_value());
}

// Each input stops just short of a rule: text before a tag, a tag not ended, a misspelt doctype,
// whitespace before a non-HTML signature, WEBP without its chunk, ftyp brands outside MP4 or a box
// size of 25, a Matroska doctype that is not "webm", and the wrong PK record.
TEST(content_type, near_misses_are_not_recognised) {
  using namespace std::string_literals;
  for (const std::string& data :
       {""s, "<htmlx>"s, "<p"s, "x<html>"s, "<!DOCTYPE htm>"s, " %PDF-1.4"s, "GIF88a"s,
        "RIFF\x10\x00\x00\x00WEBP"s,
        "\x00\x00\x00\x18"
        "ftypisom\x00\x00\x00\x00"
        "avc1iso2"s,
        "\x00\x00\x00\x19"
        "ftypmp42\x00\x00\x00\x00"
        "isommp41x"s,
        "\x1A\x45\xDF\xA3\x9F\x42\x86\x81\x01\x42\x82\x84matr"s, "plain words"s, "PK\x05\x06"s}) {
    EXPECT_FALSE(shell::sniff_content_type(bytes_of(data)).has_value()) << data;
  }
}

// A sniffed type beats the extension ("logo.png" holding a page stays text/html) except for paths
// ending in lower-case ".svg"; when sniffing finds nothing, or finds only a BOM's text/plain, the
// extension decides, and "data" falls back to text/html.
TEST(content_type, detection_prefers_bytes_except_for_svg_paths) {
  const std::string page = "<!DOCTYPE html><html>";
  const std::string png = "\x89PNG\r\n\x1A\n";
  const std::string plain = "just text";
  const std::string bom = "\xEF\xBB\xBFtext";
  // Holds references to the strings above, which outlive the table.
  struct detect_case {
    const std::string& data;
    const char* path;
    const char* type;
  } cases[] = {
      {page, "index.html", "text/html"},  {page, "logo.png", "text/html"},
      {page, "favicon.ico", "text/html"}, {page, "picture.svg", "image/svg+xml"},
      {page, "picture.SVG", "text/html"}, {png, "picture.svg", "image/svg+xml"},
      {png, "x.js", "image/png"},         {plain, "app.js", "text/javascript"},
      {plain, "data", "text/html"},       {bom, "notes.txt", "text/plain"},
      {bom, "style.css", "text/css"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(shell::detect_content_type(bytes_of(c.data), c.path), c.type) << c.path;
}

}  // namespace
