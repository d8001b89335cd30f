// Whole-program measurement of the terminal back end: torvane-keys on a pseudo-terminal
// at 80x25, waiting for input. Reports the CPU it uses and how often it wakes up while
// it waits (both should be zero), the bytes of its first frame and of one keystroke.
//
// usage: torvane-keys-idle-bench TORVANE_KEYS [IDLE_SECONDS]
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono;

double cpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  const std::string stat((std::istreambuf_iterator<char>(in)), {});
  std::istringstream rest(stat.substr(stat.rfind(')') + 2));
  std::vector<std::string> f;
  for (std::string field; rest >> field;) f.push_back(field);
  // After the name: the state is field 3; utime and stime are fields 14 and 15.
  return (std::stod(f.at(11)) + std::stod(f.at(12))) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

long voluntarySwitches(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("voluntary_ctxt_switches:", 0) == 0) return std::stol(line.substr(24));
  }
  return -1;
}

// Reads what arrives until nothing comes for `quiet`.
std::string drain(int fd, milliseconds quiet) {
  std::string got;
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(quiet.count())) <= 0) return got;
    char buffer[4096];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) return got;
    got.append(buffer, static_cast<std::size_t>(n));
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s TORVANE_KEYS [IDLE_SECONDS]\n", argv[0]);
    return 2;
  }
  const double idleSeconds = argc > 2 ? std::atof(argv[2]) : 10.0;
  winsize ws{};
  ws.ws_col = 80;
  ws.ws_row = 25;
  int master = -1;
  const pid_t pid = forkpty(&master, nullptr, nullptr, &ws);
  if (pid < 0) return 1;
  if (pid == 0) {
    setenv("TERM", "xterm-256color", 1);
    execl(argv[1], argv[1], static_cast<char*>(nullptr));
    _exit(127);
  }
  const std::string first = drain(master, milliseconds(500));
  if (first.find("torvane-keys") == std::string::npos) {
    std::fprintf(stderr, "no first frame from %s\n", argv[1]);
    kill(pid, SIGKILL);
    return 1;
  }

  const double cpu0 = cpuSeconds(pid);
  const long switches0 = voluntarySwitches(pid);
  const auto t0 = steady_clock::now();
  std::this_thread::sleep_for(duration<double>(idleSeconds));
  const double wall = duration<double>(steady_clock::now() - t0).count();
  const double cpu = cpuSeconds(pid) - cpu0;
  const long switches = voluntarySwitches(pid) - switches0;

  if (write(master, "a", 1) != 1) return 1;
  const std::string keystroke = drain(master, milliseconds(300));
  if (write(master, "\x1b", 1) != 1) return 1;
  drain(master, milliseconds(100));
  if (write(master, "\x1b", 1) != 1) return 1;
  drain(master, milliseconds(300));
  int status = 0;
  waitpid(pid, &status, 0);

  std::printf("torvane-keys on an 80x25 pseudo-terminal (xterm-256color)\n");
  std::printf("  idle %.1f s: CPU %.2f %% (%.3f s), %ld voluntary wake-ups (%.2f/s)\n", wall,
              100.0 * cpu / wall, cpu, switches, static_cast<double>(switches) / wall);
  std::printf("  first frame: %zu bytes\n", first.size());
  std::printf("  one keystroke (the log moves down a line): %zu bytes\n", keystroke.size());
  std::printf("  exit status: %d\n", WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 && switches == 0 ? 0 : 1;
}
