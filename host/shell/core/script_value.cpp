// JSON writing for values that go back to page script.
#include "shell/script_value.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace shell {

// Searches the members in order, so with duplicate keys the first one wins. A value that is not an
// object gives nullptr.
const script_value* script_value::member(std::string_view key) const {
  const script_object* members = object();
  if (!members) return nullptr;
  for (const auto& [name, value] : *members) {
    if (name == key) return &value;
  }
  return nullptr;
}

namespace {

void write_text(std::string_view text, std::string& out) {
  out += '"';
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else if (c == 0xE2 && i + 2 < text.size() &&
               static_cast<unsigned char>(text[i + 1]) == 0x80 &&
               (static_cast<unsigned char>(text[i + 2]) == 0xA8 ||
                static_cast<unsigned char>(text[i + 2]) == 0xA9)) {
      out += static_cast<unsigned char>(text[i + 2]) == 0xA8 ? "\\u2028" : "\\u2029";
      i += 2;
    } else {
      // Every other byte, including any in ill-formed UTF-8, is copied unchanged.
      out += static_cast<char>(c);
    }
  }
  out += '"';
}

void write_number(double d, std::string& out) {
  // JSON has no infinities or NaN; a script reads them as null, as JSON.stringify writes them.
  if (!std::isfinite(d)) {
    out += "null";
    return;
  }
  char buf[32];
  // With no format given, to_chars writes the shortest text that reads back as the same double,
  // such as "0.1" or "1e+21". Thirty-two bytes hold the longest such form.
  const auto written = std::to_chars(buf, buf + sizeof buf, d);
  out.append(buf, written.ptr);
}

void write(const script_value& value, std::string& out) {
  struct visitor {
    std::string& out;
    void operator()(std::nullptr_t) { out += "null"; }
    void operator()(bool b) { out += b ? "true" : "false"; }
    void operator()(double d) { write_number(d, out); }
    void operator()(const std::string& s) { write_text(s, out); }
    // Arrays and objects recurse through write, so stack depth follows the value's nesting. Object
    // members are written in their stored order.
    void operator()(const script_array& items) {
      out += '[';
      for (std::size_t i = 0; i < items.size(); ++i) {
        if (i) out += ',';
        write(items[i], out);
      }
      out += ']';
    }
    void operator()(const script_object& members) {
      out += '{';
      for (std::size_t i = 0; i < members.size(); ++i) {
        if (i) out += ',';
        write_text(members[i].first, out);
        out += ':';
        write(members[i].second, out);
      }
      out += '}';
    }
  };
  std::visit(visitor{out}, value.data);
}

}  // namespace

std::string to_json(const script_value& value) {
  std::string out;
  write(value, out);
  return out;
}

}  // namespace shell
