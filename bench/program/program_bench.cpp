// Whole-program measurements of torvane on a pseudo-terminal at 80x25, beside reference
// programs measured in the same run: idle CPU and wake-ups, bytes per typed character and
// per Backspace, the first frame, start-up time, key latency, peak memory, the exit, and
// the time a patch takes on a small and on a huge sparse file.
//
// usage: torvane-program-bench TORVANE [IDLE_SECONDS]
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/pty_session.hpp"

using namespace torvane::bench;
using namespace std::chrono;
using namespace std::chrono_literals;

namespace {

double ms(Clock::duration d) { return duration<double, std::milli>(d).count(); }

struct Idle {
  double cpuPercent;
  double wakeupsPerSecond;
};

Idle measureIdle(PtySession& s, double seconds) {
  s.drain(200ms);
  const double cpu0 = s.cpuSeconds();
  const long cs0 = s.contextSwitches();
  const auto t0 = Clock::now();
  std::this_thread::sleep_for(duration<double>(seconds));
  const double wall = duration<double>(Clock::now() - t0).count();
  return {100.0 * (s.cpuSeconds() - cpu0) / wall,
          static_cast<double>(s.contextSwitches() - cs0) / wall};
}

// Bytes the program writes in answer to `key`, until it has been quiet for 100 ms.
std::size_t bytesFor(PtySession& s, const std::string& key) {
  s.drain(50ms);
  s.send(key);
  return s.drain(100ms).size();
}

void printIdle(const char* what, const Idle& i) {
  std::printf("| %-44s | %7.2f %% CPU, %5.1f wake-ups/s |\n", what, i.cpuPercent,
              i.wakeupsPerSecond);
}

bool exists(const char* program) {
  const std::string cmd = std::string("command -v ") + program + " >/dev/null 2>&1";
  return std::system(cmd.c_str()) == 0;
}

void reference(const char* name, std::vector<std::string> argv, double idleSeconds) {
  if (!exists(name)) {
    std::printf("| %-44s | not installed |\n", name);
    return;
  }
  PtySession s(argv);
  s.drain(500ms);
  printIdle((std::string(name) + ": idle in its input box").c_str(), measureIdle(s, idleSeconds));
  std::vector<std::size_t> typed;
  for (int i = 0; i < 10; ++i) typed.push_back(bytesFor(s, "a"));
  std::sort(typed.begin(), typed.end());
  const std::size_t bs = bytesFor(s, "\x7f");
  std::printf("| %-44s | median %zu, max %zu; Backspace %zu |\n",
              (std::string(name) + ": bytes per typed character").c_str(), typed[5], typed[9], bs);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s TORVANE [IDLE_SECONDS]\n", argv[0]);
    return 2;
  }
  const std::string torvane = argv[1];
  const double idleSeconds = argc > 2 ? std::stod(argv[2]) : 10.0;
  const auto dir = std::filesystem::temp_directory_path() / ("torvane-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const auto small = (dir / "small.sav").string(), huge = (dir / "huge.sav").string();
  { std::ofstream(small, std::ios::binary) << std::string(1024, 'x'); }
  {
    const int fd = open(huge.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    if (fd < 0 || ftruncate(fd, off_t{4} << 30) != 0) return 1;
    close(fd);
  }

  std::printf("| measure | result |\n|---|---|\n");

  // Start-up, median of 21 starts each: a bare process start on the same kind of pty (sh
  // starts cat, cat answers the first line) beside torvane's start to its first full frame.
  std::vector<double> bare, start;
  std::string firstFrame;
  for (int i = 0; i < 21; ++i) {
    PtySession b({"sh", "-c", "exec cat"}, 80, 25, "xterm-256color", false);
    b.send("x\n");
    b.waitFor("x", 2000ms);
    bare.push_back(ms(b.lastByte() - b.started()));
    PtySession t({torvane});
    t.waitFor("Select:", 2000ms);
    t.drain(30ms);
    start.push_back(ms(t.lastByte() - t.started()));
    firstFrame = t.output();
  }
  std::sort(bare.begin(), bare.end());
  std::sort(start.begin(), start.end());
  std::printf("| %-44s | median %.2f ms (bare start: median %.2f ms) |\n",
              "torvane start to first full frame", start[10], bare[10]);
  // The cells need their characters (UTF-8) at least: 2000 of them, all one byte here.
  std::printf("| %-44s | %zu bytes for 2000 cells (%.2f per cell) |\n", "first frame",
              firstFrame.size(), static_cast<double>(firstFrame.size()) / 2000.0);

  PtySession s({torvane});
  const termios before = cookedTermios(true);
  s.waitFor("Select:", 2000ms);
  printIdle("torvane: idle at the main menu", measureIdle(s, idleSeconds));

  s.send("3\r");
  s.waitFor("Enter full path", 2000ms);
  printIdle("torvane: idle in the path field", measureIdle(s, idleSeconds));
  std::vector<std::size_t> typed;
  for (int i = 0; i < 10; ++i) typed.push_back(bytesFor(s, "a"));
  std::sort(typed.begin(), typed.end());
  const std::size_t bs = bytesFor(s, "\x7f");
  std::printf("| %-44s | median %zu, max %zu; Backspace at the end %zu |\n",
              "torvane: bytes per typed character", typed[5], typed[9], bs);

  // Key latency: a key in, the first byte of the answer out.
  std::vector<double> latencies;
  for (int i = 0; i < 200; ++i) {
    s.drain(5ms);
    const std::size_t mark = s.mark();
    const auto t0 = Clock::now();
    s.send(i % 2 == 0 ? "b" : "\x7f");
    while (s.mark() == mark) s.drain(1ms);
    latencies.push_back(ms(s.lastByte() - t0));
  }
  std::sort(latencies.begin(), latencies.end());
  std::printf("| %-44s | median %.3f ms, 99th percentile %.3f ms, worst %.3f ms |\n",
              "torvane: key latency", latencies[latencies.size() / 2],
              latencies[latencies.size() * 99 / 100], latencies.back());

  // Patch times: clear the field, type the path, Enter until the confirmation.
  auto patch = [&](const std::string& path) {
    s.send("\x1b");
    s.drain(100ms);
    s.send(path);
    s.drain(50ms);
    const auto t0 = Clock::now();
    s.send("\r");
    s.waitFor("Order will be delivered", 5000ms);
    const double t = ms(s.lastByte() - t0);
    s.send(" ");
    s.waitFor("Select:", 2000ms);
    s.send("3\r");
    s.waitFor("Enter full path", 2000ms);
    return t;
  };
  const double tSmall = patch(small), tHuge = patch(huge);
  std::printf("| %-44s | 1 KB: %.2f ms, 4 GiB sparse: %.2f ms |\n",
              "torvane: Enter to confirmation of a patch", tSmall, tHuge);

  // The path field is offered until Enter: give it a missing path, then quit at the menu.
  s.send("\x1b");
  s.drain(100ms);
  s.send((dir / "none").string() + "\r");
  s.waitFor("Select:", 5000ms);
  s.send("9\r");
  rusage usage{};
  const int status = s.wait(usage);
  const termios after = s.masterTermios();
  const std::string tail = s.output().substr(s.output().size() > 200 ? s.output().size() - 200 : 0);
  const bool altLeft = tail.find("\x1b[?1049l") != std::string::npos;
  const bool modesSame = after.c_lflag == before.c_lflag && after.c_iflag == before.c_iflag &&
                         after.c_oflag == before.c_oflag;
  std::printf("| %-44s | status %d, termios %s, alternate screen %s |\n", "torvane: exit after 9",
              status, modesSame ? "as before" : "CHANGED", altLeft ? "left" : "NOT LEFT");
  std::printf("| %-44s | %ld KB |\n", "torvane: peak RSS", usage.ru_maxrss);

  reference("dialog", {"dialog", "--inputbox", "Path", "8", "60"}, idleSeconds);
  reference("whiptail", {"whiptail", "--inputbox", "Path", "8", "60"}, idleSeconds);

  std::filesystem::remove_all(dir);
  return 0;
}
