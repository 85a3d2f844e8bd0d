// Start-up benchmark: time from starting a program to its page's first finished load, and the
// program's peak memory, for the host and for the bare web view program, run in turns.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

struct sample {
  double seconds = 0;
  long peak_kib = 0;
};

long long monotonic_ns() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Starts the program, reads its report line, then ends it and takes its peak resident size.
bool run_once(const std::vector<std::string>& command, sample& out) {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return false;
  const long long started = monotonic_ns();
  const pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    dup2(pipe_fds[1], STDOUT_FILENO);
    close(pipe_fds[0]);
    close(pipe_fds[1]);
    std::vector<char*> argv;
    for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(pipe_fds[1]);
  FILE* output = fdopen(pipe_fds[0], "r");
  char line[256];
  long long finished = -1;
  while (finished < 0 && std::fgets(line, sizeof line, output) != nullptr)
    std::sscanf(line, "first-load-finished %lld", &finished);
  std::fclose(output);
  kill(pid, SIGTERM);
  int status = 0;
  rusage usage{};
  while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  if (finished < 0) return false;
  out.seconds = static_cast<double>(finished - started) / 1e9;
  out.peak_kib = usage.ru_maxrss;
  return true;
}

template <class T>
T median(std::vector<T> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s <runs> <host program> <bare program> <page file>\n", argv[0]);
    return 2;
  }
  const int runs = std::atoi(argv[1]);
  const std::vector<std::string> host = {argv[2]};
  const std::vector<std::string> bare = {argv[3], std::string("file://") + argv[4]};
  std::vector<double> host_times, bare_times;
  std::vector<long> host_peaks, bare_peaks;
  // One run of each first, so that both find their caches and profile folders made.
  for (int i = -1; i < runs; ++i) {
    sample h, b;
    if (!run_once(host, h) || !run_once(bare, b)) {
      std::fprintf(stderr, "a program did not report its first load\n");
      return 1;
    }
    if (i < 0) continue;
    host_times.push_back(h.seconds);
    bare_times.push_back(b.seconds);
    host_peaks.push_back(h.peak_kib);
    bare_peaks.push_back(b.peak_kib);
  }
  const double host_time = median(host_times), bare_time = median(bare_times);
  const long host_peak = median(host_peaks), bare_peak = median(bare_peaks);
  const double ratio = host_time / bare_time;
  const double extra_mib = static_cast<double>(host_peak - bare_peak) / 1024.0;
  std::printf("start-up to first load finished, median of %d runs:\n", runs);
  std::printf("  host %.3f s, bare web view %.3f s, ratio %.3f (limit 1.10)\n", host_time,
              bare_time, ratio);
  std::printf("peak memory of the program's own process, median:\n");
  std::printf("  host %.1f MiB, bare web view %.1f MiB, extra %.2f MiB (limit 5)\n",
              static_cast<double>(host_peak) / 1024.0, static_cast<double>(bare_peak) / 1024.0,
              extra_mib);
  const bool holds = ratio <= 1.10 && extra_mib <= 5.0;
  std::printf("%s\n", holds ? "within limits" : "OVER THE LIMIT");
  return holds ? 0 : 1;
}
