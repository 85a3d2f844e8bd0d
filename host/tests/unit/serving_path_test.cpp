// The serving path: requests taken on the window thread, responses built on a worker and completed
// back through the loop; and the program's scheme meeting the serving rules.
#include "shell/serving_path.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "fake_platform.hpp"

namespace shell {
namespace {

using ::testing::ElementsAre;
using ::testing::Pair;

// This scheme is passed to serving_path and serve_on_scheme. The origin header in ServeOnScheme
// shows it in place of http.
constexpr std::string_view scheme = "tervalo";

// The request carries one Accept header and an empty body. The method defaults to GET.
scheme_request request(std::string url, std::string method = "GET") {
  return scheme_request{std::move(method), std::move(url), {{"Accept", "*/*"}}, {}};
}

// Waits for the worker to post its completion.
void wait_for_post(const testing::fake_platform& platform) {
  // Polls up to 500 times at 2 ms, about one second, because the builder runs on a pool thread and
  // posts its completion later.
  for (int i = 0; i < 500 && platform.posted.empty(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  ASSERT_FALSE(platform.posted.empty()) << "the worker posted nothing";
}

TEST(ServingPath, BuildsOnAWorkerAndCompletesThroughTheLoop) {
  testing::fake_platform platform;
  // The test expects completion only after the posted task runs, not directly from the worker.
  platform.main_thread = false;  // the worker is not the window thread
  task_pool pool(2);
  // Atomic because the worker writes it and the test thread reads it.
  std::atomic<std::thread::id> builder_thread;
  serving_path path(
      platform, std::string(scheme),
      [&](const page_request& r) {
        builder_thread = std::this_thread::get_id();
        return page_response{
            200, {{"Content-Type", "text/html"}}, bytes(r.url.begin(), r.url.end())};
      },
      &pool);

  // Request id 4 must come back unchanged with the completion.
  path.request_arrived(4, request("tervalo://orvane.localhost/index"));
  wait_for_post(platform);
  EXPECT_NE(builder_thread.load(), std::this_thread::get_id());
  EXPECT_TRUE(platform.completed.empty()) << "completed before the loop ran the posted task";
  // Runs the posted task as the window loop would, and only then may the response be completed.
  platform.posted.front()();
  ASSERT_EQ(platform.completed.size(), 1u);
  const auto& [id, response] = platform.completed.front();
  EXPECT_EQ(id, 4u);
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.reason, "OK");
  // Header names come back lowercased, so "Content-Type" becomes "content-type". The reason phrase
  // is filled in from the status.
  EXPECT_THAT(response.headers, ElementsAre(Pair("content-type", "text/html")));
  EXPECT_EQ(std::string(response.body.begin(), response.body.end()),
            "tervalo://orvane.localhost/index");
}

// Each bad input is answered at once with 400, an empty body and no builder call.
TEST(ServingPath, RequestsThatCannotBeFormedGetABadRequestAtOnce) {
  struct bad_case {
    const char* what;
    result<scheme_request> arrived;
  };
  const bad_case cases[] = {
      {"unreadable", make_error("cannot read the request body")},
      {"method with a space", request("tervalo://orvane.localhost/", "GE T")},
      {"empty method", request("tervalo://orvane.localhost/", "")},
      {"address with a space", request("tervalo://orvane.localhost/a b")},
  };
  for (const bad_case& c : cases) {
    testing::fake_platform platform;
    int built = 0;
    // No task pool is passed here, and the 400 is expected synchronously without running any
    // posted task.
    serving_path path(platform, std::string(scheme), [&](const page_request&) {
      ++built;
      return page_response{};
    });
    path.request_arrived(9, c.arrived);
    ASSERT_EQ(platform.completed.size(), 1u) << c.what;
    EXPECT_EQ(platform.completed.front().second.status, 400) << c.what;
    EXPECT_EQ(platform.completed.front().second.reason, "Bad Request") << c.what;
    EXPECT_TRUE(platform.completed.front().second.body.empty()) << c.what;
    EXPECT_EQ(built, 0) << c.what;
  }
}

// Only the exact label followed by a dot passes. A longer label, or the label with no dot, is
// declined by request id, and nothing is completed.
TEST(ServingPath, AddressesOutsideTheFilterAreDeclined) {
  for (const char* url :
       {"tervalo://other.localhost/", "tervalo://orvanex.localhost/", "tervalo://orvane/"}) {
    testing::fake_platform platform;
    serving_path path(platform, std::string(scheme),
                      [](const page_request&) { return page_response{}; });
    path.request_arrived(2, request(url));
    EXPECT_THAT(platform.declined, ElementsAre(2u)) << url;
    EXPECT_TRUE(platform.completed.empty()) << url;
  }
}

TEST(ServingPath, WebViewResponseKeepsOnlyHeadersThatMayBeSent) {
  const page_response response{
      500,
      {{"Content-Type", "text/plain"}, {"X-Bad", "line\nbreak"}, {"X-Ok", "a\tb"}},
      bytes{'x'}};
  // The value with a newline drops its whole header, while a tab is kept. Names are lowercased and
  // 500 gets its standard reason phrase.
  const scheme_response out = web_view_response(response);
  EXPECT_EQ(out.status, 500);
  EXPECT_EQ(out.reason, "Internal Server Error");
  EXPECT_THAT(out.headers, ElementsAre(Pair("content-type", "text/plain"), Pair("x-ok", "a\tb")));
  EXPECT_EQ(out.body, bytes{'x'});
}

// One entry, "/index.html", as the program's table has.
class one_page final : public asset_source {
 public:
  // Only "/index.html" is found and every other key returns nullopt, so most paths fall back to
  // this page.
  std::optional<bytes> load(std::string_view key) const override {
    if (key != "/index.html") return std::nullopt;
    const std::string page = "<!DOCTYPE html><p>page</p>";
    return bytes(page.begin(), page.end());
  }
  // No policy hashes, which fits the exactly two headers expected below.
  policy_hash_sequence policy_hashes(std::string_view) const override { return {}; }
};

TEST(ServeOnScheme, ReadsTheAddressInHttpFormAndNamesTheRealOrigin) {
  struct expectation {
    const char* url;
    const char* type;
  };
  // A ".svg" path gets image/svg+xml while still serving the index page bytes. The suffix match is
  // case-sensitive, so ".SVG" stays text/html. The query string is ignored.
  const expectation cases[] = {
      {"tervalo://orvane.localhost/", "text/html"},
      {"tervalo://orvane.localhost/picture.svg", "image/svg+xml"},
      {"tervalo://orvane.localhost/picture.SVG", "text/html"},
      {"tervalo://orvane.localhost/index.html?step=3", "text/html"},
      // A host that only shares the label gets the page, and so does its ".svg" path.
      {"tervalo://orvane.example/picture.svg", "text/html"},
  };
  const one_page assets;
  for (const expectation& c : cases) {
    page_request r{"GET", c.url, {}, {}};
    const page_response response = serve_on_scheme(assets, scheme, r);
    EXPECT_EQ(response.status, 200) << c.url;
    ASSERT_EQ(response.headers.size(), 2u) << c.url;
    EXPECT_EQ(response.headers[0].name, "access-control-allow-origin");
    // The origin header names the private localhost origin on this scheme even when the request
    // host differs.
    EXPECT_EQ(response.headers[0].value, "tervalo://orvane.localhost") << c.url;
    EXPECT_EQ(response.headers[1].value, c.type) << c.url;
    EXPECT_EQ(response.body, *assets.load("/index.html")) << c.url;
  }
}

}  // namespace
}  // namespace shell
