// Application information, application listeners and events.
#include <array>

#include "command_args.hpp"

namespace shell::commands {
namespace {

// Ids go back to scripts as doubles; id_arg accepts them again up to 2^53−1.
script_value from_id(std::uint64_t id) { return static_cast<double>(id); }

result<std::string> event_name_arg(const script_value& args) {
  auto name = text_arg(args, "event");
  if (!name) return name;
  // The name is checked before any prefix is added, so the rule applies to what the script wrote.
  if (!event_hub::valid_name(*name)) {
    return make_error("event name \"" + *name +
                      "\" may hold only letters, digits and \"-\", \"/\", \":\", \"_\"");
  }
  return name;
}

// The subscription is stored under prefix + name and keyed by the caller's window and web view
// labels; for example listener-add with event "ready" subscribes "app/ready". The returned id is
// the handle that unsubscribe expects.
command_outcome subscribe(const dispatch_context& c, const script_value& args,
                          std::string_view prefix) {
  auto name = event_name_arg(args);
  if (!name) return {name.error(), {}};
  return ok(
      from_id(c.events.subscribe(std::string(c.who.window_label), std::string(c.who.web_view_label),
                                 std::string(prefix) + *name)));
}

command_outcome unsubscribe(const dispatch_context& c, const script_value& args) {
  auto id = id_arg(args, "id");
  if (!id) return {id.error(), {}};
  // Lookup is restricted to the caller's own web view label, so an id issued to another web view
  // fails here.
  if (!c.events.unsubscribe(c.who.web_view_label, *id)) {
    return fail("no listener " + std::to_string(*id) + " in this web view");
  }
  return ok(nullptr);
}

command_outcome emit(const dispatch_context& c, const script_value& args,
                     std::optional<std::string_view> target) {
  auto name = event_name_arg(args);
  if (!name) return {name.error(), {}};
  // Used when the arguments carry no "payload" member, so emit still passes a value to the hub.
  static const script_value no_payload;
  const script_value* payload = args.member("payload");
  command_outcome out = ok(nullptr);
  // The outcome's value stays null; the deliveries returned by the hub ride along in the outcome's
  // second member. A target of nullopt means broadcast.
  out.deliveries = c.events.emit(*name, payload ? *payload : no_payload, target);
  return out;
}

// Application listeners share the event subscriptions under names of their own.
constexpr std::string_view app_event_prefix = "app/";

// The command names and plugins form the keys dispatch_command looks up; listener-drop and event
// unsubscribe share one handler because app listeners are ordinary subscriptions.
const std::array table{
    entry{"app", "product-name",
          [](const dispatch_context& c, const script_value&) { return ok(c.app.product_name); }},
    entry{"app", "product-version",
          [](const dispatch_context& c, const script_value&) { return ok(c.app.version); }},
    entry{"app", "product-id",
          [](const dispatch_context& c, const script_value&) { return ok(c.app.identifier); }},
    entry{"app", "bundle-kind",
          [](const dispatch_context& c, const script_value&) { return ok(c.app.package_kind); }},
    entry{"app", "shell-version",
          [](const dispatch_context&, const script_value&) {
            return ok(std::string(shell_version));
          }},
    entry{"app", "multi-window-support",
          [](const dispatch_context&, const script_value&) {
            // Built once and returned by copy on every call.
            static const script_value supported = true;
            return ok(supported);
          }},
    entry{"app", "listener-add",
          [](const dispatch_context& c, const script_value& a) {
            return subscribe(c, a, app_event_prefix);
          }},
    entry{"app", "listener-drop", unsubscribe},
    entry{"event", "subscribe",
          [](const dispatch_context& c, const script_value& a) { return subscribe(c, a, ""); }},
    entry{"event", "unsubscribe", unsubscribe},
    entry{
        "event", "broadcast",
        [](const dispatch_context& c, const script_value& a) { return emit(c, a, std::nullopt); }},
    entry{"event", "send-to",
          [](const dispatch_context& c, const script_value& a) {
            // send-to needs a text target before the event is checked; a missing target fails even
            // when the event name is valid.
            auto target = text_arg(a, "target");
            if (!target) return command_outcome{target.error(), {}};
            return emit(c, a, std::string_view(*target));
          }},
};

}  // namespace

// The span refers to the static table, so it stays valid for the whole program.
std::span<const entry> app_and_event_commands() { return table; }

}  // namespace shell::commands
