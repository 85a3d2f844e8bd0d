// The download bar's wording and lifetime.
#include "shell/download_notices.hpp"

#include <algorithm>
#include <utility>

#include "shell/path_text.hpp"

namespace shell {

namespace {

std::string quoted(std::string_view name) { return "\u201c" + std::string(name) + "\u201d"; }

// The runtime hands over an absolute path; a bare name says nothing of its folder.
std::optional<std::string> folder_of(std::string_view file) {
  if (file.find('/') == std::string_view::npos) return std::nullopt;
  return parent_path(file);
}

std::string with_reason(std::string text, std::string_view reason) {
  if (!reason.empty()) text += ": " + std::string(reason);
  return text;
}

}  // namespace

download_notices::entry* download_notices::find(download_id id) {
  auto it =
      std::find_if(entries_.begin(), entries_.end(), [id](const entry& e) { return e.id == id; });
  return it == entries_.end() ? nullptr : &*it;
}

void download_notices::started(download_id id) {
  if (find(id) != nullptr) return;
  entry e;
  e.id = id;
  entries_.push_back(std::move(e));
}

void download_notices::destination(download_id id, std::string_view file) {
  entry* e = find(id);
  if (e != nullptr && !file.empty()) e->file = file;
}

void download_notices::finished(download_id id, clock::time_point now) {
  entry* e = find(id);
  // The runtime reports the end of a failed download too; the failure is what the user needs.
  if (e == nullptr || e->phase != download_phase::running) return;
  e->phase = download_phase::saved;
  e->ends_showing = now + saved_linger;
}

void download_notices::failed(download_id id, std::string_view reason, clock::time_point now) {
  entry* e = find(id);
  if (e == nullptr || e->phase != download_phase::running) return;
  e->phase = download_phase::failed;
  e->reason = reason;
  e->ends_showing = now + failed_linger;
}

void download_notices::folder_not_opened(std::string_view folder, std::string_view reason,
                                         clock::time_point now) {
  entry e;
  e.phase = download_phase::failed;
  e.text = with_reason("Could not open " + quoted(folder), reason);
  e.ends_showing = now + failed_linger;
  entries_.push_back(std::move(e));
}

void download_notices::pointer_over(bool over, clock::time_point now) {
  if (pointer_over_ && !over)
    for (entry& e : entries_)
      if (e.ends_showing) e.ends_showing = std::max(*e.ends_showing, now + after_pointer_linger);
  pointer_over_ = over;
}

// The hidden bar is no longer under the pointer.
void download_notices::closed() {
  entries_.clear();
  pointer_over_ = false;
}

void download_notices::expire(clock::time_point now) {
  if (pointer_over_) return;
  std::erase_if(entries_,
                [now](const entry& e) { return e.ends_showing && *e.ends_showing <= now; });
}

download_notice download_notices::describe(const entry& e) {
  if (!e.id) return {e.phase, e.text, std::nullopt};
  const std::string name = e.file.empty() ? "" : quoted(file_name(e.file));
  switch (e.phase) {
    case download_phase::running:
      return {e.phase, name.empty() ? "Saving\u2026" : "Saving " + name + "\u2026",
              folder_of(e.file)};
    case download_phase::saved: {
      auto folder = folder_of(e.file);
      if (!folder) return {e.phase, name.empty() ? "Saved" : "Saved " + name, std::nullopt};
      return {e.phase, "Saved " + name + " in " + *folder, folder};
    }
    case download_phase::failed: {
      std::string text = "Could not save the download";
      if (!name.empty()) {
        const auto folder = folder_of(e.file);
        text = "Could not save " + name + (folder ? " in " + *folder : "");
      }
      return {e.phase, with_reason(std::move(text), e.reason), std::nullopt};
    }
  }
  return {};
}

std::optional<download_notice> download_notices::shown() const {
  if (entries_.empty()) return std::nullopt;
  return describe(entries_.back());
}

std::optional<download_notices::clock::time_point> download_notices::next_deadline() const {
  std::optional<clock::time_point> next;
  if (pointer_over_) return next;
  for (const entry& e : entries_)
    if (e.ends_showing && (!next || *e.ends_showing < *next)) next = e.ends_showing;
  return next;
}

}  // namespace shell
