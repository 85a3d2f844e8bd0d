// The shell's side of the script message channel: a call in, the permission check, the command,
// the reply out. Every call is checked before any part of its command runs.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "shell/command_dispatch.hpp"
#include "shell/permission_set.hpp"
#include "shell/script_value.hpp"

namespace shell {

// {"origin": text, "cmd": "<plugin>/<command>", "args": object (may be left out)}
struct call_message {
  std::string origin;
  std::string command;
  script_value args;
};

result<call_message> parse_call_message(const script_value& message);

struct channel_reply {
  // {"ok": true, "value": ...} or {"ok": false, "error": "..."}
  std::string json;
  std::vector<event_delivery> deliveries;
};

// A call the permission check let through, kept while the platform makes sure where it came from.
struct admitted_call {
  std::string window_label;
  std::string web_view_label;
  call_message call;
};

class message_channel {
 public:
  message_channel(const permission_set& permissions, std::string private_origin,
                  application_facts app);

  // The labels are those of the window and web view the message came through; the platform
  // answers the queries of the command, if it is allowed to run.
  channel_reply handle(std::string_view window_label, std::string_view web_view_label,
                       const script_value& message, platform_facts& platform);

  // handle in two steps, for a platform that learns only later whether the labels it named are
  // really the sender's: the check, whose refusal is the reply, and the command.
  result<admitted_call> admit(std::string_view window_label, std::string_view web_view_label,
                              const script_value& message) const;
  channel_reply run(const admitted_call& admitted, platform_facts& platform);

  event_hub& events() { return events_; }

 private:
  const permission_set& permissions_;
  std::string private_origin_;
  application_facts app_;
  event_hub events_;
};

// {"ok": false, "error": message}
std::string error_reply(const std::string& message);

// The script that hands one delivered event to the page's subscriber.
std::string delivery_script(const event_delivery& delivery);

}  // namespace shell
