/*
 * Runs a program on a new pseudo-terminal and plays the terminal's part on its master side. What
 * the program writes comes in through readSome, which appends it to output_ and stamps lastByte_;
 * waitFor, drain and wait differ in when they stop reading. searchFrom_ marks how far waitFor has
 * already matched. cpuSeconds and contextSwitches look the process up in /proc by pid, so they
 * must be called before wait reaps it.
 */
#include "bench/pty_session.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace torvane::bench {

// Flags not named here stay zero, so nothing is taken over from the terminal the bench runs in.
// ONLCR makes a newline of the program arrive as CR LF, which a needle for waitFor has to allow
// for.
termios cookedTermios(bool echo) {
  termios t{};
  t.c_iflag = ICRNL | IXON;
  t.c_oflag = OPOST | ONLCR;
  t.c_lflag = ICANON | ISIG | IEXTEN | (echo ? (ECHO | ECHOE | ECHOK) : 0);
  t.c_cflag = CS8 | CREAD;
  cfsetispeed(&t, B38400);
  cfsetospeed(&t, B38400);
  t.c_cc[VMIN] = 1;
  t.c_cc[VINTR] = 3;
  t.c_cc[VQUIT] = 28;
  t.c_cc[VERASE] = 127;
  t.c_cc[VKILL] = 21;
  t.c_cc[VEOF] = 4;
  t.c_cc[VSUSP] = 26;
  return t;
}

bool pinToCpu(int cpu) {
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(cpu, &one);
  return sched_setaffinity(0, sizeof one, &one) == 0;
}

PtySession::PtySession(const std::vector<std::string>& argv, int cols, int rows,
                       const std::string& term, bool echo, int cpu) {
  winsize ws{};
  ws.ws_col = static_cast<unsigned short>(cols);
  ws.ws_row = static_cast<unsigned short>(rows);
  // A cooked line discipline as a shell leaves it; without echo only the program writes.
  termios t = cookedTermios(echo);
  termios* tp = &t;
  // Taken before the fork, so times measured from started() include process creation and exec.
  started_ = Clock::now();
  pid_ = forkpty(&master_, nullptr, tp, &ws);
  if (pid_ < 0) throw std::runtime_error("forkpty failed");
  if (pid_ == 0) {
    // The child pins itself before exec: the CPU mask survives exec, and the bench stays unpinned.
    // Status 126 means the pin was refused, 127 that exec failed. _exit skips the exit handlers
    // and stdio buffers copied from the parent.
    if (cpu >= 0 && !pinToCpu(cpu)) _exit(126);
    setenv("TERM", term.c_str(), 1);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  lastByte_ = started_;
}

PtySession::~PtySession() {
  // Once reaped, the pid may belong to another process, so it must not be signalled.
  if (!reaped_ && pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) close(master_);
}

void PtySession::send(const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(master_, bytes.data() + done, bytes.size() - done);
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

bool PtySession::readSome(std::chrono::milliseconds timeout) {
  pollfd p{master_, POLLIN, 0};
  if (poll(&p, 1, static_cast<int>(timeout.count())) <= 0) return false;
  char buf[65536];
  const ssize_t n = read(master_, buf, sizeof buf);
  if (n <= 0) return false;
  output_.append(buf, static_cast<std::size_t>(n));
  lastByte_ = Clock::now();
  return true;
}

bool PtySession::waitFor(const std::string& needle, std::chrono::milliseconds timeout) {
  const auto end = Clock::now() + timeout;
  for (;;) {
    // The search covers stored output, so a needle split over two reads is still found, and one
    // that is already there succeeds even with a zero timeout.
    const auto at = output_.find(needle, searchFrom_);
    if (at != std::string::npos) {
      searchFrom_ = at + needle.size();
      return true;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
    if (left.count() <= 0) return false;
    readSome(left);
  }
}

std::string PtySession::drain(std::chrono::milliseconds quiet) {
  const auto from = output_.size();
  while (readSome(quiet)) {
  }
  searchFrom_ = output_.size();
  return output_.substr(from);
}

double PtySession::cpuSeconds() const {
  std::ifstream in("/proc/" + std::to_string(pid_) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), {});
  // The process name may itself hold spaces or parentheses, so the split starts after the last
  // one. f[0] is then field 3, which puts fields 14 and 15 at f[11] and f[12].
  const auto close = stat.rfind(')');
  std::istringstream rest(stat.substr(close + 2));
  std::string field;
  std::vector<std::string> f;
  while (rest >> field) f.push_back(field);
  // After the name: state is field 3; utime and stime are fields 14 and 15.
  const double ticks = static_cast<double>(sysconf(_SC_CLK_TCK));
  return (std::stod(f.at(11)) + std::stod(f.at(12))) / ticks;
}

long PtySession::contextSwitches() const {
  std::ifstream in("/proc/" + std::to_string(pid_) + "/status");
  std::string line;
  long total = 0;
  while (std::getline(in, line)) {
    if (line.rfind("voluntary_ctxt_switches:", 0) == 0 ||
        line.rfind("nonvoluntary_ctxt_switches:", 0) == 0) {
      total += std::stol(line.substr(line.find(':') + 1));
    }
  }
  return total;
}

int PtySession::wait(rusage& usage) {
  int status = 0;
  // Keep reading so that the program is never blocked on a full pty.
  for (;;) {
    const pid_t r = wait4(pid_, &status, WNOHANG, &usage);
    if (r == pid_) break;
    readSome(std::chrono::milliseconds(20));
  }
  reaped_ = true;
  // Output written just before the end can still sit in the pty after the process is reaped.
  while (readSome(std::chrono::milliseconds(20))) {
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return 128 + WTERMSIG(status);
}

termios PtySession::masterTermios() const {
  termios t{};
  tcgetattr(master_, &t);
  return t;
}

}  // namespace torvane::bench
