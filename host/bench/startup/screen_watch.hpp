// What the X server shows of a program's window: the window found by its process id, and how
// many pixels of a band of its client area have one colour on the screen.
#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

#include <cstdint>
#include <optional>

namespace bench {

struct rgb {
  std::uint8_t r, g, b;
};

// A band of a window's client area, in the window's own coordinates.
struct band {
  int x, y, width, height;
};

class screen_watch {
 public:
  // The display named by DISPLAY; nothing when it cannot be opened.
  static std::optional<screen_watch> open();

  screen_watch(screen_watch&& other) noexcept;
  screen_watch& operator=(screen_watch&&) = delete;
  screen_watch(const screen_watch&) = delete;
  screen_watch& operator=(const screen_watch&) = delete;
  ~screen_watch();

  // The viewable top-level window of the process, looked for under every frame a window manager
  // may have put around it; nothing while the process has none on the screen.
  std::optional<Window> window_of(pid_t pid);

  // The pixels of the band that the screen shows within a few levels of the colour. Read from the
  // root window, so they count only what is really on the screen where the window is now.
  long count_colour(Window window, band area, rgb colour);

 private:
  explicit screen_watch(Display* display);

  bool has_pid(Window window, pid_t pid);
  std::optional<Window> search(Window parent, pid_t pid, int depth);

  Display* display_;
  Atom pid_atom_;
};

}  // namespace bench
