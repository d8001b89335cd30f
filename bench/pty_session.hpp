#pragma once
// A program run on a pseudo-terminal of a given size, for whole-program measurements:
// what it writes, when, and what it costs.
#include <sys/resource.h>
#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <string>
#include <vector>

namespace torvane::bench {

using Clock = std::chrono::steady_clock;

// The line discipline a shell hands a program: canonical, signals on, echo as asked.
termios cookedTermios(bool echo);

// Lets the calling process run on `cpu` alone; false when the system refuses.
bool pinToCpu(int cpu);

class PtySession {
 public:
  // Starts argv on a new pty of cols x rows with TERM set; `echo` false turns the pty's
  // own echo off before the program starts; a `cpu` of 0 or more is the only CPU the
  // program may run on.
  PtySession(const std::vector<std::string>& argv, int cols = 80, int rows = 25,
             const std::string& term = "xterm-256color", bool echo = true, int cpu = -1);
  ~PtySession();

  Clock::time_point started() const { return started_; }
  pid_t pid() const { return pid_; }

  void send(const std::string& bytes);
  // Reads until `needle` has appeared in the output since the last mark, or the timeout.
  bool waitFor(const std::string& needle, std::chrono::milliseconds timeout);
  // Reads until nothing arrives for `quiet`; returns the bytes read in this call.
  std::string drain(std::chrono::milliseconds quiet);
  // Time the last byte arrived.
  Clock::time_point lastByte() const { return lastByte_; }
  const std::string& output() const { return output_; }
  std::size_t mark() const { return output_.size(); }

  // CPU seconds (user + system) and context switches of the process so far.
  double cpuSeconds() const;
  long contextSwitches() const;

  // Waits for the end; returns the exit status (128 + signal for a signal) and fills usage.
  int wait(rusage& usage);
  termios masterTermios() const;
  int masterFd() const { return master_; }

 private:
  int master_ = -1;
  pid_t pid_ = -1;
  bool reaped_ = false;
  Clock::time_point started_, lastByte_;
  std::string output_;
  std::size_t searchFrom_ = 0;
  bool readSome(std::chrono::milliseconds timeout);
};

}  // namespace torvane::bench
