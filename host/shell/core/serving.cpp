// Page serving: request paths, the candidate chain, responses and their header block.
#include "shell/serving.hpp"

#include <algorithm>
#include <array>

#include "shell/content_type.hpp"
#include "shell/text.hpp"

namespace shell {
namespace {

bool is_alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_hex(char c) { return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// True for non-empty text made only of letters, digits and the listed symbols, which is the
// character set HTTP allows in methods and header names.
bool is_token(std::string_view s) {
  static constexpr std::string_view extra = "!#$%&'*+-.^_`|~";
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
    return is_alpha(c) || is_digit(c) || extra.find(c) != std::string_view::npos;
  });
}

// Tab, visible ASCII, space and bytes of 0x80 and above; never CR, LF, NUL or DEL.
bool is_field_value(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u == 0x09 || (u >= 0x20 && u != 0x7F);
  });
}

// A scheme, ":" and only characters a URI may hold, every "%" starting an escape.
bool is_uri(std::string_view s) {
  const std::size_t colon = s.find(':');
  // The scheme must start with a letter and go on with letters, digits, "+", "-" or ".", so "1x:a"
  // and ":a" fail.
  if (colon == std::string_view::npos || colon == 0 || !is_alpha(s[0])) return false;
  for (std::size_t i = 1; i < colon; ++i)
    if (!is_alpha(s[i]) && !is_digit(s[i]) && s[i] != '+' && s[i] != '-' && s[i] != '.')
      return false;
  static constexpr std::string_view allowed = "-._~:/?#[]@!$&'()*+,;=";
  for (std::size_t i = colon + 1; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '%') {
      // A "%" needs two hex digits after it, and the index then skips past them. So "a:%2" and
      // "a:%zz" fail, while "a:%2F" passes.
      if (i + 2 >= s.size() || !is_hex(s[i + 1]) || !is_hex(s[i + 2])) return false;
      i += 2;
    } else if (!is_alpha(c) && !is_digit(c) && allowed.find(c) == std::string_view::npos) {
      return false;
    }
  }
  return true;
}

// Changes only ASCII capitals and copies every other byte unchanged.
std::string lowercase(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// Stricter than is_field_value: it takes only tab and printable ASCII, so bytes of 0x80 and above
// are refused here too.
bool is_header_block_value(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u == 0x09 || (u >= 0x20 && u <= 0x7E);
  });
}

}  // namespace

std::string request_filter(std::string_view scheme) {
  return std::string(scheme) + "://" + std::string(origin_label) + ".*";
}

// Needs the scheme, then "://", then the origin label and then a dot. A label followed by anything
// but a dot, or by nothing, does not match.
bool matches_request_filter(std::string_view url, std::string_view scheme) noexcept {
  if (!url.starts_with(scheme)) return false;
  url.remove_prefix(scheme.size());
  if (!url.starts_with("://")) return false;
  url.remove_prefix(3);
  return url.starts_with(origin_label) && url.substr(origin_label.size()).starts_with(".");
}

result<page_request> form_page_request(std::string method, std::string url,
                                       std::vector<http_header> headers, bytes body) {
  // Checks the method, then each header, then the URL, and the first failure names which one was
  // invalid.
  if (!is_token(method)) return make_error("invalid HTTP method");
  for (const auto& h : headers) {
    if (!is_token(h.name)) return make_error("invalid HTTP header name");
    if (!is_field_value(h.value)) return make_error("invalid HTTP header value");
  }
  if (!is_uri(url)) return make_error("invalid URI");
  return page_request{std::move(method), std::move(url), std::move(headers), std::move(body)};
}

std::string request_path_from_url(std::string_view url) {
  // Query and fragment are cut off first, so their text never reaches the path.
  url = url.substr(0, url.find_first_of("?#"));
  std::string_view raw;
  // A URL outside the private origin leaves raw empty, so it is served as "index.html".
  if (url.starts_with(private_origin)) raw = url.substr(private_origin.size());
  // One trailing slash is dropped, then the text is percent-decoded and its UTF-8 repaired. For
  // example, the private origin followed by "/docs/a%20b.html?x=1" becomes "docs/a b.html".
  if (raw.ends_with('/')) raw.remove_suffix(1);
  std::string path = to_valid_utf8(percent_decode(raw));
  if (path.empty()) return "index.html";
  if (path.front() == '/') path.erase(0, 1);
  return path;
}

result<served_asset> resolve_asset(const asset_source& assets, std::string_view request_path) {
  const std::string path(request_path);
  // For "guide" the candidates are "guide", "guide.html", "guide/index.html" and finally
  // "index.html", and the first one the source loads wins. Because the last candidate is the index
  // page, the not-found error comes only when that page is missing too.
  for (const std::string& candidate :
       {path, path + ".html", path + "/index.html", std::string("index.html")}) {
    const std::string key = table_key_from_path(candidate);
    auto found = assets.load(key);
    if (!found) continue;
    served_asset asset;
    asset.body = std::move(*found);
    const std::string_view text(reinterpret_cast<const char*>(asset.body.data()),
                                asset.body.size());
    // Only bodies whose key ends in ".html" are checked, and invalid UTF-8 in them is replaced
    // rather than refused. Other bodies are served byte for byte.
    if (key.ends_with(".html") && !is_valid_utf8(text)) {
      const std::string repaired = to_valid_utf8(text);
      asset.body.assign(repaired.begin(), repaired.end());
    }
    // The type is detected from the requested path, not from the matched key. So "guide" served
    // from "guide.html" is detected by the name "guide".
    asset.content_type = std::string(detect_content_type(asset.body, request_path));
    return asset;
  }
  return make_error("asset not found: " + path);
}

page_response make_page_response(result<served_asset> resolved) {
  const std::string origin(private_origin);
  // A failed lookup becomes a 500 whose plain-text body is the error message. Both outcomes carry
  // the private origin as the allowed origin.
  if (!resolved) {
    const std::string& text = resolved.error().message;
    return {500,
            {{"content-type", "text/plain"}, {"access-control-allow-origin", origin}},
            bytes(text.begin(), text.end())};
  }
  served_asset& asset = resolved.value();
  return {
      200,
      {{"access-control-allow-origin", origin}, {"content-type", std::move(asset.content_type)}},
      std::move(asset.body)};
}

page_response build_page_response(const asset_source& assets, const page_request& request) {
  return make_page_response(resolve_asset(assets, request_path_from_url(request.url)));
}

page_response bad_request_response() { return {400, {}, {}}; }

// Each kept header becomes one "name: value" line with its name lowercased. A header whose value
// holds anything but tab and printable ASCII is dropped whole, not trimmed.
std::string header_block(const std::vector<http_header>& headers) {
  std::string block;
  for (const auto& h : headers) {
    if (!is_header_block_value(h.value)) continue;
    block += lowercase(h.name);
    block += ": ";
    block += h.value;
    block += '\n';
  }
  return block;
}

// Finds the phrase by a linear search of the table below.
std::string_view reason_phrase(std::uint16_t status) noexcept {
  struct row {
    std::uint16_t status;
    std::string_view phrase;
  };
  static constexpr row phrases[] = {
      {100, "Continue"},
      {101, "Switching Protocols"},
      {102, "Processing"},
      {103, "Early Hints"},
      {200, "OK"},
      {201, "Created"},
      {202, "Accepted"},
      {203, "Non-Authoritative Information"},
      {204, "No Content"},
      {205, "Reset Content"},
      {206, "Partial Content"},
      {207, "Multi-Status"},
      {208, "Already Reported"},
      {226, "IM Used"},
      {300, "Multiple Choices"},
      {301, "Moved Permanently"},
      {302, "Found"},
      {303, "See Other"},
      {304, "Not Modified"},
      {305, "Use Proxy"},
      {307, "Temporary Redirect"},
      {308, "Permanent Redirect"},
      {400, "Bad Request"},
      {401, "Unauthorized"},
      {402, "Payment Required"},
      {403, "Forbidden"},
      {404, "Not Found"},
      {405, "Method Not Allowed"},
      {406, "Not Acceptable"},
      {407, "Proxy Authentication Required"},
      {408, "Request Timeout"},
      {409, "Conflict"},
      {410, "Gone"},
      {411, "Length Required"},
      {412, "Precondition Failed"},
      {413, "Payload Too Large"},
      {414, "URI Too Long"},
      {415, "Unsupported Media Type"},
      {416, "Range Not Satisfiable"},
      {417, "Expectation Failed"},
      {421, "Misdirected Request"},
      {422, "Unprocessable Entity"},
      {423, "Locked"},
      {424, "Failed Dependency"},
      {425, "Too Early"},
      {426, "Upgrade Required"},
      {428, "Precondition Required"},
      {429, "Too Many Requests"},
      {431, "Request Header Fields Too Large"},
      {451, "Unavailable For Legal Reasons"},
      {500, "Internal Server Error"},
      {501, "Not Implemented"},
      {502, "Bad Gateway"},
      {503, "Service Unavailable"},
      {504, "Gateway Timeout"},
      {505, "HTTP Version Not Supported"},
      {506, "Variant Also Negotiates"},
      {507, "Insufficient Storage"},
      {508, "Loop Detected"},
      {510, "Not Extended"},
      {511, "Network Authentication Required"},
  };
  for (const auto& r : phrases)
    if (r.status == status) return r.phrase;
  return "OK";
}

}  // namespace shell
