// Whole-program measurement of the terminal back end: torvane-keys on a pseudo-terminal
// at 80x25, waiting for input with the mouse pointer drawn and the mouse still. Reports
// the CPU it uses and how often it wakes up while it waits (both should be zero), the
// bytes of its first frame, of a pointer move and of one keystroke.
//
// usage: torvane-keys-idle-bench TORVANE_KEYS [IDLE_SECONDS]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "bench/pty_session.hpp"

using namespace std::chrono_literals;
using torvane::bench::Clock;
using torvane::bench::PtySession;

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s TORVANE_KEYS [IDLE_SECONDS]\n", argv[0]);
    return 2;
  }
  const double idleSeconds = argc > 2 ? std::atof(argv[2]) : 10.0;
  PtySession s({argv[1]});
  if (!s.waitFor("torvane-keys", 2000ms)) {
    std::fprintf(stderr, "no first frame from %s\n", argv[1]);
    return 1;
  }
  const std::string first = s.output() + s.drain(500ms);
  s.send("\x1b[<35;40;12M");  // the first report: the pointer is drawn from now on
  s.drain(200ms);
  s.send("\x1b[<35;41;12M");
  const std::string move = s.drain(200ms);

  const double cpu0 = s.cpuSeconds();
  const long switches0 = s.contextSwitches();
  const auto t0 = Clock::now();
  std::this_thread::sleep_for(std::chrono::duration<double>(idleSeconds));
  const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
  const double cpu = s.cpuSeconds() - cpu0;
  const long switches = s.contextSwitches() - switches0;

  s.send("a");
  const std::string keystroke = s.drain(300ms);
  s.send("\x1b");
  s.drain(100ms);
  s.send("\x1b");
  rusage usage{};
  const int status = s.wait(usage);

  std::printf("torvane-keys on an 80x25 pseudo-terminal (xterm-256color)\n");
  std::printf(
      "  idle %.1f s, pointer drawn, mouse still: CPU %.2f %% (%.3f s), %ld wake-ups (%.2f/s)\n",
      wall, 100.0 * cpu / wall, cpu, switches, static_cast<double>(switches) / wall);
  std::printf("  first frame: %zu bytes\n", first.size());
  std::printf("  the pointer moves one cell: %zu bytes\n", move.size());
  std::printf("  one keystroke (the log moves down a line): %zu bytes\n", keystroke.size());
  std::printf("  exit status: %d\n", status);
  return status == 0 && switches == 0 ? 0 : 1;
}
