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

  void started(download_id id);
  // The file as the runtime actually writes it (UTF-8), which may differ from the page's name.
  void destination(download_id id, std::string_view file);
  void finished(download_id id, clock::time_point now);
  void failed(download_id id, std::string_view reason, clock::time_point now);
  // The desktop could not show the folder the bar offered.
  void folder_not_opened(std::string_view folder, std::string_view reason, clock::time_point now);
  // The pointer rests on the bar: nothing goes while the user may be reaching for a button.
  void pointer_over(bool over, clock::time_point now);
  // The close button: everything the bar holds now is dismissed; later downloads show again.
  void closed();
  // Drops what has been on screen long enough since it ended.
  void expire(clock::time_point now);

  // The newest download still to be shown; nothing means the bar is hidden.
  std::optional<download_notice> shown() const;
  // When expire next has something to drop; nothing while every download still runs.
  std::optional<clock::time_point> next_deadline() const;

 private:
  struct entry {
    std::optional<download_id> id;  // none for a note of the bar's own
    download_phase phase = download_phase::running;
    std::string file;
    std::string text;  // fixed text of a note of the bar's own
    std::string reason;
    std::optional<clock::time_point> ends_showing;
  };

  entry* find(download_id id);
  static download_notice describe(const entry& e);

  std::vector<entry> entries_;  // oldest first
  bool pointer_over_ = false;
};

}  // namespace shell
