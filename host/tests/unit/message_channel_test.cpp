// A call message in, a reply out: refused calls run nothing, allowed ones reach their command.
#include "shell/message_channel.hpp"

#include <gtest/gtest.h>

#include "fake_platform_facts.hpp"
#include "small_permissions.hpp"

namespace shell {
namespace {

class message_channel_test : public ::testing::Test {
 protected:
  // operator[] creates the "main" entry, so the window exists, and its title is what caption-read
  // must return.
  message_channel_test() { platform.windows["main"].title = "Tervalo"; }

  // args is added only when given, so a bare call has no args member at all, not a null one.
  static script_value call(std::string origin, std::string cmd, script_value args = nullptr) {
    script_object message{{"origin", std::move(origin)}, {"cmd", std::move(cmd)}};
    if (!args.is_null()) message.emplace_back("args", std::move(args));
    return message;
  }

  // Passes "main" as both window label and web view label.
  channel_reply from_main(const script_value& message) {
    return channel.handle("main", "main", message, platform);
  }

  permission_set set = testing::small_permission_set();
  testing::fake_platform_facts platform;
  // The channel keeps the permission set, the private origin the gate compares against, and the
  // app identity; the first identity field is what app/product-name returns.
  message_channel channel{
      set, std::string(testing::private_origin), {"Tervalo", "1.0.0", "rs.tervalo.app", "deb"}};
};

TEST_F(message_channel_test, runs_an_allowed_call) {
  EXPECT_EQ(from_main(call("tervalo://localhost", "window/caption-read")).json,
            R"({"ok":true,"value":"Tervalo"})");
  EXPECT_EQ(from_main(call("tervalo://localhost", "app/product-name")).json,
            R"({"ok":true,"value":"Tervalo"})");
  EXPECT_EQ(from_main(call("tervalo://localhost", "window/maximise-toggle")).json,
            R"({"ok":true,"value":null})");
  // Only the allowed toggle reached the platform, and it did so once.
  EXPECT_EQ(platform.toggles, 1);
}

TEST_F(message_channel_test, a_refused_call_runs_nothing) {
  const std::string toggle = "window/maximise-toggle";
  // The rows cover a wrong window, a foreign origin, the "null" origin, a denied command, and a
  // command absent from the set. Each must be refused before anything runs.
  const channel_reply replies[] = {
      channel.handle("other", "other", call("tervalo://localhost", toggle), platform),
      from_main(call("https://example.com", toggle)),
      from_main(call("null", toggle)),
      from_main(call("tervalo://localhost", "window/close")),
      from_main(call("tervalo://localhost", "window/caption-write",
                     script_object{{"title", "x"}})),
  };
  for (const channel_reply& r : replies) {
    EXPECT_TRUE(r.json.starts_with(R"({"ok":false,"error":"command \")")) << r.json;
    EXPECT_NE(r.json.find("refused"), std::string::npos) << r.json;
    EXPECT_TRUE(r.deliveries.empty());
  }
  EXPECT_EQ(platform.toggles, 0);
  EXPECT_FALSE(platform.windows["main"].maximised);
}

TEST_F(message_channel_test, refuses_malformed_messages) {
  // The first row is a bare string, not an object. Expected texts are escaped because they sit
  // inside the reply's JSON error string, where quotes appear as \".
  const std::pair<script_value, std::string> rows[] = {
      {"app/product-name", "a call must be an object"},
      {script_object{{"cmd", "app/product-name"}}, "it names no origin"},
      {script_object{{"origin", "tervalo://localhost"}}, "it names no command"},
      {script_object{{"origin", "tervalo://localhost"}, {"cmd", 4}}, "it names no command"},
      {call("tervalo://localhost", "app/product-name", script_array{}),
       "\\\"args\\\" must be an object"},
      {script_object{{"origin", "tervalo://localhost"},
                     {"cmd", "app/product-name"},
                     {"window", "main"}},
       "unknown member \\\"window\\\""},
  };
  for (const auto& [message, wanted] : rows) {
    const std::string reply = from_main(message).json;
    EXPECT_TRUE(reply.starts_with(R"({"ok":false,"error":"malformed call: )")) << reply;
    EXPECT_NE(reply.find(wanted), std::string::npos) << reply;
  }
}

// These commands pass the gate but cannot run here, and the reply says why instead of reporting a
// refusal.
TEST_F(message_channel_test, allowed_commands_this_platform_cannot_perform_say_so) {
  EXPECT_EQ(
      from_main(call("tervalo://localhost", "image/blank")).json,
      R"({"ok":false,"error":"command \"image/blank\" is not available on this platform"})");
  EXPECT_NE(from_main(call("tervalo://localhost", "webview/inspector-toggle"))
                .json.find("developer tools are off"),
            std::string::npos);
}

TEST_F(message_channel_test, events_reach_their_subscribers) {
  const auto subscribe = [&](std::string_view label, std::string event) {
    return channel.handle(label, label,
                          call("tervalo://localhost", "event/subscribe",
                               script_object{{"event", std::move(event)}}),
                          platform);
  };
  // The second window is refused: subscriptions too go through the gate.
  EXPECT_EQ(subscribe("main", "model/saved").json, R"({"ok":true,"value":1})");
  EXPECT_NE(subscribe("other", "model/saved").json.find("refused"), std::string::npos);
  EXPECT_EQ(subscribe("main", "other").json, R"({"ok":true,"value":2})");

  const channel_reply sent =
      from_main(call("tervalo://localhost", "event/broadcast",
                     script_object{{"event", "model/saved"}, {"payload", script_array{1, 2}}}));
  EXPECT_EQ(sent.json, R"({"ok":true,"value":null})");
  // Only the model/saved listener receives the broadcast; listener 2, on the event "other", does
  // not.
  ASSERT_EQ(sent.deliveries.size(), 1u);
  EXPECT_EQ(sent.deliveries[0].web_view_label, "main");
  EXPECT_EQ(sent.deliveries[0].handler, 1u);
  // delivery_script wraps the handler id, event and payload in a CustomEvent dispatched on the
  // page's window.
  EXPECT_EQ(delivery_script(sent.deliveries[0]),
            "window.dispatchEvent(new CustomEvent('orvane:event', {detail: "
            R"({"handler":1,"event":"model/saved","payload":[1,2]}}));)");

  // A send-to aimed at a label with no listener delivers nothing; the same call aimed at main
  // delivers once.
  EXPECT_TRUE(from_main(call("tervalo://localhost", "event/send-to",
                             script_object{{"target", "elsewhere"}, {"event", "model/saved"}}))
                  .deliveries.empty());
  EXPECT_EQ(from_main(call("tervalo://localhost", "event/send-to",
                           script_object{{"target", "main"}, {"event", "model/saved"}}))
                .deliveries.size(),
            1u);

  // Once id 1 is gone the broadcast reaches nobody, and a second unsubscribe of 1 fails with "no
  // listener 1".
  EXPECT_EQ(
      from_main(call("tervalo://localhost", "event/unsubscribe", script_object{{"id", 1}}))
          .json,
      R"({"ok":true,"value":null})");
  EXPECT_TRUE(from_main(call("tervalo://localhost", "event/broadcast",
                             script_object{{"event", "model/saved"}}))
                  .deliveries.empty());
  EXPECT_NE(
      from_main(call("tervalo://localhost", "event/unsubscribe", script_object{{"id", 1}}))
          .json.find("no listener 1"),
      std::string::npos);
  // Event names are checked for their characters, so the space and ! are refused.
  EXPECT_NE(from_main(call("tervalo://localhost", "event/subscribe",
                           script_object{{"event", "bad name!"}}))
                .json.find("may hold only"),
            std::string::npos);
}

}  // namespace
}  // namespace shell
