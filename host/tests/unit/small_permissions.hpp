// A small permission set for the gate and channel tests: the main window may look at itself,
// toggle maximising, use events and ask for the product name; one command is denied outright.
#pragma once

#include "shell/permission_set.hpp"

namespace shell::testing {

inline constexpr std::string_view private_origin = "tervalo://localhost";

inline permission_set small_permission_set(std::span<const std::string_view> web_views = {}) {
  static constexpr std::string_view windows[] = {"main"};
  static constexpr std::string_view allowed[] = {
      "app/product-name",
      "event/broadcast",
      "event/send-to",
      "event/subscribe",
      "event/unsubscribe",
      "image/blank",
      "webview/inspector-toggle",
      "window/caption-read",
      "window/maximise-toggle",
      "window/close",
  };
  static constexpr std::string_view denied[] = {"window/close"};
  auto built = build_permission_set({}, {windows, web_views, true, allowed, denied});
  return std::move(built).value();
}

}  // namespace shell::testing
