// What the window's download bar says about the downloads of its web view, and when it goes away.
// The platform layer only draws the notice and calls back when the deadline comes.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

enum class download_phase { running, saved, failed };

// The bar's content: a short line, and the folder it offers to open (when there is one to open).
struct download_notice {
  download_phase phase = download_phase::running;
  std::string text;
  std::optional<std::string> folder;

  bool operator==(const download_notice&) const = default;
};

class download_notices {
 public:
  using clock = std::chrono::steady_clock;
  using download_id = std::uint64_t;

  // Long enough to read the line and reach the button; a failure has a reason to read as well.
  static constexpr clock::duration saved_linger = std::chrono::seconds(8);
  static constexpr clock::duration failed_linger = std::chrono::seconds(12);
  // What is left once the pointer moves off the bar, when its own time has passed meanwhile.
  static constexpr clock::duration after_pointer_linger = std::chrono::seconds(3);
  // A saved model is written in a moment; a download the runtime says nothing of for this long
  // is stuck, and would otherwise say "Saving…" for good.
  static constexpr clock::duration stall_bound = std::chrono::seconds(30);

  void started(download_id id);
  // The runtime said something of a running download. From the first such word on, one that
  // gives none for stall_bound is taken as failed.
  void alive(download_id id, clock::time_point now);
  // The file as the runtime actually writes it, which may differ from the page's name: shown as
  // UTF-8 text, while the folder offered is the real path (when given), whose bytes need not be.
  void destination(download_id id, std::string_view shown, std::string_view real = {});
  void finished(download_id id, clock::time_point now);
  void failed(download_id id, std::string_view reason, clock::time_point now);
  // The desktop could not show the folder the bar offered.
  void folder_not_opened(std::string_view folder, std::string_view reason, clock::time_point now);
  // The pointer rests on the bar: nothing goes while the user may be reaching for a button.
  void pointer_over(bool over, clock::time_point now);
  // The close button: everything the bar holds now is dismissed, except that a download still
  // running shows again if it fails; later downloads show again.
  void closed();
  // Drops what has been on screen long enough since it ended, and gives up on the stuck
  // downloads: their ids, for the runtime to stop them.
  std::vector<download_id> expire(clock::time_point now);

  // The newest download still to be shown; nothing means the bar is hidden.
  std::optional<download_notice> shown() const;
  // When expire next has something to drop; nothing while every download still runs.
  std::optional<clock::time_point> next_deadline() const;

 private:
  struct entry {
    std::optional<download_id> id;  // none for a note of the bar's own
    download_phase phase = download_phase::running;
    std::string file;
    std::string real_file;  // empty when the same as file
    std::string text;       // fixed text of a note of the bar's own
    std::string reason;
    std::optional<clock::time_point> ends_showing;
    std::optional<clock::time_point> stalls_at;
    bool dismissed = false;  // closed while running: hidden unless it fails
  };

  entry* find(download_id id);
  void fail(entry& e, std::string_view reason, clock::time_point now);
  static download_notice describe(const entry& e);

  std::vector<entry> entries_;  // oldest first
  bool pointer_over_ = false;
};

}  // namespace shell
