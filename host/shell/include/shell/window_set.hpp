// The program's open windows by window id, each with its label.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

using window_id = std::uint64_t;

class window_set {
 public:
  void insert(window_id id, std::string label);
  // Whether the window was in the set.
  bool remove(window_id id);
  std::optional<std::string_view> label_of(window_id id) const;
  bool has_label(std::string_view label) const;
  bool empty() const noexcept { return windows_.empty(); }
  std::vector<window_id> ids() const;

 private:
  struct entry {
    window_id id;
    std::string label;
  };
  std::vector<entry> windows_;
};

}  // namespace shell
