#include "torvane/console/program_body.hpp"

#include <cerrno>
#include <exception>

#include "torvane/console/errors.hpp"
#include "torvane/console/files.hpp"
#include "torvane/platform/machine/unwind.hpp"

namespace torvane::console {

namespace {
// Messages start with the name the program was started under, as other tools' do.
std::string prefixed(const std::string& text) {
  return std::string(program_invocation_short_name) + ": " + text;
}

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
    now.message = prefixed("the program was left by a way that leads nowhere");
  } catch (const std::exception& e) {
    now.status = 1;
    now.message = prefixed(e.what());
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

}  // namespace torvane::console
