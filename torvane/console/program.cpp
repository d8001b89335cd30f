#include "torvane/console/program.hpp"

#include <cstdio>
#include <exception>
#include <string>

#include "torvane/console/errors.hpp"
#include "torvane/console/files.hpp"
#include "torvane/platform/machine/unwind.hpp"
#include "torvane/platform/terminal/terminal.hpp"
#include "torvane/platform/terminal/terminal_guard.hpp"

namespace torvane::console {

namespace {
// Runs `step`, turning how it ended into `out` unless `out` already says how.
void settle(ProgramOutcome& out, const std::function<void()>& step) {
  const bool first = out.status == 0 && out.signal == 0 && out.message.empty();
  ProgramOutcome now;
  try {
    step();
    return;
  } catch (const ProgramEnd& end) {
    now.status = end.status;
    now.message = end.message;
  } catch (const platform::StopSignal& stop) {
    now.signal = stop.signal;
  } catch (const platform::Unwind&) {
    now.status = 1;
    now.message = "torvane: the program was left by a way that leads nowhere";
  } catch (const std::exception& e) {
    now.status = 1;
    now.message = std::string("torvane: ") + e.what();
  }
  if (first) {
    out = std::move(now);
  } else {
    if (out.status == 0) out.status = now.status;
    if (out.message.empty()) out.message = std::move(now.message);
  }
}
}  // namespace

ProgramOutcome runProgramBody(const std::function<void()>& body) {
  ProgramOutcome out;
  settle(out, body);
  // However the program ended, open files are closed (written data reaches the disk)
  // before the terminal is given back. A close that fails reports like any error.
  settle(out, [] { closeAll(); });
  return out;
}

int runProgram(const std::function<void()>& body) {
  std::string whyNot;
  auto session = platform::TerminalSession::open({}, whyNot);
  if (!session) {
    std::fprintf(stderr, "torvane: %s\n", whyNot.c_str());
    return 1;
  }
  const ProgramOutcome out = runProgramBody(body);
  session->restore();
  session.reset();
  if (!out.message.empty()) std::fprintf(stderr, "%s\n", out.message.c_str());
  if (out.signal != 0) {
    std::fflush(nullptr);
    platform::terminal_guard::dieBySignal(out.signal);
  }
  return out.status;
}

}  // namespace torvane::console
