// Page serving on the private origin, the portable half: from a request's URL to the response the
// web view is given, as plain functions over texts and bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/asset_source.hpp"
#include "shell/result.hpp"

namespace shell {

inline constexpr std::string_view reserved_host_name = "orvane.localhost";
// The reserved host name's first label.
inline constexpr std::string_view origin_label = "orvane";
inline constexpr std::string_view private_origin = "http://orvane.localhost";

// "<scheme>://orvane.*": every URL of the scheme whose host begins with the origin label and a dot.
std::string request_filter(std::string_view scheme);
bool matches_request_filter(std::string_view url, std::string_view scheme) noexcept;

struct http_header {
  std::string name;
  std::string value;
  friend bool operator==(const http_header&, const http_header&) = default;
};

// What the host takes from one intercepted request.
struct page_request {
  std::string method;
  std::string url;
  std::vector<http_header> headers;
  bytes body;
};

// Checks the method token, every header name and value, and the URL; the error says which failed.
result<page_request> form_page_request(std::string method, std::string url,
                                       std::vector<http_header> headers, bytes body);

// The asset path the URL asks for: query and fragment dropped, one trailing "/" removed,
// percent-decoded, made valid UTF-8, one leading "/" removed; "index.html" when nothing is left.
std::string request_path_from_url(std::string_view url);

struct served_asset {
  bytes body;
  std::string content_type;
  std::optional<std::string> policy_header;
};

// Tries the path, the path + ".html", the path + "/index.html" and finally "index.html"; fails with
// "asset not found: " and the path when none decodes.
result<served_asset> resolve_asset(const asset_source& assets, std::string_view request_path);

struct page_response {
  std::uint16_t status = 200;
  std::vector<http_header> headers;
  bytes body;
};

// 200 with the asset, or 500 with the failure's text, each with its headers in their fixed order;
// the method and the request headers play no part.
page_response make_page_response(result<served_asset> resolved);
page_response build_page_response(const asset_source& assets, const page_request& request);

// 400 with no headers and no content: a request that cannot be formed or answered.
page_response bad_request_response();

// One "name: value\n" line a header, names in lowercase; a header whose value holds a byte other
// than tab or 0x20-0x7E is left out.
std::string header_block(const std::vector<http_header>& headers);

// The standard phrase for the status, "OK" for a status that has none.
std::string_view reason_phrase(std::uint16_t status) noexcept;

}  // namespace shell
