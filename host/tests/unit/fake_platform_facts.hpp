// A platform layer reduced to a record of windows, screens and folders, for the command tests.
#pragma once

#include <map>
#include <string>

#include "shell/platform_facts.hpp"

namespace shell::testing {

// Answers every query from the public fields below, so a test fills in only the fields it needs
// and reads them back after a command has run.
class fake_platform_facts : public platform_facts {
 public:
  // std::less<> makes lookup transparent, so find and contains take a string_view without building
  // a std::string.
  std::map<std::string, window_facts, std::less<>> windows;
  std::vector<web_view_facts> views;
  std::vector<monitor_facts> screens;
  std::map<std::string, std::string, std::less<>> folders;
  std::optional<point> pointer;
  int toggles = 0;

  std::vector<std::string> window_labels() const override {
    std::vector<std::string> out;
    for (const auto& [label, w] : windows) out.push_back(label);
    return out;
  }
  std::optional<window_facts> window(std::string_view label) const override {
    const auto found = windows.find(label);
    if (found == windows.end()) return std::nullopt;
    return found->second;
  }
  std::vector<web_view_facts> web_views() const override { return views; }
  std::vector<monitor_facts> monitors() const override { return screens; }
  std::optional<monitor_facts> primary_monitor() const override {
    if (screens.empty()) return std::nullopt;
    return screens.front();
  }
  std::optional<monitor_facts> monitor_of(std::string_view label) const override {
    // Any known label is placed on the last screen. With one screen that is also the primary one;
    // with two, the window sits on the second.
    if (!windows.contains(label) || screens.empty()) return std::nullopt;
    return screens.back();
  }
  std::optional<point> pointer_position() const override { return pointer; }
  std::optional<std::string> directory(std::string_view kind) const override {
    const auto found = folders.find(kind);
    if (found == folders.end()) return std::nullopt;
    return found->second;
  }
  // Only a known label flips the flag and counts. An unknown label returns false and leaves
  // toggles unchanged, which lets a test assert that a refused command ran nothing.
  bool toggle_maximised(std::string_view label) override {
    const auto found = windows.find(label);
    if (found == windows.end()) return false;
    found->second.maximised = !found->second.maximised;
    ++toggles;
    return true;
  }
};

}  // namespace shell::testing
