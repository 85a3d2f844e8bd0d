// Takes requests of the private origin, builds their responses off the window thread and hands
// them back through the loop.
#include "shell/serving_path.hpp"

#include <memory>
#include <utility>

namespace shell {

page_response serve_on_scheme(const asset_source& assets, std::string_view scheme,
                              const page_request& request) {
  std::string_view url = request.url;
  std::string http_form = "http";
  if (url.starts_with(scheme) && url.substr(scheme.size()).starts_with("://")) {
    http_form += url.substr(scheme.size());
    url = http_form;
  }
  page_response response = make_page_response(resolve_asset(assets, request_path_from_url(url)));
  std::string origin(scheme);
  origin += "://";
  origin += reserved_host_name;
  // Only an existing access-control-allow-origin header is changed, and none is added.
  for (http_header& header : response.headers)
    if (header.name == "access-control-allow-origin") header.value = origin;
  return response;
}

scheme_response web_view_response(const page_response& response) {
  scheme_response out;
  out.status = response.status;
  out.reason = std::string(reason_phrase(response.status));
  // The header block drops what may not be sent; its lines are what the web view is given.
  const std::string block = header_block(response.headers);
  std::string_view rest = block;
  // Each line is split at its first ": ", so a value may itself hold ": ". A line without one is
  // skipped.
  while (!rest.empty()) {
    const auto end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    const auto colon = line.find(": ");
    if (colon == std::string_view::npos) continue;
    out.headers.emplace_back(std::string(line.substr(0, colon)),
                             std::string(line.substr(colon + 2)));
  }
  // The body is copied, since the response is taken by const reference.
  out.body = response.body;
  return out;
}

serving_path::serving_path(shell::platform& platform, std::string scheme, response_builder build,
                           task_pool* pool)
    : platform_(platform), scheme_(std::move(scheme)), build_(std::move(build)), pool_(pool) {}

void serving_path::request_arrived(request_id id, result<scheme_request> arrived) {
  // A request the platform could not deliver gets a 400. One outside the request filter is
  // declined rather than answered.
  if (!arrived) return respond(id, bad_request_response());
  scheme_request& raw = arrived.value();
  if (!matches_request_filter(raw.url, scheme_)) return platform_.decline_request(id);
  std::vector<http_header> headers;
  headers.reserve(raw.headers.size());
  for (auto& [name, value] : raw.headers) headers.push_back({std::move(name), std::move(value)});
  auto formed = form_page_request(std::move(raw.method), std::move(raw.url), std::move(headers),
                                  std::move(raw.body));
  if (!formed) return respond(id, bad_request_response());
  // The worker owns the request; only the id and the finished response come back.
  auto request = std::make_shared<page_request>(std::move(formed).value());
  // When no pool was given at construction, the process-wide shared pool is used.
  task_pool& pool = pool_ != nullptr ? *pool_ : task_pool::shared();
  // The task captures this, so the serving_path must outlive every request still being built.
  pool.submit([this, id, request] { respond(id, build_(*request)); });
}

void serving_path::respond(request_id id, const page_response& response) {
  // On the window thread the response is completed at once. From any other thread it is converted
  // where it is, then its completion is posted to the window thread.
  if (platform_.on_main_thread())
    return platform_.complete_request(id, web_view_response(response));
  auto boxed = std::make_shared<scheme_response>(web_view_response(response));
  platform_.post_to_window_thread([this, id, boxed] { platform_.complete_request(id, *boxed); });
}

}  // namespace shell
