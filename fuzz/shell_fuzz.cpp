// Runs arbitrary command lines in the interpreter, with commands that write their
// arguments and copy their input. Redirections stay inside the scratch directory: a line
// that names anything outside it (a separator, a drive, the home directory, "..") is not
// run. Checks: no crash, no hang, and the process's current directory stays.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.hpp"
#include "torvane/console/shell/shell.hpp"
#include "torvane/console/shell/shell_parser.hpp"

namespace {

using torvane::fuzz::check;
namespace console = torvane::console;

bool staysInside(const std::string& s) {
  return s.find_first_of("/\\:~") == std::string::npos && s.find("..") == std::string::npos;
}

bool confined(const std::string& line) {
  const auto stages = console::parseCommandLine(line);
  if (!stages) return true;  // a syntax error runs nothing
  for (const auto& stage : *stages) {
    if (!staysInside(stage.name) || !staysInside(stage.inputFile) ||
        !staysInside(stage.outputFile)) {
      return false;
    }
    for (const auto& a : stage.args) {
      if (!staysInside(a)) return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto& scratch = torvane::fuzz::Scratch::get();
  const std::string line(reinterpret_cast<const char*>(data), size);
  if (line.size() > 512 || !confined(line)) return 0;
  scratch.clear();
  torvane::fuzz::onMachine({}, [&] {
    console::registerShellCommand("echo", [](console::ShellCall& c) {
      for (const auto& a : c.args) c.output += a + "\r\n";
    });
    console::registerShellCommand("cat", [](console::ShellCall& c) { c.output = c.input; });
    console::runShell(line);
  });
  char cwd[4096];
  check(getcwd(cwd, sizeof cwd) != nullptr && scratch.path() == cwd);
  return 0;
}
