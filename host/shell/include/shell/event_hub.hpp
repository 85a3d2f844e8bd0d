// Subscriptions of page script to shell events, and who receives an emitted event.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/script_value.hpp"

namespace shell {

struct event_delivery {
  std::string web_view_label;
  std::uint64_t handler = 0;
  std::string event;
  script_value payload;
};

class event_hub {
 public:
  // Names are letters, digits and "-", "/", ":", "_"; anything else could never be emitted.
  static bool valid_name(std::string_view name);

  std::uint64_t subscribe(std::string window_label, std::string web_view_label, std::string event);
  // Only the web view that subscribed may drop the subscription.
  bool unsubscribe(std::string_view web_view_label, std::uint64_t handler);
  // To every subscriber of the event, or only to those in the window or web view labelled target.
  std::vector<event_delivery> emit(std::string_view event, const script_value& payload,
                                   std::optional<std::string_view> target) const;
  // Drops every subscription of a web view, as when its document is replaced.
  void forget(std::string_view web_view_label);

 private:
  struct subscription {
    std::uint64_t handler;
    std::string window_label;
    std::string web_view_label;
    std::string event;
  };
  std::vector<subscription> subscriptions_;
  std::uint64_t next_ = 1;
};

}  // namespace shell
