// The download bar's wording and lifetime.
#include "shell/download_notices.hpp"

#include <algorithm>
#include <chrono>
#include <utility>

#include "shell/path_text.hpp"

namespace shell {

namespace {

// Wraps the name in curly double quotation marks for the bar text. Quotation marks inside the name
// are not escaped.
std::string quoted(std::string_view name) { return "\u201c" + std::string(name) + "\u201d"; }

// The runtime hands over an absolute path; a bare name says nothing of its folder.
std::optional<std::string> folder_of(std::string_view file) {
  // Only a name with a slash has a folder to show. "/tmp/a.pdf" gives "/tmp" through parent_path,
  // while "a.pdf" gives nothing, so describe drops the " in …" part.
  if (file.find('/') == std::string_view::npos) return std::nullopt;
  return parent_path(file);
}

std::string stall_reason() {
  // Whole seconds of stall_bound; duration_cast truncates, so any fraction of a second is dropped
  // from the text.
  const auto seconds =
      std::chrono::duration_cast<std::chrono::seconds>(download_notices::stall_bound);
  return "no word from the web view for " + std::to_string(seconds.count()) + " seconds";
}

// An empty reason leaves the text unchanged. Otherwise the reason follows a colon, as in "Could
// not save “a.pdf”: disk full".
std::string with_reason(std::string text, std::string_view reason) {
  if (!reason.empty()) text += ": " + std::string(reason);
  return text;
}

}  // namespace

// Linear search by id. Entries made by folder_not_opened hold no id, so they never compare equal
// and are never found.
download_notices::entry* download_notices::find(download_id id) {
  auto it =
      std::find_if(entries_.begin(), entries_.end(), [id](const entry& e) { return e.id == id; });
  return it == entries_.end() ? nullptr : &*it;
}

// A repeated start for a known id is ignored, so a download has at most one entry. The new entry
// has no stall deadline until the first alive call, so expire cannot give it up before then.
void download_notices::started(download_id id) {
  if (find(id) != nullptr) return;
  entry e;
  e.id = id;
  entries_.push_back(std::move(e));
}

// Each sign of life moves the stall deadline to now + stall_bound. Saved or failed entries are
// left alone, so their linger deadline is not touched.
void download_notices::alive(download_id id, clock::time_point now) {
  entry* e = find(id);
  if (e != nullptr && e->phase == download_phase::running) e->stalls_at = now + stall_bound;
}

// An empty shown name is ignored. real_file is kept only when it differs from shown, so an empty
// real_file means the shown path is also the real one, which describe relies on.
void download_notices::destination(download_id id, std::string_view shown, std::string_view real) {
  entry* e = find(id);
  if (e == nullptr || shown.empty()) return;
  e->file = shown;
  e->real_file = real == shown ? std::string_view() : real;
}

void download_notices::finished(download_id id, clock::time_point now) {
  entry* e = find(id);
  // The runtime reports the end of a failed download too; the failure is what the user needs.
  if (e == nullptr || e->phase != download_phase::running) return;
  // If the bar was closed while this download ran, the entry is dropped at once rather than shown
  // as saved.
  if (e->dismissed) {
    std::erase_if(entries_, [id](const entry& d) { return d.id == id; });
    return;
  }
  e->phase = download_phase::saved;
  e->ends_showing = now + saved_linger;
}

// A failure is news even on a bar the user closed while the download ran.
void download_notices::fail(entry& e, std::string_view reason, clock::time_point now) {
  e.phase = download_phase::failed;
  e.reason = reason;
  // The failure lingers for failed_linger from now. After that, expire removes it unless the
  // pointer is over the bar.
  e.ends_showing = now + failed_linger;
  e.dismissed = false;
}

// Failures for unknown ids or for downloads that are no longer running are ignored, so a late
// failure cannot turn a saved notice into a failed one.
void download_notices::failed(download_id id, std::string_view reason, clock::time_point now) {
  entry* e = find(id);
  if (e != nullptr && e->phase == download_phase::running) fail(*e, reason, now);
}

// Adds an entry with no id, so find, alive and finished never reach it. Its text is fixed here,
// and describe returns that text as it is.
void download_notices::folder_not_opened(std::string_view folder, std::string_view reason,
                                         clock::time_point now) {
  entry e;
  e.phase = download_phase::failed;
  e.text = with_reason("Could not open " + quoted(folder), reason);
  e.ends_showing = now + failed_linger;
  entries_.push_back(std::move(e));
}

// Only the move off the bar acts. Every entry with a linger deadline then gets at least
// after_pointer_linger from now, so a notice whose time ran out while hovered does not vanish the
// moment the pointer leaves.
void download_notices::pointer_over(bool over, clock::time_point now) {
  if (pointer_over_ && !over)
    for (entry& e : entries_)
      if (e.ends_showing) e.ends_showing = std::max(*e.ends_showing, now + after_pointer_linger);
  pointer_over_ = over;
}

// The hidden bar is no longer under the pointer.
void download_notices::closed() {
  // Saved and failed notices go. Running ones stay but are marked dismissed, so shown skips them
  // until fail clears the mark, and finished removes them without showing them.
  std::erase_if(entries_, [](const entry& e) { return e.phase != download_phase::running; });
  for (entry& e : entries_) e.dismissed = true;
  pointer_over_ = false;
}

// Two passes. First, stalled running downloads become failures, which sets their linger deadline
// from now. Then, unless the pointer is over the bar, entries whose linger deadline has passed are
// removed. The ids given up are returned to the caller.
std::vector<download_notices::download_id> download_notices::expire(clock::time_point now) {
  std::vector<download_id> given_up;
  for (entry& e : entries_)
    if (e.phase == download_phase::running && e.stalls_at && *e.stalls_at <= now) {
      fail(e, stall_reason(), now);
      given_up.push_back(*e.id);
    }
  if (!pointer_over_)
    std::erase_if(entries_,
                  [now](const entry& e) { return e.ends_showing && *e.ends_showing <= now; });
  return given_up;
}

download_notice download_notices::describe(const entry& e) {
  if (!e.id) return {e.phase, e.text, std::nullopt};
  // For file "/home/u/a.pdf" in the saved phase, the text becomes "Saved “a.pdf” in /home/u". The
  // folder to open comes from real_file when it is set.
  const std::string name = e.file.empty() ? "" : quoted(file_name(e.file));
  // The desktop opens the folder by its real path; the text can only show its UTF-8 form.
  auto real_folder = folder_of(e.real_file.empty() ? e.file : e.real_file);
  switch (e.phase) {
    case download_phase::running:
      return {e.phase, name.empty() ? "Saving\u2026" : "Saving " + name + "\u2026",
              std::move(real_folder)};
    case download_phase::saved: {
      const auto folder = folder_of(e.file);
      // With no folder in the path, only the name is shown and no folder is offered.
      if (!folder) return {e.phase, name.empty() ? "Saved" : "Saved " + name, std::nullopt};
      return {e.phase, "Saved " + name + " in " + *folder, std::move(real_folder)};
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

// Entries are appended, so searching from the back picks the newest entry that is not dismissed.
std::optional<download_notice> download_notices::shown() const {
  const auto it =
      std::find_if(entries_.rbegin(), entries_.rend(), [](const entry& e) { return !e.dismissed; });
  if (it == entries_.rend()) return std::nullopt;
  return describe(*it);
}

// Returns the earliest pending time, or none. While the pointer is over the bar only stall
// deadlines count, matching expire, which removes nothing then.
std::optional<download_notices::clock::time_point> download_notices::next_deadline() const {
  std::optional<clock::time_point> next;
  const auto consider = [&next](const std::optional<clock::time_point>& t) {
    if (t && (!next || *t < *next)) next = t;
  };
  for (const entry& e : entries_) {
    // The pointer holds what is shown, not the runtime.
    if (e.phase == download_phase::running) consider(e.stalls_at);
    if (!pointer_over_) consider(e.ends_showing);
  }
  return next;
}

}  // namespace shell
