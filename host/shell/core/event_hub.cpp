// Event subscriptions, kept in the order they were made so delivery order is stable.
#include "shell/event_hub.hpp"

#include <algorithm>

namespace shell {

// Accepts only ASCII letters, digits, '-', '/', ':' and '_'. "app:ready" passes; "app ready" and
// "" do not.
bool event_hub::valid_name(std::string_view name) {
  if (name.empty()) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '/' || c == ':' || c == '_';
  });
}

std::uint64_t event_hub::subscribe(std::string window_label, std::string web_view_label,
                                   std::string event) {
  // Handler ids come from a counter that only increases, so an id freed by unsubscribe is not
  // handed out again.
  const std::uint64_t handler = next_++;
  subscriptions_.push_back(
      {handler, std::move(window_label), std::move(web_view_label), std::move(event)});
  return handler;
}

bool event_hub::unsubscribe(std::string_view web_view_label, std::uint64_t handler) {
  // Both the id and the web view must match, so one web view cannot remove another's handler by
  // its id.
  const auto found = std::find_if(subscriptions_.begin(), subscriptions_.end(), [&](const auto& s) {
    return s.handler == handler && s.web_view_label == web_view_label;
  });
  if (found == subscriptions_.end()) return false;
  subscriptions_.erase(found);
  return true;
}

std::vector<event_delivery> event_hub::emit(std::string_view event, const script_value& payload,
                                            std::optional<std::string_view> target) const {
  std::vector<event_delivery> out;
  for (const subscription& s : subscriptions_) {
    if (s.event != event) continue;
    // A target matches either label of a subscription. With no target, every subscriber to the
    // event is included, in subscription order.
    if (target && s.window_label != *target && s.web_view_label != *target) continue;
    out.push_back({s.web_view_label, s.handler, s.event, payload});
  }
  return out;
}

void event_hub::forget(std::string_view web_view_label) {
  // Drops every subscription made from that web view, whatever its window or event.
  std::erase_if(subscriptions_,
                [&](const subscription& s) { return s.web_view_label == web_view_label; });
}

}  // namespace shell
