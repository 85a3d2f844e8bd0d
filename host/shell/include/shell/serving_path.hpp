// The serving path of the private origin: a request is taken on the window thread, its response
// built on a worker of the task pool, and completed back on the window thread through the loop.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/platform.hpp"
#include "shell/result.hpp"
#include "shell/serving.hpp"
#include "shell/task_pool.hpp"

namespace shell {

// Builds the response to one formed request; runs on a worker thread.
using response_builder = std::function<page_response(const page_request&)>;

// The serving rules know the private origin in its plain HTTP form; the web view reaches it
// through a scheme of the program's own. The request's address is read in the HTTP form and the
// response names the origin the page really has.
page_response serve_on_scheme(const asset_source& assets, std::string_view scheme,
                              const page_request& request);

// The response in the form the web view takes: reason phrase and the header lines of the block.
scheme_response web_view_response(const page_response& response);

class serving_path final : public scheme_request_sink {
 public:
  // Without a pool of its own the shell's pool is used, made at the first request.
  serving_path(shell::platform& platform, std::string scheme, response_builder build,
               task_pool* pool = nullptr);

  void request_arrived(request_id id, result<scheme_request> request) override;

  const std::string& scheme() const noexcept { return scheme_; }

 private:
  void respond(request_id id, const page_response& response);

  shell::platform& platform_;
  std::string scheme_;
  response_builder build_;
  task_pool* pool_;
};

}  // namespace shell
