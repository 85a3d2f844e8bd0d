// The script message channel on the web view runtime: a bridge in a script world of the shell's
// own carries page calls to the message channel and its replies back, and the windows of the
// channel answer the channel's queries.
#pragma once

#include <gtk/gtk.h>

#include <memory>
#include <string>
#include <vector>

#include "shell/message_channel.hpp"
#include "shell/platform_facts.hpp"
#include "shell/result.hpp"

namespace shell::gtk {

struct channel_api;

class script_channel final : public platform_facts {
 public:
  // Fails when the runtime lacks a function the channel needs.
  static result<std::unique_ptr<script_channel>> create();
  ~script_channel() override;
  script_channel(const script_channel&) = delete;
  script_channel& operator=(const script_channel&) = delete;

  // Joins a web view to the channel before its first navigation; its calls arrive labelled
  // with the window's label.
  result<void> attach(GObject* content_manager, GtkWidget* window, GtkWidget* web_view,
                      std::string label, message_channel& channel);

  std::vector<std::string> window_labels() const override;
  std::optional<window_facts> window(std::string_view label) const override;
  std::vector<web_view_facts> web_views() const override;
  std::vector<monitor_facts> monitors() const override;
  std::optional<monitor_facts> primary_monitor() const override;
  std::optional<monitor_facts> monitor_of(std::string_view window_label) const override;
  std::optional<point> pointer_position() const override;
  std::optional<std::string> directory(std::string_view kind) const override;
  bool toggle_maximised(std::string_view window_label) override;

 private:
  struct view_record {
    script_channel* owner = nullptr;
    std::string label;
    GtkWidget* window = nullptr;
    GtkWidget* web_view = nullptr;
    message_channel* channel = nullptr;
  };

  // A call waiting for its web view to say whether the call is its own.
  struct sender_check;

  explicit script_channel(std::unique_ptr<channel_api> api);
  const view_record* find(std::string_view label) const;
  void received(view_record& record, gpointer value, gpointer reply);
  void check_sender(view_record& record, admitted_call call, const std::string& ticket,
                    GObject* value, gpointer reply);
  void sender_checked(sender_check& check, bool own);
  void answer(GObject* value, gpointer reply, const std::string& json) const;
  void deliver(const std::vector<event_delivery>& deliveries);

  // Shared with the checks still under way, which may end after the channel.
  std::shared_ptr<const channel_api> api_;
  std::vector<std::unique_ptr<view_record>> views_;
  std::vector<sender_check*> checks_;
};

// The name page script never sees: the bridge and its message handler live in this world only.
inline constexpr const char* shell_script_world = "orvane-shell";
inline constexpr const char* channel_name = "orvane";

}  // namespace shell::gtk
