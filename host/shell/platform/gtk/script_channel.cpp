// Carries calls from page script to the message channel and back, through a script world of the
// shell's own: page script can neither reach the message handler nor change the origin that the
// bridge reports, since it runs in the page's world and the bridge does not.
#include "script_channel.hpp"

#include <dlfcn.h>

#include <cmath>
#include <optional>
#include <variant>
#include <vector>

#include "gtk_platform.hpp"

namespace shell::gtk {

// The bridge's source, which attach installs as a user script in every frame at document start,
// inside shell_script_world only.
std::string_view bridge_script() noexcept;

// The runtime's functions the channel calls, found in the libraries the platform already loaded.
struct channel_api {
  // Registers a handler in the named world, so that messages posted to it arrive as the
  // script-message-with-reply-received signal, each with a reply object to answer through.
  gboolean (*register_handler_with_reply)(GObject* manager, const char* name, const char* world);
  // The frames and time parameters are declared as plain int, so the zero constants below can be
  // passed without the runtime's enum types.
  gpointer (*user_script_new_for_world)(const gchar* source, int frames, int time,
                                        const gchar* world, const gchar* const* allow,
                                        const gchar* const* block);
  void (*user_script_unref)(gpointer script);
  void (*content_manager_add_script)(GObject* manager, gpointer script);
  void (*reply_return_value)(gpointer reply, GObject* value);
  // check_sender takes a reference to the reply, so it outlives the signal emission that delivered
  // it until the asynchronous sender check ends.
  gpointer (*reply_ref)(gpointer reply);
  void (*reply_unref)(gpointer reply);
  // Runs script in the named world of the web view's documents: check_sender passes a callback,
  // while deliver passes none and ignores the result.
  void (*evaluate_javascript)(GObject* web_view, const char* script, gssize length,
                              const char* world, const char* source_uri, GCancellable* cancellable,
                              GAsyncReadyCallback callback, gpointer data);
  GObject* (*evaluate_javascript_finish)(GObject* web_view, GAsyncResult* result, GError** error);

  // The JavaScriptCore inspectors that to_value walks a message with; the property getters return
  // new references the caller unrefs, and value_to_string returns memory released with g_free.
  GObject* (*value_get_context)(GObject* value);
  gboolean (*value_is_null)(GObject* value);
  gboolean (*value_is_undefined)(GObject* value);
  gboolean (*value_is_boolean)(GObject* value);
  gboolean (*value_is_number)(GObject* value);
  gboolean (*value_is_string)(GObject* value);
  gboolean (*value_is_array)(GObject* value);
  gboolean (*value_is_object)(GObject* value);
  gboolean (*value_is_function)(GObject* value);
  gboolean (*value_to_boolean)(GObject* value);
  double (*value_to_double)(GObject* value);
  char* (*value_to_string)(GObject* value);
  GObject* (*value_object_get_property)(GObject* value, const char* name);
  GObject* (*value_object_get_property_at_index)(GObject* value, guint index);
  // Returns a null-terminated array freed with g_strfreev, or null when there is nothing to
  // enumerate.
  gchar** (*value_object_enumerate_properties)(GObject* value);
  GObject* (*value_new_string)(GObject* context, const char* text);
};

namespace {

// load_api resolves every channel function from one of these two libraries only.
constexpr const char* webkit_file = "libwebkit2gtk-4.1.so.0";
constexpr const char* jsc_file = "libjavascriptcoregtk-4.1.so.0";
// With these zero values the bridge is injected into all frames at document start, as the names
// say.
constexpr int inject_all_frames = 0;
constexpr int inject_at_start = 0;
// Deeper or longer values than a call can sensibly carry are refused, not walked.
constexpr int max_depth = 32;
// Bounds both the length of a list and the member count of an object in to_value; a length of
// 100000 is accepted and 100001 is refused, so no huge vector is allocated.
constexpr guint max_items = 100000;

// Resolves one symbol into slot and reports whether it was found; a null library gives a null slot
// and false without calling dlsym.
template <class Function>
bool look_up(void* library, Function*& slot, const char* name) {
  void* symbol = library ? dlsym(library, name) : nullptr;
  // dlsym hands out functions as object pointers; POSIX guarantees the round trip.
  slot = reinterpret_cast<Function*>(symbol);
  return symbol != nullptr;
}

// Returns null if any function is missing, so a channel never holds a partly filled table. Every
// lookup still runs after a miss, because ok is combined with &= rather than short-circuited.
std::unique_ptr<channel_api> load_api() {
  // Both are loaded already, by the platform and as the runtime's own dependency.
  void* webkit = dlopen(webkit_file, RTLD_NOW | RTLD_LOCAL);
  void* jsc = dlopen(jsc_file, RTLD_NOW | RTLD_LOCAL);
  auto api = std::make_unique<channel_api>();
  bool ok = true;
  ok &= look_up(webkit, api->register_handler_with_reply,
                "webkit_user_content_manager_register_script_message_handler_with_reply");
  ok &= look_up(webkit, api->user_script_new_for_world, "webkit_user_script_new_for_world");
  ok &= look_up(webkit, api->user_script_unref, "webkit_user_script_unref");
  ok &= look_up(webkit, api->content_manager_add_script, "webkit_user_content_manager_add_script");
  ok &= look_up(webkit, api->reply_return_value, "webkit_script_message_reply_return_value");
  ok &= look_up(webkit, api->reply_ref, "webkit_script_message_reply_ref");
  ok &= look_up(webkit, api->reply_unref, "webkit_script_message_reply_unref");
  ok &= look_up(webkit, api->evaluate_javascript, "webkit_web_view_evaluate_javascript");
  ok &= look_up(webkit, api->evaluate_javascript_finish,
                "webkit_web_view_evaluate_javascript_finish");
  ok &= look_up(jsc, api->value_get_context, "jsc_value_get_context");
  ok &= look_up(jsc, api->value_is_null, "jsc_value_is_null");
  ok &= look_up(jsc, api->value_is_undefined, "jsc_value_is_undefined");
  ok &= look_up(jsc, api->value_is_boolean, "jsc_value_is_boolean");
  ok &= look_up(jsc, api->value_is_number, "jsc_value_is_number");
  ok &= look_up(jsc, api->value_is_string, "jsc_value_is_string");
  ok &= look_up(jsc, api->value_is_array, "jsc_value_is_array");
  ok &= look_up(jsc, api->value_is_object, "jsc_value_is_object");
  ok &= look_up(jsc, api->value_is_function, "jsc_value_is_function");
  ok &= look_up(jsc, api->value_to_boolean, "jsc_value_to_boolean");
  ok &= look_up(jsc, api->value_to_double, "jsc_value_to_double");
  ok &= look_up(jsc, api->value_to_string, "jsc_value_to_string");
  ok &= look_up(jsc, api->value_object_get_property, "jsc_value_object_get_property");
  ok &= look_up(jsc, api->value_object_get_property_at_index,
                "jsc_value_object_get_property_at_index");
  ok &=
      look_up(jsc, api->value_object_enumerate_properties, "jsc_value_object_enumerate_properties");
  ok &= look_up(jsc, api->value_new_string, "jsc_value_new_string");
  if (!ok) return nullptr;
  return api;
}

// Copies a runtime-allocated string and releases it with g_free; a null string becomes empty.
std::string take_text(char* text) {
  std::string out = text ? text : "";
  g_free(text);
  return out;
}

// The message as the portable channel reads it, into out; functions and symbols become null.
// Gives the reason when the message is refused.
std::optional<std::string> to_value(const channel_api& api, GObject* v, int depth,
                                    script_value& out) {
  // The message itself is at depth 0, so values down to 32 levels below it are read and a value 33
  // levels down is refused.
  if (depth > max_depth) return "malformed call: the message is nested too deeply";
  // Functions are tested before objects, because a function is also an object and would otherwise
  // be read as its members.
  if (api.value_is_null(v) || api.value_is_undefined(v) || api.value_is_function(v)) {
    out.data = nullptr;
  } else if (api.value_is_boolean(v)) {
    out.data = api.value_to_boolean(v) != FALSE;
  } else if (api.value_is_number(v)) {
    out.data = api.value_to_double(v);
  } else if (api.value_is_string(v)) {
    out.data = take_text(api.value_to_string(v));
  } else if (api.value_is_array(v)) {
    // The length comes back as a new value, read as a double and released straight away.
    GObject* length_value = api.value_object_get_property(v, "length");
    const double length = api.value_to_double(length_value);
    g_object_unref(length_value);
    // The negated comparison also refuses NaN; a length of 3 yields three items read at indexes 0,
    // 1 and 2.
    if (!(length >= 0) || length > max_items) return "malformed call: a list is too long";
    script_array items(static_cast<std::size_t>(length));
    // Each item is converted at depth + 1, and the first refusal is returned at once.
    for (guint i = 0; i < items.size(); ++i) {
      GObject* item = api.value_object_get_property_at_index(v, i);
      auto failed = to_value(api, item, depth + 1, items[i]);
      g_object_unref(item);
      if (failed) return failed;
    }
    out.data = std::move(items);
  } else if (api.value_is_object(v)) {
    gchar** names = api.value_object_enumerate_properties(v);
    script_object members;
    std::optional<std::string> failed;
    // The loop ends at the first refusal, and the names array is freed on every path before the
    // result is decided.
    for (gchar** name = names; name && *name && !failed; ++name) {
      // With 100000 members already kept, a further member is refused.
      if (members.size() >= max_items) {
        failed = "malformed call: an object is too large";
        break;
      }
      GObject* member = api.value_object_get_property(v, *name);
      // Members keep enumeration order and are appended before conversion, so the nested call
      // writes straight into its slot.
      members.emplace_back(*name, script_value());
      failed = to_value(api, member, depth + 1, members.back().second);
      g_object_unref(member);
    }
    g_strfreev(names);
    if (failed) return failed;
    out.data = std::move(members);
  } else {
    out.data = nullptr;
  }
  return std::nullopt;
}

// take_ticket accepts exactly 32 lowercase hex digits, the only shape the bridge is asked about.
constexpr std::size_t ticket_length = 32;

// Takes the bridge's ticket out of the message, which then is the call as the channel reads it.
result<std::string> take_ticket(script_value& message) {
  auto* members = std::get_if<script_object>(&message.data);
  if (members == nullptr) return make_error("malformed call: a call must be an object");
  // The first member named ticket that holds a string decides: a ticket that is not a string is
  // skipped, while a string of the wrong shape ends the search and the call is refused as carrying
  // no ticket.
  for (auto it = members->begin(); it != members->end(); ++it) {
    const std::string* text = it->first == "ticket" ? it->second.text() : nullptr;
    if (text == nullptr) continue;
    // Only such tickets are written into the script that asks for them.
    if (text->size() != ticket_length ||
        text->find_first_not_of("0123456789abcdef") != std::string::npos)
      break;
    std::string ticket = *text;
    // Erasing the member before returning keeps the ticket out of what admit and the command see;
    // the iterator is not used after the erase.
    members->erase(it);
    return ticket;
  }
  return make_error("malformed call: it carries no ticket");
}

// The single refusal text for calls whose sender cannot be confirmed, whether its view is
// destroyed or it denies the ticket.
std::string refused_as_stranger(const std::string& command) {
  return "command \"" + command + "\" refused: it comes from a page outside the shell's windows";
}

}  // namespace

// The runtime gives a page that another page opens the opener's scripts and message handlers,
// whatever content manager its own web view names, so a call may come from a page in a window
// the shell never made. Only the calling document's bridge knows the call's ticket, and asking
// the record's own web view for it reaches that view's documents alone.
struct script_channel::sender_check {
  // Shared, so the evaluation callback can still release the value and reply after the channel has
  // been destroyed.
  std::shared_ptr<const channel_api> api;
  // Nothing once the channel has gone.
  script_channel* owner;
  // Points into views_, whose records are held by unique_ptr and so keep their addresses while the
  // vector grows.
  view_record* record;
  // The admitted call, run only once the view confirms the ticket.
  admitted_call call;
  // The message, kept for the reply made in its context.
  GObject* value;
  // A reference taken in check_sender and released by the evaluation callback.
  gpointer reply;
};

result<std::unique_ptr<script_channel>> script_channel::create() {
  auto api = load_api();
  if (!api) return make_error("the web view runtime offers no script message channel");
  return std::unique_ptr<script_channel>(new script_channel(std::move(api)));
}

script_channel::script_channel(std::unique_ptr<channel_api> api) : api_(std::move(api)) {}

// Pending checks are not cancelled; with owner cleared, their callbacks only release the
// references they hold.
script_channel::~script_channel() {
  for (sender_check* check : checks_) check->owner = nullptr;
}

result<void> script_channel::attach(GObject* content_manager, GtkWidget* window,
                                    GtkWidget* web_view, std::string label,
                                    message_channel& channel) {
  // Records are never removed, so the pointer each signal handler receives stays valid for the
  // channel's life.
  auto& record = views_.emplace_back(std::make_unique<view_record>());
  record->owner = this;
  record->label = std::move(label);
  record->window = window;
  record->web_view = web_view;
  record->channel = &channel;

  // The detail suffix limits the handler to messages posted to channel_name.
  const std::string signal = std::string("script-message-with-reply-received::") + channel_name;
  g_signal_connect(content_manager, signal.c_str(),
                   G_CALLBACK(+[](GObject*, gpointer value, gpointer reply, gpointer data) {
                     auto* r = static_cast<view_record*>(data);
                     r->owner->received(*r, value, reply);
                     return gboolean{TRUE};
                   }),
                   record.get());
  // Registered in shell_script_world, the handler is reachable only by scripts in that world,
  // which is where the bridge runs.
  if (!api_->register_handler_with_reply(content_manager, channel_name, shell_script_world)) {
    return make_error("the script message channel could not be registered");
  }
  const std::string source(bridge_script());
  gpointer script = api_->user_script_new_for_world(
      source.c_str(), inject_all_frames, inject_at_start, shell_script_world, nullptr, nullptr);
  // The content manager keeps its own reference to the script, so releasing ours right after
  // adding it is enough.
  api_->content_manager_add_script(content_manager, script);
  api_->user_script_unref(script);

  // Subscriptions belong to a document: a new main document starts without any.
  g_signal_connect(web_view, "load-changed", G_CALLBACK(+[](GObject*, int event, gpointer data) {
                     // Event 0 is the start of a load, so each new load drops the label's event
                     // subscriptions.
                     constexpr int load_started = 0;
                     auto* r = static_cast<view_record*>(data);
                     if (event == load_started) r->channel->events().forget(r->label);
                   }),
                   record.get());
  // With web_view null, later calls from this record are refused as strangers and deliveries skip
  // it.
  g_signal_connect(web_view, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer data) {
                     auto* r = static_cast<view_record*>(data);
                     r->web_view = nullptr;
                     r->channel->events().forget(r->label);
                   }),
                   record.get());
  // find returns only records whose window is still alive.
  g_signal_connect(window, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer data) {
                     static_cast<view_record*>(data)->window = nullptr;
                   }),
                   record.get());
  return {};
}

void script_channel::received(view_record& record, gpointer value, gpointer reply) {
  auto* js = static_cast<GObject*>(value);
  script_value message;
  // The steps run in order: read the message, take and check the ticket, let the channel admit the
  // call, then ask the view; any failure answers at once with an error reply.
  if (auto refused = to_value(*api_, js, 0, message))
    return answer(js, reply, error_reply(*refused));
  auto ticket = take_ticket(message);
  if (!ticket) return answer(js, reply, error_reply(ticket.error().message));
  auto admitted = record.channel->admit(record.label, record.label, message);
  if (!admitted) return answer(js, reply, error_reply(admitted.error().message));
  check_sender(record, std::move(admitted).value(), *ticket, js, reply);
}

void script_channel::check_sender(view_record& record, admitted_call call,
                                  const std::string& ticket, GObject* value, gpointer reply) {
  // A destroyed view cannot vouch for any ticket, so the call is refused without evaluating
  // anything.
  if (record.web_view == nullptr) {
    return answer(value, reply, error_reply(refused_as_stranger(call.call.command)));
  }
  // The check takes its own references to the message and the reply, since both must outlive this
  // signal emission until the evaluation ends.
  auto* check = new sender_check{
      api_, this, &record, std::move(call), g_object_ref(value), api_->reply_ref(reply)};
  checks_.push_back(check);
  // The ticket can sit unescaped inside single quotes because take_ticket admits hex digits alone;
  // the expression is true only when the bridge defines __orvaneHolds and it answers true for this
  // ticket.
  const std::string script =
      "window.__orvaneHolds !== undefined && window.__orvaneHolds('" + ticket + "') === true";
  // Evaluating in shell_script_world reaches the bridge's own global object, which page script in
  // the page's world cannot define or replace.
  api_->evaluate_javascript(
      G_OBJECT(record.web_view), script.c_str(), static_cast<gssize>(script.size()),
      shell_script_world, nullptr, nullptr,
      +[](GObject* web_view, GAsyncResult* result, gpointer data) {
        auto* pending = static_cast<sender_check*>(data);
        const channel_api& api = *pending->api;
        GError* error = nullptr;
        bool own = false;
        // A failed evaluation or any result other than boolean true leaves own false, and the call
        // is refused.
        if (GObject* held = api.evaluate_javascript_finish(web_view, result, &error)) {
          own = api.value_is_boolean(held) && api.value_to_boolean(held);
          g_object_unref(held);
        } else {
          g_clear_error(&error);
        }
        // When the channel is gone nothing is answered here; the references are still released
        // below.
        if (pending->owner != nullptr) pending->owner->sender_checked(*pending, own);
        api.reply_unref(pending->reply);
        g_object_unref(pending->value);
        delete pending;
      },
      check);
}

void script_channel::sender_checked(sender_check& check, bool own) {
  // Removing the check first keeps checks_ limited to checks whose callbacks have yet to finish.
  std::erase(checks_, &check);
  if (!own)
    return answer(check.value, check.reply,
                  error_reply(refused_as_stranger(check.call.call.command)));
  // run returns both the JSON answer and the event deliveries; the answer goes back before any
  // delivery script is evaluated.
  channel_reply reply = check.record->channel->run(check.call, *this);
  answer(check.value, check.reply, reply.json);
  deliver(reply.deliveries);
}

void script_channel::answer(GObject* value, gpointer reply, const std::string& json) const {
  // The answer string is created in the message's own JavaScript context, which is why a
  // sender_check keeps the message value alive.
  GObject* text = api_->value_new_string(api_->value_get_context(value), json.c_str());
  api_->reply_return_value(reply, text);
  g_object_unref(text);
}

// Each delivery goes to every live record with its label, evaluated in the shell's world without
// waiting for a result.
void script_channel::deliver(const std::vector<event_delivery>& deliveries) {
  for (const event_delivery& d : deliveries) {
    for (const auto& record : views_) {
      if (record->label != d.web_view_label || record->web_view == nullptr) continue;
      const std::string script = delivery_script(d);
      api_->evaluate_javascript(G_OBJECT(record->web_view), script.c_str(),
                                static_cast<gssize>(script.size()), shell_script_world, nullptr,
                                nullptr, nullptr, nullptr);
    }
  }
}

const script_channel::view_record* script_channel::find(std::string_view label) const {
  for (const auto& record : views_) {
    if (record->label == label && record->window != nullptr) return record.get();
  }
  return nullptr;
}

// Called by create_web_view, after the page's scripts and before the first navigation.
result<void> gtk_platform::join_script_channel(GObject* content, GtkWidget* window,
                                               GtkWidget* web_view, const web_view_setup& setup) {
  // Web views set up without a message channel get no bridge; the script_channel is created on the
  // first view that has one, and a failed creation is retried on the next.
  if (setup.channel == nullptr) return {};
  if (!channel_) {
    auto made = script_channel::create();
    if (!made) return made.error();
    channel_ = std::move(made).value();
  }
  return channel_->attach(content, window, web_view, setup.label, *setup.channel);
}

}  // namespace shell::gtk
