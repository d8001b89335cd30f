#include "torvane/platform/devices/machine.hpp"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>


namespace torvane::platform {

namespace {
Machine* gCurrent = nullptr;
}

Machine::Machine(Host& host, MachineOptions options)
    : MachineCore(*this, host, std::move(options)) {
  const MachineOptions& o = this->options();
  mouse.setAttached(o.mouseAttached);
  if (o.screenRows != Video::kRows && o.screenRows != Video::kTallRows) {
    throw std::invalid_argument("a machine's screen has 25 or 43 lines, not " +
                                std::to_string(o.screenRows));
  }
  video.rows = o.screenRows;
  mouse.setScreenRows(o.screenRows);
  // A blank light-grey-on-black screen, as after the BIOS sets mode 3.
  const auto cells = pageCells();
  for (std::size_t i = 0; i < cells.size(); i += 2) {
    cells[i] = 0x20;
    cells[i + 1] = 0x07;
  }
  host.attach(*this);
}

Machine::~Machine() {
  if (gCurrent == this) gCurrent = nullptr;
}

namespace {
// A toolkit operation with no machine to work on is a mistake of the calling program: say
// how to make one, and end.
[[noreturn]] void noMachine() {
  static constexpr char kMessage[] =
      "no emulated machine: make one before the first toolkit call, with "
      "torvane::program::runProgram(body) for a program on the terminal, or a "
      "torvane::platform::Headless for tests and scripts\n";
  (void)!::write(STDERR_FILENO, kMessage, sizeof kMessage - 1);
  std::exit(EXIT_FAILURE);
}
}  // namespace

Machine& pc() {
  if (gCurrent == nullptr) noMachine();
  return *gCurrent;
}
bool hasMachine() { return gCurrent != nullptr; }

CurrentMachine::CurrentMachine(Machine& m) : previous_(gCurrent) { gCurrent = &m; }
CurrentMachine::~CurrentMachine() { gCurrent = previous_; }

}  // namespace torvane::platform
