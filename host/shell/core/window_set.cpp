// The window set: a handful of windows at most, so a flat list searched in order.
#include "shell/window_set.hpp"

#include <algorithm>
#include <cassert>

namespace shell {

// The assert disappears under NDEBUG. A repeated id is then appended, and lookups and remove act
// on its first entry. Label uniqueness is left to check_label.
void window_set::insert(window_id id, std::string label) {
  assert(!label_of(id) && "a window id is recorded once");
  windows_.push_back({id, std::move(label)});
}

// Erases only the first entry with the id and keeps the others in order. An unknown id changes
// nothing.
bool window_set::remove(window_id id) {
  auto it =
      std::find_if(windows_.begin(), windows_.end(), [&](const entry& e) { return e.id == id; });
  if (it == windows_.end()) return false;
  windows_.erase(it);
  return true;
}

// The view points into the stored label and can dangle after a later insert or remove.
std::optional<std::string_view> window_set::label_of(window_id id) const {
  for (const entry& e : windows_)
    if (e.id == id) return e.label;
  return std::nullopt;
}

bool window_set::has_label(std::string_view label) const {
  return std::any_of(windows_.begin(), windows_.end(),
                     [&](const entry& e) { return e.label == label; });
}

// A copy in insertion order, so callers may change the set while walking it.
std::vector<window_id> window_set::ids() const {
  std::vector<window_id> ids;
  ids.reserve(windows_.size());
  for (const entry& e : windows_) ids.push_back(e.id);
  return ids;
}

}  // namespace shell
