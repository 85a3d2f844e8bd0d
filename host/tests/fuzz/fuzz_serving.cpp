// Fuzzes the serving path from a URL to the served asset over the real page table.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "embedded_assets.hpp"
#include "shell/serving.hpp"
#include "shell/text.hpp"

namespace {

// Prints which property failed and aborts, so the fuzzer records the input as a crash.
void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "broken: %s\n", what);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Built once and kept across inputs; every call reuses the same source and decoded page.
  static const shell::embedded_asset_source assets(tervalo::embedded_asset_table());
  static const auto page = assets.load("/index.html");
  const std::string tail(reinterpret_cast<const char*>(data), size);
  // Each input is tried both as a whole URL and as the path after the app's own http origin.
  for (const std::string& url : {tail, "http://orvane.localhost/" + tail}) {
    const std::string path = shell::request_path_from_url(url);
    // to_valid_utf8 must leave the extracted path unchanged.
    check(shell::to_valid_utf8(path) == path, "request path is valid UTF-8");
    const auto served = shell::resolve_asset(assets, path);
    // resolve_asset falls back to the page when nothing else matches, so every path, however
    // malformed, must be served, and with the page's bytes.
    check(served.has_value(), "the page is the last candidate");
    check(served->body == *page, "every request is answered with the page");
    // Only a path ending in ".svg" gets the SVG type; any other path is served as HTML.
    check(served->content_type == (path.ends_with(".svg") ? "image/svg+xml" : "text/html"),
          "page content type");
  }
  return 0;
}
