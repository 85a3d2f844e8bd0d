// Start-up benchmark: time from starting a program to its page's first paint on the screen, and
// the program's peak memory, for the host and for a bare web view program, run in turns.
//
// First paint is the moment the X server shows the accent colour of the page's current step in
// the navigation band of the program's window: a load event comes long before the page is drawn.
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "screen_watch.hpp"

namespace {

using clock_type = std::chrono::steady_clock;

// The page's accent colour, and the band of the client area below the header that holds the
// step navigation. The current step's button is a solid field of about 3200 pixels of it; the
// window icon (16 × 16) and the accent's thin borders and text elsewhere cannot reach the count.
constexpr bench::rgb accent{0x53, 0x4A, 0xB7};
constexpr bench::band navigation{0, 90, 1180, 120};
constexpr long painted_pixels = 2000;

constexpr auto poll_interval = std::chrono::milliseconds(4);
constexpr auto paint_timeout = std::chrono::seconds(30);
constexpr auto teardown_timeout = std::chrono::seconds(10);

constexpr double time_limit = 0.90;
constexpr double memory_limit_mib = 5.0;

struct program {
  const char* name;
  std::vector<std::string> command;
};

struct sample {
  double seconds = 0;
  long peak_kib = 0;
};

pid_t start(const std::vector<std::string>& command) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  std::vector<char*> argv;
  for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  execv(argv[0], argv.data());
  _exit(127);
}

// The processes that now have this one as their parent: the web view's helpers, orphaned when
// the program ended, come here because this process is their subreaper.
std::vector<pid_t> own_children() {
  std::vector<pid_t> found;
  const std::string self = std::to_string(getpid());
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
    std::ifstream status(entry.path() / "status");
    std::string line;
    while (std::getline(status, line))
      if (line.rfind("PPid:", 0) == 0) {
        if (line.substr(line.find_first_not_of(" \t", 5)) == self)
          found.push_back(static_cast<pid_t>(std::stol(entry.path().filename().string())));
        break;
      }
  }
  return found;
}

// Waits until every process the program started has ended too, so that the next run does not
// share the machine with the last one's web processes; what outlives the wait is ended.
void reap_descendants() {
  const auto deadline = clock_type::now() + teardown_timeout;
  for (;;) {
    int status = 0;
    const pid_t ended = waitpid(-1, &status, WNOHANG);
    if (ended < 0 && errno == ECHILD) return;
    if (ended > 0) continue;
    if (clock_type::now() > deadline) {
      for (pid_t child : own_children()) kill(child, SIGKILL);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// Starts the program, watches the screen until its page is painted, then ends it and takes its
// peak resident size. Fails with a message when the page does not appear.
bool run_once(bench::screen_watch& watch, const program& p, sample& out) {
  const auto started = clock_type::now();
  const pid_t pid = start(p.command);
  if (pid < 0) {
    std::fprintf(stderr, "%s cannot be started\n", p.name);
    return false;
  }
  std::optional<Window> window;
  std::optional<clock_type::time_point> painted;
  while (!painted && clock_type::now() - started < paint_timeout) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      std::fprintf(stderr, "%s ended before its page was painted\n", p.name);
      return false;
    }
    if (!window) window = watch.window_of(pid);
    if (window && watch.count_colour(*window, navigation, accent) >= painted_pixels)
      painted = clock_type::now();
    else
      std::this_thread::sleep_for(poll_interval);
  }
  kill(pid, SIGTERM);
  int status = 0;
  rusage usage{};
  while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  reap_descendants();
  if (!painted) {
    std::fprintf(stderr, "%s: no page on the screen after %lld s\n", p.name,
                 static_cast<long long>(paint_timeout.count()));
    return false;
  }
  out.seconds = std::chrono::duration<double>(*painted - started).count();
  out.peak_kib = usage.ru_maxrss;
  return true;
}

template <class T>
T median(std::vector<T> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct figures {
  std::vector<double> seconds;
  std::vector<long> peaks_kib;

  double time() const { return median(seconds); }
  double peak_mib() const { return static_cast<double>(median(peaks_kib)) / 1024.0; }
};

void print(const program& p, const figures& f) {
  const auto [low, high] = std::minmax_element(f.seconds.begin(), f.seconds.end());
  std::printf("  %-28s %.3f s (%.3f to %.3f)   peak %.1f MiB\n", p.name, f.time(), *low, *high,
              f.peak_mib());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s <runs> <page file> <host program> <bare program>\n", argv[0]);
    return 2;
  }
  const int runs = std::atoi(argv[1]);
  const std::string page = std::string("file://") + argv[2];
  const std::array<program, 3> programs = {
      program{"host, sandbox on", {argv[3]}},
      program{"bare web view", {argv[4], page}},
      program{"bare web view, sandbox on", {argv[4], "--sandbox", page}},
  };
  if (runs < 1) {
    std::fprintf(stderr, "at least one run of each program is needed\n");
    return 2;
  }
  std::optional<bench::screen_watch> watch = bench::screen_watch::open();
  if (!watch) {
    std::fprintf(stderr, "cannot open the X display\n");
    return 1;
  }
  prctl(PR_SET_CHILD_SUBREAPER, 1);

  std::array<figures, 3> results;
  // One round first, not counted, so that every program finds its caches and profile made. Each
  // round starts with the next program, so none always follows the same one.
  for (int round = -1; round < runs; ++round) {
    for (std::size_t k = 0; k < programs.size(); ++k) {
      const std::size_t i = (static_cast<std::size_t>(round + 1) + k) % programs.size();
      sample s;
      if (!run_once(*watch, programs[i], s)) return 1;
      if (round < 0) continue;
      results[i].seconds.push_back(s.seconds);
      results[i].peaks_kib.push_back(s.peak_kib);
    }
  }

  const figures& host = results[0];
  const figures& bare = results[1];
  std::printf("first paint (the page's accent colour on the screen), median of %d runs:\n", runs);
  for (std::size_t i = 0; i < programs.size(); ++i) print(programs[i], results[i]);
  const double ratio = host.time() / bare.time();
  const double extra_mib = host.peak_mib() - bare.peak_mib();
  std::printf("host / bare web view: time %.3f (limit %.2f), memory %+.2f MiB (limit %+.0f)\n",
              ratio, time_limit, extra_mib, memory_limit_mib);
  std::printf("bare web view, sandbox on / bare web view: time %.3f (for reference)\n",
              results[2].time() / bare.time());
  const bool holds = ratio <= time_limit && extra_mib <= memory_limit_mib;
  std::printf("%s\n", holds ? "within limits" : "OVER THE LIMIT");
  return holds ? 0 : 1;
}
