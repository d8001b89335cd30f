#include "torvane/console/shell.hpp"

#include <unistd.h>

#include <cerrno>
#include <map>

#include "torvane/console/console.hpp"
#include "torvane/console/files_internal.hpp"
#include "torvane/console/shell_commands.hpp"
#include "torvane/console/shell_parser.hpp"
#include "torvane/platform/dos/drives.hpp"
#include "torvane/platform/dos/host_errors.hpp"
#include "torvane/platform/machine/machine.hpp"

namespace torvane::console {

namespace {

std::string lowerAscii(std::string s) {
  for (auto& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

struct ShellState {
  std::map<std::string, ShellCommand> commands;
  ShellState() {
    for (const auto& c : builtinShellCommands()) commands[c.name] = c.run;
  }
};

ShellState& shellState() { return platform::pc().modules.get<ShellState>(); }

bool isNul(const std::string& name) {
  return platform::sameDosName(name, "NUL") || platform::sameDosName(name, "NUL:");
}

// Out of memory: a "<" file longer than the interpreter takes into memory.
constexpr int kTooLong = 7;

// The text of a "<" file. False when it could not be read and the handler resumed.
bool readRedirection(const std::string& name, std::string& text) {
  text.clear();
  if (isNul(name)) return true;
  return detail::attempt([&] {
    detail::HostFile f;
    if (int e = detail::openHostFile(name, FileMode::Input, f)) return e;
    text.clear();
    int e = f.size > static_cast<std::int64_t>(kLongestRedirection)
                ? kTooLong
                : detail::readHostBytes(f.fd, text);
    ::close(f.fd);
    if (e == 0 && text.size() > kLongestRedirection) e = kTooLong;  // it grew while read
    if (e != 0) std::string().swap(text);
    return e;
  });
}

// Writes a command's output into a ">" or ">>" file. False when that failed and the
// handler resumed.
bool writeRedirection(const std::string& name, const std::string& text, bool append) {
  if (isNul(name)) return true;
  detail::HostFile f;
  std::size_t done = 0;
  const bool ok = detail::attempt([&] {
    if (f.fd < 0) {
      if (int e = detail::openHostFile(name, append ? FileMode::Append : FileMode::Output, f)) {
        return e;
      }
    }
    if (int e = detail::writeHostBytes(f.fd, text, -1, done)) return e;
    const int fd = f.fd;
    f.fd = -1;
    return ::close(fd) == 0 || errno == EINTR ? 0 : platform::runtimeErrorFromLastErrno();
  });
  if (f.fd >= 0) ::close(f.fd);
  return ok;
}

// Shows text at the cursor: each line with a line end, a last line without one as it is.
void printOutput(const std::string& text) {
  std::size_t start = 0;
  while (start < text.size()) {
    const auto end = text.find('\n', start);
    if (end == std::string::npos) {
      printText(text.substr(start));
      return;
    }
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    printText(line, true);
    start = end + 1;
  }
}

void runStage(const ShellStage& stage, ShellCall& call) {
  if (stage.name.size() == 2 && stage.name[1] == ':') {
    return changeDriveCommand(stage.name[0], call);
  }
  const auto& commands = shellState().commands;
  const auto it = commands.find(lowerAscii(stage.name));
  if (it == commands.end()) {
    call.output += "Unbekannter Befehl: " + stage.name + "\r\n";
    return;
  }
  it->second(call);
}

}  // namespace

void runShell(const std::string& command) {
  const auto stages = parseCommandLine(command);
  if (!stages) {
    printOutput("Syntaxfehler\r\n");
    return;
  }
  std::string carried;  // what the stage before wrote into the pipe
  for (const auto& stage : *stages) {
    ShellCall call;
    call.args = stage.args;
    call.input = std::move(carried);
    carried.clear();
    if (!stage.inputFile.empty() && !readRedirection(stage.inputFile, call.input)) return;
    runStage(stage, call);
    if (stage.outputFile.empty()) {
      carried = std::move(call.output);
    } else if (!writeRedirection(stage.outputFile, call.output, stage.append)) {
      return;
    }
  }
  printOutput(carried);
}

void registerShellCommand(const std::string& name, ShellCommand command) {
  shellState().commands[lowerAscii(name)] = std::move(command);
}

}  // namespace torvane::console
