// Call messages from page script: parsed, checked against the permission set, then dispatched.
#include "shell/message_channel.hpp"

#include "shell/permission_gate.hpp"

namespace shell {

// Builds the failure shape {"ok": false, "error": message}. run wraps successes in the same shape
// with "ok": true.
std::string error_reply(const std::string& message) {
  return to_json(script_object{{"ok", false}, {"error", message}});
}

result<call_message> parse_call_message(const script_value& message) {
  if (!message.object()) return make_error("malformed call: a call must be an object");
  for (const auto& [key, value] : *message.object()) {
    // Any member besides origin, cmd and args makes the call malformed, so a misspelt member is
    // reported rather than ignored.
    if (key != "origin" && key != "cmd" && key != "args") {
      return make_error("malformed call: unknown member \"" + key + "\"");
    }
  }
  const script_value* origin_member = message.member("origin");
  const std::string* origin = origin_member ? origin_member->text() : nullptr;
  if (origin == nullptr) return make_error("malformed call: it names no origin");
  const script_value* cmd_member = message.member("cmd");
  const std::string* cmd = cmd_member ? cmd_member->text() : nullptr;
  if (cmd == nullptr) return make_error("malformed call: it names no command");
  const script_value* args = message.member("args");
  // A missing or null args member is accepted and becomes a null value below.
  if (args && !args->is_null() && !args->object()) {
    return make_error("malformed call: \"args\" must be an object");
  }
  return call_message{*origin, *cmd, args ? *args : script_value()};
}

message_channel::message_channel(const permission_set& permissions, std::string private_origin,
                                 application_facts app)
    : permissions_(permissions), private_origin_(std::move(private_origin)), app_(std::move(app)) {}

channel_reply message_channel::handle(std::string_view window_label,
                                      std::string_view web_view_label, const script_value& message,
                                      platform_facts& platform) {
  auto admitted = admit(window_label, web_view_label, message);
  // Errors from parsing, the permission check or command parsing all come back as an error reply
  // with no deliveries.
  if (!admitted) return {error_reply(admitted.error().message), {}};
  return run(*admitted, platform);
}

result<admitted_call> message_channel::admit(std::string_view window_label,
                                             std::string_view web_view_label,
                                             const script_value& message) const {
  auto call = parse_call_message(message);
  if (!call) return call.error();
  const caller who{window_label, web_view_label, call->origin};
  // The permission check runs on the command text before that text is parsed into a key.
  if (auto allowed = check_call(permissions_, private_origin_, who, call->command); !allowed) {
    return allowed.error();
  }
  // The key is parsed here only to refuse bad commands. The admitted call keeps the command as
  // text, so run parses it again.
  if (auto key = parse_command_key(call->command); !key) return key.error();
  return admitted_call{std::string(window_label), std::string(web_view_label),
                       std::move(call).value()};
}

channel_reply message_channel::run(const admitted_call& admitted, platform_facts& platform) {
  const call_message& call = admitted.call;
  const caller who{admitted.window_label, admitted.web_view_label, call.origin};
  auto key = parse_command_key(call.command);
  if (!key) return {error_reply(key.error().message), {}};
  // The command receives the application facts, the platform, this channel's event hub and the
  // caller. Any deliveries it produces are returned along with the reply.
  command_outcome outcome = dispatch_command({app_, platform, events_, who}, *key, call.args);
  if (!outcome.reply) return {error_reply(outcome.reply.error().message), {}};
  return {to_json(script_object{{"ok", true}, {"value", std::move(outcome.reply).value()}}),
          std::move(outcome.deliveries)};
}

std::string delivery_script(const event_delivery& delivery) {
  const script_value detail = script_object{{"handler", static_cast<double>(delivery.handler)},
                                            {"event", delivery.event},
                                            {"payload", delivery.payload}};
  // The page receives a DOM CustomEvent with a fixed name. Its detail carries the handler, the
  // event and the payload, and the JSON text is inserted into the script directly as an object
  // literal.
  std::string script = "window.dispatchEvent(new CustomEvent('orvane:event', {detail: ";
  script += to_json(detail);
  script += "}));";
  return script;
}

}  // namespace shell
