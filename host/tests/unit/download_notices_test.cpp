// What the download bar says, for which downloads, and when it closes by itself.
#include "shell/download_notices.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace shell {
namespace {

using std::chrono::seconds;
using clock = download_notices::clock;

// One kind per call the test makes on download_notices. The switch below maps each kind to its
// call, with over and off both going to pointer_over.
enum class step_kind {
  start,
  alive,
  destination,
  finish,
  fail,
  not_opened,
  over,
  off,
  close,
  expire
};

// One scripted call. Unused fields keep their defaults, so {start, 1} fills only the kind and the
// id. Because the fields are positional, giving a time means writing text and reason out as empty
// strings.
struct step {
  step_kind kind;
  download_notices::download_id id = 0;
  const char* text = "";    // the file, the reason, or the folder not opened
  const char* reason = "";  // why the folder did not open
  // Turned into a time point counted from a fixed zero, so 7 means seven seconds after t0. Several
  // steps may share the same second.
  int at = 0;               // seconds from the first step
  // Passed to destination beside the shown text. The odd_file cases show that the folder the
  // notice offers comes from this byte path, unchanged, while the message uses the repaired text.
  const char* real = "";    // the file's real path, when its bytes differ from the text shown
};

struct notice_case {
  const char* name;
  std::vector<step> steps;
  // What shown() must return after the last step. nullopt means the bar shows nothing.
  std::optional<download_notice> shown;
  // What next_deadline() must return. nullopt means nothing is waiting to close, as happens for a
  // running download with no alive report and for a bar held under the pointer.
  std::optional<int> deadline;                               // seconds from the first step
  // The ids returned by every expire step, in order. Only the cases where a download was silent
  // for 30 seconds expect any.
  std::vector<download_notices::download_id> given_up = {};  // what expire stopped
};

// Short names for the phases, so the expected notices fit on a line.
constexpr auto running = download_phase::running;
constexpr auto saved = download_phase::saved;
constexpr auto failed = download_phase::failed;
// second is the numbered sibling of file in the same folder. folder is their parent, which the
// saved and failed messages name.
constexpr const char* file = "/home/u/Downloads/mcda-edge-scales.json";
constexpr const char* second = "/home/u/Downloads/mcda-edge-scales (1).json";
constexpr const char* folder = "/home/u/Downloads";
// A folder made under a Latin-1 locale: its name is not UTF-8, and is shown repaired.
constexpr const char* odd_file = "/home/u/Preuzimanja-\xe9/x.json";
// The lone 0xE9 byte replaced by U+FFFD, the replacement character. This is the text destination
// receives and the message shows.
constexpr const char* odd_file_shown = "/home/u/Preuzimanja-\uFFFD/x.json";
constexpr const char* odd_folder = "/home/u/Preuzimanja-\xe9";
// The suffix added to a failure caused by silence. Its wording matches the 30-second bound the
// stuck cases step across.
constexpr const char* stuck = ": no word from the web view for 30 seconds";

// Timings traced from the cases. A saved notice's deadline is 8 seconds after finished (finish at
// 2 gives 10). A failure's deadline is 12 seconds after failed (fail at 1 gives 13). A running
// download with an alive report fails 30 seconds after its last one. When the pointer leaves, the
// deadline is the later of the notice's own time and 3 seconds after leaving: over at 5 and off at
// 60 gives 63, while over at 1 and off at 2 keeps 0+8=8.
TEST(DownloadNotices, WhatTheBarSaysAndWhenItCloses) {
  using enum step_kind;
  // Other rules the cases fix: a finish after a failure keeps the failure and its deadline.
  // Closing hides a running download even after it finishes, yet a later failure, including one
  // from silence, brings the bar back. When the newest download is gone, an older one still
  // running shows. With two pending notices, the deadline is the earlier one (8, not the note's
  // 17).
  const notice_case cases[] = {
      {"nothing downloaded", {}, std::nullopt, std::nullopt},
      {"started, no file yet", {{start, 1}}, download_notice{running, "Saving…", {}}, {}},
      {"running with its file",
       {{start, 1}, {destination, 1, file}},
       download_notice{running, "Saving “mcda-edge-scales.json”…", folder},
       {}},
      {"saved",
       {{start, 1}, {destination, 1, file}, {finish, 1, "", "", 2}},
       download_notice{saved, "Saved “mcda-edge-scales.json” in /home/u/Downloads", folder},
       10},
      {"saved in the root folder",
       {{start, 1}, {destination, 1, "/x.json"}, {finish, 1}},
       download_notice{saved, "Saved “x.json” in /", "/"},
       8},
      {"still shown just before the linger ends",
       {{start, 1}, {destination, 1, file}, {finish, 1}, {expire, 0, "", "", 7}},
       download_notice{saved, "Saved “mcda-edge-scales.json” in /home/u/Downloads", folder},
       8},
      {"gone once the linger has passed",
       {{start, 1}, {destination, 1, file}, {finish, 1}, {expire, 0, "", "", 8}},
       std::nullopt,
       std::nullopt},
      {"a running download never expires",
       {{start, 1}, {destination, 1, file}, {expire, 0, "", "", 600}},
       download_notice{running, "Saving “mcda-edge-scales.json”…", folder},
       {}},
      {"failed, with the reason",
       {{start, 1}, {destination, 1, file}, {fail, 1, "Permission denied", "", 1}},
       download_notice{
           failed,
           "Could not save “mcda-edge-scales.json” in /home/u/Downloads: Permission denied",
           {}},
       13},
      {"the end reported after a failure keeps the failure",
       {{start, 1},
        {destination, 1, file},
        {fail, 1, "Not a directory", "", 1},
        {finish, 1, "", "", 2}},
       download_notice{
           failed,
           "Could not save “mcda-edge-scales.json” in /home/u/Downloads: Not a directory",
           {}},
       13},
      {"failed before a file was chosen, without a reason",
       {{start, 1}, {fail, 1}},
       download_notice{failed, "Could not save the download", {}},
       12},
      {"a second download replaces the first",
       {{start, 1}, {destination, 1, file}, {finish, 1}, {start, 2, "", "", 3}},
       download_notice{running, "Saving…", {}},
       8},
      {"the second one's own name, the free one",
       {{start, 1},
        {destination, 1, file},
        {finish, 1},
        {start, 2, "", "", 3},
        {destination, 2, second, "", 3},
        {finish, 2, "", "", 3}},
       download_notice{saved, "Saved “mcda-edge-scales (1).json” in /home/u/Downloads", folder},
       8},
      {"the newest gone, the older one still running shows",
       {{start, 1},
        {destination, 1, file},
        {start, 2, "", "", 1},
        {destination, 2, second, "", 1},
        {finish, 2, "", "", 1},
        {expire, 0, "", "", 9}},
       download_notice{running, "Saving “mcda-edge-scales.json”…", folder},
       {}},
      {"held while the pointer rests on it",
       {{start, 1}, {finish, 1}, {over, 0, "", "", 5}, {expire, 0, "", "", 60}},
       download_notice{saved, "Saved", {}},
       std::nullopt},
      {"a little longer once the pointer leaves late",
       {{start, 1}, {finish, 1}, {over, 0, "", "", 5}, {off, 0, "", "", 60}},
       download_notice{saved, "Saved", {}},
       63},
      {"its own time when the pointer leaves early",
       {{start, 1}, {finish, 1}, {over, 0, "", "", 1}, {off, 0, "", "", 2}},
       download_notice{saved, "Saved", {}},
       8},
      {"a bar closed under the pointer is not held when it shows again",
       {{start, 1}, {over}, {close}, {start, 2, "", "", 1}, {finish, 2, "", "", 1}},
       download_notice{saved, "Saved", {}},
       9},
      {"closed by the user",
       {{start, 1}, {destination, 1, file}, {finish, 1}, {close}},
       std::nullopt,
       std::nullopt},
      {"closing dismisses a running download for good",
       {{start, 1}, {destination, 1, file}, {close}, {finish, 1, "", "", 1}},
       std::nullopt,
       std::nullopt},
      {"a download after closing shows again",
       {{start, 1}, {finish, 1}, {close}, {start, 2, "", "", 4}, {destination, 2, second}},
       download_notice{running, "Saving “mcda-edge-scales (1).json”…", folder},
       {}},
      {"the folder could not be opened",
       {{start, 1},
        {destination, 1, file},
        {finish, 1},
        {not_opened, 0, folder, "No application is registered", 5}},
       download_notice{
           failed, "Could not open “/home/u/Downloads”: No application is registered", {}},
       8},
      {"that note closes by itself too",
       {{start, 1},
        {destination, 1, file},
        {finish, 1},
        {not_opened, 0, folder, "", 5},
        {expire, 0, "", "", 16}},
       download_notice{failed, "Could not open “/home/u/Downloads”", {}},
       17},
      {"a failure after the bar was closed shows it again",
       {{start, 1}, {destination, 1, file}, {close}, {fail, 1, "Permission denied", "", 2}},
       download_notice{
           failed,
           "Could not save “mcda-edge-scales.json” in /home/u/Downloads: Permission denied",
           {}},
       14},
      {"the folder offered is the real one, its name shown repaired",
       {{start, 1}, {destination, 1, odd_file_shown, "", 0, odd_file}},
       download_notice{running, "Saving “x.json”…", odd_folder},
       {}},
      {"saved in a folder whose name is not UTF-8",
       {{start, 1}, {destination, 1, odd_file_shown, "", 0, odd_file}, {finish, 1}},
       download_notice{saved, "Saved “x.json” in /home/u/Preuzimanja-\uFFFD", odd_folder},
       8},
      {"still saving just before the runtime counts as stuck",
       {{start, 1}, {alive, 1}, {destination, 1, file}, {expire, 0, "", "", 29}},
       download_notice{running, "Saving “mcda-edge-scales.json”…", folder},
       30},
      {"a download the runtime says nothing more of fails after its bound",
       {{start, 1}, {alive, 1}, {destination, 1, file}, {expire, 0, "", "", 30}},
       download_notice{
           failed,
           std::string("Could not save “mcda-edge-scales.json” in /home/u/Downloads") + stuck,
           {}},
       42,
       {1}},
      {"each word from the runtime starts the bound again",
       {{start, 1}, {alive, 1}, {alive, 1, "", "", 20}, {expire, 0, "", "", 45}},
       download_notice{running, "Saving…", {}},
       50},
      {"a stuck download fails under the pointer too",
       {{start, 1}, {alive, 1}, {over, 0, "", "", 1}, {expire, 0, "", "", 30}},
       download_notice{failed, std::string("Could not save the download") + stuck, {}},
       std::nullopt,
       {1}},
      {"a stuck download shows its failure on a closed bar",
       {{start, 1}, {alive, 1}, {close, 0, "", "", 1}, {expire, 0, "", "", 30}},
       download_notice{failed, std::string("Could not save the download") + stuck, {}},
       42,
       {1}},
      {"an ended download is never taken as stuck",
       {{start, 1}, {alive, 1}, {finish, 1, "", "", 1}, {expire, 0, "", "", 40}},
       std::nullopt,
       std::nullopt},
  };
  // The clock's default time point is zero for every step and deadline, so only offsets in seconds
  // matter.
  const clock::time_point t0{};
  for (const notice_case& c : cases) {
    // A fresh download_notices for each case, so no state carries from one case into the next.
    download_notices n;
    // Gathered across all expire steps, so a case expecting an empty list also proves that nothing
    // was given up.
    std::vector<download_notices::download_id> given_up;
    for (const step& s : c.steps) {
      const clock::time_point now = t0 + seconds(s.at);
      switch (s.kind) {
        case start:
          n.started(s.id);
          break;
        case alive:
          n.alive(s.id, now);
          break;
        case destination:
          n.destination(s.id, s.text, s.real);
          break;
        case finish:
          n.finished(s.id, now);
          break;
        case fail:
          n.failed(s.id, s.text, now);
          break;
        case not_opened:
          n.folder_not_opened(s.text, s.reason, now);
          break;
        case over:
          n.pointer_over(true, now);
          break;
        case off:
          n.pointer_over(false, now);
          break;
        case close:
          n.closed();
          break;
        case expire:
          // expire takes the current time and returns the ids it failed for silence. Each id is
          // appended in the order returned.
          for (const auto id : n.expire(now)) given_up.push_back(id);
          break;
      }
    }
    // The case name is streamed on failure, since all cases share one test.
    EXPECT_EQ(n.shown(), c.shown) << c.name;
    std::optional<clock::time_point> deadline;
    // Converted the same way as step times, so the comparison can be exact.
    if (c.deadline) deadline = t0 + seconds(*c.deadline);
    EXPECT_EQ(n.next_deadline(), deadline) << c.name;
    EXPECT_EQ(given_up, c.given_up) << c.name;
  }
}

}  // namespace
}  // namespace shell
