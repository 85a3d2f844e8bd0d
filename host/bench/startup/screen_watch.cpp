// Reads the screen of an X server for the start-up benchmark.
#include "screen_watch.hpp"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace bench {

namespace {

// How far each channel may be from the colour: the screen is 24 bits deep, so a solid fill
// matches exactly and only the anti-aliased rims of a shape fall outside.
constexpr int colour_slack = 6;

// A frame of the window manager, and perhaps a decoration window inside it, lie between the
// root and the program's window.
constexpr int frame_depth = 3;

int channel(unsigned long pixel, unsigned long mask) {
  if (mask == 0) return 0;
  int shift = 0;
  while (((mask >> shift) & 1UL) == 0) ++shift;
  const unsigned long value = (pixel & mask) >> shift;
  const unsigned long top = mask >> shift;
  return static_cast<int>(value * 255UL / top);
}

bool near(int a, int b) { return std::abs(a - b) <= colour_slack; }

bool near(int r, int g, int b, rgb colour) {
  return near(r, colour.r) && near(g, colour.g) && near(b, colour.b);
}

// The image is read many times a second while the program starts, on a machine it shares with
// the program: the usual 32-bit pixels are read straight from the image's memory.
long count_in(XImage* image, rgb colour) {
  long matching = 0;
  if (image->bits_per_pixel == 32 && image->red_mask == 0xff0000 && image->green_mask == 0xff00 &&
      image->blue_mask == 0xff) {
    for (int row = 0; row < image->height; ++row) {
      const char* line = image->data + static_cast<std::ptrdiff_t>(row) * image->bytes_per_line;
      for (int column = 0; column < image->width; ++column) {
        std::uint32_t pixel = 0;
        std::memcpy(&pixel, line + 4 * column, sizeof pixel);
        if (near(static_cast<int>((pixel >> 16) & 0xff), static_cast<int>((pixel >> 8) & 0xff),
                 static_cast<int>(pixel & 0xff), colour))
          ++matching;
      }
    }
    return matching;
  }
  for (int row = 0; row < image->height; ++row)
    for (int column = 0; column < image->width; ++column) {
      const unsigned long pixel = XGetPixel(image, column, row);
      if (near(channel(pixel, image->red_mask), channel(pixel, image->green_mask),
               channel(pixel, image->blue_mask), colour))
        ++matching;
    }
  return matching;
}

}  // namespace

std::optional<screen_watch> screen_watch::open() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return std::nullopt;
  return screen_watch(display);
}

screen_watch::screen_watch(Display* display)
    : display_(display), pid_atom_(XInternAtom(display, "_NET_WM_PID", False)) {}

screen_watch::screen_watch(screen_watch&& other) noexcept
    : display_(std::exchange(other.display_, nullptr)), pid_atom_(other.pid_atom_) {}

screen_watch::~screen_watch() {
  if (display_ != nullptr) XCloseDisplay(display_);
}

bool screen_watch::has_pid(Window window, pid_t pid) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const int status = XGetWindowProperty(display_, window, pid_atom_, 0, 1, False, XA_CARDINAL,
                                        &type, &format, &count, &after, &data);
  bool match = false;
  if (status == Success && data != nullptr && format == 32 && count == 1)
    match = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == pid;
  if (data != nullptr) XFree(data);
  return match;
}

std::optional<Window> screen_watch::search(Window parent, pid_t pid, int depth) {
  Window root = 0, up = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(display_, parent, &root, &up, &children, &count) == 0) return std::nullopt;
  std::optional<Window> found;
  // The topmost child comes last: look there first.
  for (unsigned int i = count; i-- > 0 && !found;) {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display_, children[i], &attributes) == 0 ||
        attributes.map_state != IsViewable)
      continue;
    if (has_pid(children[i], pid))
      found = children[i];
    else if (depth > 0)
      found = search(children[i], pid, depth - 1);
  }
  if (children != nullptr) XFree(children);
  return found;
}

std::optional<Window> screen_watch::window_of(pid_t pid) {
  // A window that vanishes between the query and the look at it is no failure of the watch.
  XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  std::optional<Window> found = search(DefaultRootWindow(display_), pid, frame_depth);
  XSync(display_, False);
  XSetErrorHandler(previous);
  return found;
}

long screen_watch::count_colour(Window window, band area, rgb colour) {
  XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  const Window root = DefaultRootWindow(display_);
  int x = 0, y = 0;
  Window child = 0;
  XWindowAttributes attributes{};
  long matching = 0;
  if (XGetWindowAttributes(display_, window, &attributes) != 0 &&
      XTranslateCoordinates(display_, window, root, area.x, area.y, &x, &y, &child) != 0) {
    const int screen_width = DisplayWidth(display_, DefaultScreen(display_));
    const int screen_height = DisplayHeight(display_, DefaultScreen(display_));
    const int left = std::max(x, 0), top = std::max(y, 0);
    const int right = std::min({x + std::min(area.width, attributes.width - area.x), screen_width});
    const int bottom =
        std::min({y + std::min(area.height, attributes.height - area.y), screen_height});
    if (right > left && bottom > top) {
      XImage* image = XGetImage(display_, root, left, top, static_cast<unsigned>(right - left),
                                static_cast<unsigned>(bottom - top), AllPlanes, ZPixmap);
      if (image != nullptr) {
        matching = count_in(image, colour);
        XDestroyImage(image);
      }
    }
  }
  XSync(display_, False);
  XSetErrorHandler(previous);
  return matching;
}

}  // namespace bench
