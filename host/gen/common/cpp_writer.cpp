// Reading inputs and writing C++ source text for the generators.
#include "cpp_writer.hpp"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace gen {

// Opening and reading fail with different messages; an empty file reads as an empty text, since
// only a bad stream counts as failure.
shell::result<std::string> read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return shell::make_error("cannot open " + path);
  std::ostringstream content;
  content << in.rdbuf();
  if (in.bad()) return shell::make_error("cannot read " + path);
  return content.str();
}

// The stream is closed before the last check, so bytes still buffered that cannot be flushed
// surface as "cannot write".
shell::result<void> write_file(const std::string& path, std::string_view content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return shell::make_error("cannot create " + path);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
  out.close();
  if (!out) return shell::make_error("cannot write " + path);
  return {};
}

// Each byte becomes "0x%02x," (six characters with the NUL, within cell), so the last byte keeps a
// trailing comma. A line break comes before bytes 0, 16, 32 and so on; empty data gives "{\n}".
std::string cpp_byte_array(std::span<const std::uint8_t> data) {
  std::string out = "{";
  char cell[8];
  for (std::size_t i = 0; i < data.size(); ++i) {
    out += (i % 16 == 0) ? "\n    " : " ";
    std::snprintf(cell, sizeof cell, "0x%02x,", static_cast<unsigned>(data[i]));
    out += cell;
  }
  out += "\n}";
  return out;
}

std::string cpp_string_literal(std::string_view text) {
  std::string out = "\"";
  char cell[8];
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u >= 0x20 && u < 0x7f && c != '?') {
      out += c;
    } else {
      // With u at most 255 the escape is always exactly three octal digits, so a digit that
      // follows cannot extend it.
      std::snprintf(cell, sizeof cell, "\\%03o", u);
      out += cell;
    }
  }
  out += '"';
  return out;
}

// The last "::" splits, so "a::b::f" gives space "a::b" and name "f"; "::f" gives an empty space,
// and "a::" fails for want of a name.
shell::result<qualified_name> split_qualified_name(std::string_view text) {
  const std::size_t cut = text.rfind("::");
  qualified_name q;
  if (cut == std::string_view::npos) {
    q.name = std::string(text);
  } else {
    q.space = std::string(text.substr(0, cut));
    q.name = std::string(text.substr(cut + 2));
  }
  if (q.name.empty()) return shell::make_error("no function name in '" + std::string(text) + "'");
  return q;
}

std::string in_namespace(const std::string& space, const std::string& code) {
  if (space.empty()) return code;
  return "namespace " + space + " {\n\n" + code + "\n}  // namespace " + space + "\n";
}

}  // namespace gen
