// Page serving without a window: request paths, the candidate chain, responses and headers.
#include "shell/serving.hpp"

#include <gtest/gtest.h>

#include <thread>

#include "embedded_assets.hpp"
#include "test_files.hpp"

namespace {

// Turns the bytes into a string so failures print readable text.
std::string text_of(const shell::bytes& b) { return {b.begin(), b.end()}; }

struct path_case {
  const char* url;
  const char* path;
};

TEST(serving, urls_become_request_paths) {
  // The leading slash, query and fragment are dropped, and an empty path becomes index.html. One
  // trailing slash is stripped, so "//x/" gives "/x". Well-formed escapes are decoded, even "%2F"
  // into a real slash, while malformed ones stay as text. Decoded bytes that are not valid UTF-8
  // become the replacement character. '#' ends the path before a later '?'. The host is ignored.
  const path_case cases[] = {
      {"http://orvane.localhost/", "index.html"},
      {"http://orvane.localhost", "index.html"},
      {"http://orvane.localhost/index.html", "index.html"},
      {"http://orvane.localhost/index.html/", "index.html"},
      {"http://orvane.localhost/%69ndex.html", "index.html"},
      {"http://orvane.localhost/index.html?step=3#s3", "index.html"},
      {"http://orvane.localhost/a#b?c", "a"},
      {"http://orvane.localhost/?x=1", "index.html"},
      {"http://orvane.example.com/anything", "index.html"},
      {"http://orvane.localhost/%zz%4", "%zz%4"},
      {"http://orvane.localhost/%", "%"},
      {"http://orvane.localhost/%c3%A9", "\xC3\xA9"},
      {"http://orvane.localhost/%FF.png", "\xEF\xBF\xBD.png"},
      {"http://orvane.localhost/%E2%82", "\xEF\xBF\xBD"},
      {"http://orvane.localhost//x/", "/x"},
      {"http://orvane.localhost/dir//", "dir/"},
      {"http://orvane.localhost/a%2Fb", "a/b"},
      {"http://orvane.localhost/%20", " "},
  };
  for (const auto& c : cases) EXPECT_EQ(shell::request_path_from_url(c.url), c.path) << c.url;
}

TEST(serving, request_filter_takes_only_the_private_origin_label) {
  // The filter is the scheme, "://", the label, a dot, then '*'.
  EXPECT_EQ(shell::request_filter("http"), "http://orvane.*");
  for (const char* url :
       {"http://orvane.localhost/", "http://orvane.localhost", "http://orvane.example.com/x"})
    EXPECT_TRUE(shell::matches_request_filter(url, "http")) << url;
  // Refused cases: another scheme, a longer label, the label with no dot, data and blob URLs, and
  // the label appearing only in the path.
  for (const char* url :
       {"https://orvane.localhost/", "http://orvanex.localhost/", "http://orvane",
        "data:text/html,<p>", "blob:http://orvane.localhost/1", "http://example.com/orvane.x"})
    EXPECT_FALSE(shell::matches_request_filter(url, "http")) << url;
}

struct page_case {
  const char* url;
  const char* content_type;
};

// Every method and path gets 200 with the same page bytes. Only an exact lowercase ".svg" suffix
// changes the content type, and the origin header always comes first.
TEST(serving, every_request_is_answered_with_the_page) {
  const shell::embedded_asset_source assets(tervalo::embedded_asset_table());
  const auto page = test_files::page_bytes();
  const page_case cases[] = {
      {"http://orvane.localhost/", "text/html"},
      {"http://orvane.localhost/index.html", "text/html"},
      {"http://orvane.localhost/index.html/", "text/html"},
      {"http://orvane.localhost/%69ndex.html", "text/html"},
      {"http://orvane.localhost/index.html?step=3#s3", "text/html"},
      {"http://orvane.localhost/index", "text/html"},
      {"http://orvane.localhost/missing", "text/html"},
      {"http://orvane.localhost/missing/", "text/html"},
      {"http://orvane.localhost/favicon.ico", "text/html"},
      {"http://orvane.localhost/logo.png", "text/html"},
      {"http://orvane.localhost/picture.svg", "image/svg+xml"},
      {"http://orvane.localhost/picture.SVG", "text/html"},
      {"http://orvane.localhost/%FF%FE", "text/html"},
      {"http://orvane.other.domain/x.js", "text/html"},
  };
  for (const auto& c : cases) {
    for (const char* method : {"GET", "POST", "HEAD", "OPTIONS"}) {
      auto request = shell::form_page_request(method, c.url, {{"Accept", "*/*"}}, {});
      ASSERT_TRUE(request) << c.url;
      const auto response = shell::build_page_response(assets, *request);
      EXPECT_EQ(response.status, 200) << c.url;
      EXPECT_EQ(response.body, page) << c.url << " " << method;
      const std::vector<shell::http_header> expected = {
          {"access-control-allow-origin", "http://orvane.localhost"},
          {"content-type", c.content_type}};
      EXPECT_EQ(response.headers, expected) << c.url;
    }
  }
}

TEST(serving, candidates_are_tried_in_order) {
  // Crafted entries that show which candidate wins for each request path.
  test_files::built_table t({
      {"/index.html", "<!DOCTYPE html><p>home"},
      {"/a.html", "<html>a"},
      {"/a", "plain a"},
      {"/b/index.html", "<p>b"},
      {"/c", "\x89PNG\r\n\x1A\n...."},
      {"/d.html", "<p>\xFF</p>"},
      {"/e.bin", "\xFF\xFE\xFD"},
  });
  const shell::embedded_asset_source assets(t.table);
  // "a" finds "/a" before "/a.html", so the path as given is tried first. "b" falls through to
  // "/b/index.html". "c" has no extension and is typed image/png from its leading signature bytes.
  // "c.svg" finds nothing and serves the index page, typed by its extension. HTML with a byte that
  // is not UTF-8 has it replaced, while "e.bin" passes unchanged as application/octet-stream.
  // Anything unmatched gets the index page.
  struct resolve_case {
    const char* path;
    const char* body;
    const char* type;
  } cases[] = {
      {"a", "plain a", "text/html"},
      {"a.html", "<html>a", "text/html"},
      {"b", "<p>b", "text/html"},
      {"c", "\x89PNG\r\n\x1A\n....", "image/png"},
      {"c.svg", "<!DOCTYPE html><p>home", "image/svg+xml"},
      {"d", "<p>\xEF\xBF\xBD</p>", "text/html"},
      {"e.bin", "\xFF\xFE\xFD", "application/octet-stream"},
      {"nothing/here", "<!DOCTYPE html><p>home", "text/html"},
  };
  for (const auto& c : cases) {
    auto served = shell::resolve_asset(assets, c.path);
    ASSERT_TRUE(served) << c.path;
    EXPECT_EQ(text_of(served->body), c.body) << c.path;
    EXPECT_EQ(served->content_type, c.type) << c.path;
    // No entry in these tables has policy hashes, so no policy header is set.
    EXPECT_FALSE(served->policy_header.has_value());
  }
}

TEST(serving, undecodable_page_gives_500_with_the_request_path) {
  auto stream = test_files::compress("<!DOCTYPE html><p>page");
  // Cutting the last two bytes of the compressed stream makes the page undecodable, so the request
  // fails with 500.
  stream.resize(stream.size() - 2);
  test_files::single_entry_table t("/index.html", stream);
  const shell::embedded_asset_source assets(t.table);

  auto request = shell::form_page_request("GET", "http://orvane.localhost/", {}, {});
  ASSERT_TRUE(request);
  const auto response = shell::build_page_response(assets, *request);
  EXPECT_EQ(response.status, 500);
  // Here content-type comes before the origin header, the reverse of the 200 order. The body names
  // the request path without its leading slash.
  const std::vector<shell::http_header> expected = {
      {"content-type", "text/plain"}, {"access-control-allow-origin", "http://orvane.localhost"}};
  EXPECT_EQ(response.headers, expected);
  EXPECT_EQ(text_of(response.body), "asset not found: index.html");
}

TEST(serving, header_block_lists_sendable_headers_in_lowercase) {
  const shell::embedded_asset_source assets(tervalo::embedded_asset_table());
  const auto response = shell::make_page_response(shell::resolve_asset(assets, "index.html"));
  // Each header is written as "name: value\n" with the name lowercased. A value with a newline, a
  // non-ASCII byte or DEL drops the whole header. Tab, space, '~' and an empty value are kept.
  EXPECT_EQ(shell::header_block(response.headers),
            "access-control-allow-origin: http://orvane.localhost\ncontent-type: text/html\n");
  EXPECT_EQ(shell::header_block({{"X-Mixed-Case", "a\tb ~"},
                                 {"x-newline", "a\nb"},
                                 {"x-high", "caf\xC3\xA9"},
                                 {"x-del", "a\x7F"},
                                 {"x-empty", ""}}),
            "x-mixed-case: a\tb ~\nx-empty: \n");
  EXPECT_EQ(shell::header_block({}), "");
}

TEST(serving, reason_phrases_and_the_bad_request_response) {
  // Codes with no phrase of their own, such as 299 and even 0, fall back to "OK".
  EXPECT_EQ(shell::reason_phrase(200), "OK");
  EXPECT_EQ(shell::reason_phrase(400), "Bad Request");
  EXPECT_EQ(shell::reason_phrase(500), "Internal Server Error");
  EXPECT_EQ(shell::reason_phrase(404), "Not Found");
  EXPECT_EQ(shell::reason_phrase(299), "OK");
  EXPECT_EQ(shell::reason_phrase(0), "OK");
  const auto bad = shell::bad_request_response();
  EXPECT_EQ(bad.status, 400);
  EXPECT_TRUE(bad.headers.empty());
  EXPECT_TRUE(bad.body.empty());
}

TEST(serving, malformed_requests_are_refused) {
  struct bad_case {
    // The method must be a non-empty token with no space, and a header name non-empty with no
    // space. A header value may hold no CR or LF. The URI needs a scheme that starts with a
    // letter, no raw space and well-formed percent escapes.
    const char* method;
    const char* url;
    shell::http_header header;
    const char* error;
  } cases[] = {
      {"", "http://orvane.localhost/", {"a", "b"}, "invalid HTTP method"},
      {"GE T", "http://orvane.localhost/", {"a", "b"}, "invalid HTTP method"},
      {"GET", "http://orvane.localhost/", {"Bad Name", "b"}, "invalid HTTP header name"},
      {"GET", "http://orvane.localhost/", {"", "b"}, "invalid HTTP header name"},
      {"GET", "http://orvane.localhost/", {"x", "a\r\nb"}, "invalid HTTP header value"},
      {"GET", "no scheme here", {"a", "b"}, "invalid URI"},
      {"GET", "http://orvane.localhost/a b", {"a", "b"}, "invalid URI"},
      {"GET", "http://orvane.localhost/%zz", {"a", "b"}, "invalid URI"},
      {"GET", "1http://x/", {"a", "b"}, "invalid URI"},
  };
  for (const auto& c : cases) {
    auto r = shell::form_page_request(c.method, c.url, {c.header}, {});
    ASSERT_FALSE(r) << c.method << " " << c.url;
    EXPECT_EQ(r.error().message, c.error) << c.method << " " << c.url;
  }
  // An uncommon method, an escape in the query, a fragment, and a header value with non-ASCII
  // bytes and a tab are all accepted. The body passes through unchanged. header_block would drop
  // that same value when writing headers.
  auto ok = shell::form_page_request("PROPFIND", "http://orvane.localhost/a?b=%20#c",
                                     {{"Accept", "caf\xC3\xA9\t*"}}, {1, 2, 3});
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->body, (shell::bytes{1, 2, 3}));
}

TEST(serving, concurrent_requests_get_independent_correct_answers) {
  const shell::embedded_asset_source assets(tervalo::embedded_asset_table());
  const auto page = test_files::page_bytes();
  std::vector<std::thread> threads;
  // One counter per thread, so each thread writes only its own slot, and all are read after join.
  std::vector<int> failures(8, 0);
  for (std::size_t t = 0; t < 8; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 40; ++i) {
        // Alternates the fallback path and the svg path while loading the page directly, so
        // threads hit one shared asset source at the same time.
        auto served = shell::resolve_asset(assets, i % 2 ? "missing" : "picture.svg");
        auto loaded = assets.load("/index.html");
        if (!served || served->body != page || !loaded || *loaded != page) ++failures[t];
        if (served && served->content_type != (i % 2 ? "text/html" : "image/svg+xml"))
          ++failures[t];
      }
    });
  for (auto& th : threads) th.join();
  for (std::size_t t = 0; t < 8; ++t) EXPECT_EQ(failures[t], 0) << "thread " << t;
}

}  // namespace
