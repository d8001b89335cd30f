// Ctrl+C to prompt: the gallery lists the tree of a large drive on a pseudo-terminal; once
// the listing's count shows (it has worked half a second), Ctrl+C goes in, and the time
// until the gallery reports the stopped listing is taken. The median of several runs.
//
// usage: torvane-interrupt-bench BUILD_DIR [--host-root]
//   without --host-root: a drive of 40,000 directories made for the run;
//   with it: drive C:, this machine's whole root.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/pty_session.hpp"

using namespace torvane::bench;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// One run: the time from Ctrl+C to the report of the stop, or a negative value when the
// listing ended before its count showed.
double oneRun(const std::string& gallery, const std::string& drive, const std::string& mounted) {
  std::vector<std::string> argv = {gallery};
  if (!mounted.empty()) argv = {gallery, "--drive", "D:=" + mounted};
  PtySession s(argv);
  if (!s.waitFor("Directory tree", 5s)) return -2;
  s.send("F");
  if (!s.waitFor("Laufwerk:", 5s)) return -2;
  s.send("\x7f" + drive + "\r");
  if (!s.waitFor("Verzeichnisse", 30s)) return -1;
  const auto t0 = Clock::now();
  s.send("\x03");
  if (!s.waitFor("returned 999", 10s)) return -3;
  const double took = ms(Clock::now() - t0);
  s.send("\r\x1b\x1b\x1b");
  s.drain(300ms);
  return took;
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s BUILD_DIR [--host-root]\n", argv[0]);
    return 2;
  }
  const std::string gallery = std::string(argv[1]) + "/torvane-gallery";
  const bool hostRoot = argc > 2 && std::strcmp(argv[2], "--host-root") == 0;
  const char* tmp = std::getenv("TMPDIR");
  const fs::path base = fs::path(tmp != nullptr ? tmp : "/tmp") /
                        ("torvane-interrupt-bench-" + std::to_string(getpid()));
  std::string mounted;
  if (!hostRoot) {
    fs::create_directories(base);
    for (int i = 0; i < 200; ++i) {
      for (int j = 0; j < 200; ++j) {
        fs::create_directories(base / ("d" + std::to_string(i)) / ("e" + std::to_string(j)));
      }
    }
    mounted = base.string();
  }
  std::vector<double> runs;
  for (int i = 0; i < 5; ++i) {
    const double t = oneRun(gallery, hostRoot ? "c" : "d", mounted);
    if (t < 0) {
      std::printf("run %d: %s\n", i + 1,
                  t == -1 ? "the listing ended before its count showed" : "no answer");
      continue;
    }
    runs.push_back(t);
  }
  if (!hostRoot) fs::remove_all(base);
  if (runs.empty()) return 1;
  std::sort(runs.begin(), runs.end());
  std::printf("Ctrl+C to prompt in the tree of %s: median %.1f ms, max %.1f ms over %zu runs "
              "(target <= 200 ms)\n",
              hostRoot ? "C:\\ (the host root)" : "a drive of 40,000 directories",
              runs[runs.size() / 2], runs.back(), runs.size());
  return 0;
}
