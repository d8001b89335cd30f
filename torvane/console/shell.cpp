#include "torvane/console/shell.hpp"

#include <csignal>
#include <map>

#include "torvane/console/console.hpp"
#include "torvane/console/files_internal.hpp"
#include "torvane/console/shell_commands.hpp"
#include "torvane/console/shell_parser.hpp"
#include "torvane/platform/dos/dos_names.hpp"
#include "torvane/platform/machine/machine.hpp"
#include "torvane/platform/machine/unwind.hpp"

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

// The text of a "<" file. False when it could not be read and the handler resumed.
bool readRedirection(const std::string& name, std::string& text) {
  text.clear();
  if (isNul(name)) return true;
  return detail::attempt([&] {
    detail::NamedFile f;
    if (const RunError e = detail::openNamedFile(name, FileMode::Input, f); failed(e)) return e;
    text.clear();
    std::int64_t length = 0;
    if (const auto e = f.file->length(length); platform::failed(e)) return runErrorFromDos(e);
    if (length > static_cast<std::int64_t>(kLongestRedirection)) return RunError::OutOfMemory;
    std::string chunk(64 * 1024, '\0');
    for (;;) {
      std::size_t got = 0;
      const auto offset0 = static_cast<std::int64_t>(text.size());
      if (const auto e = f.file->readAt(offset0, chunk, got); platform::failed(e)) {
        std::string().swap(text);
        return runErrorFromDos(e);
      }
      if (got == 0) break;
      if (text.size() + got > kLongestRedirection) {  // it grew while it was read
        std::string().swap(text);
        return RunError::OutOfMemory;
      }
      text.append(chunk, 0, got);
    }
    return runErrorFromDos(f.file->close());
  });
}

// Writes a command's output into a ">" or ">>" file. False when that failed and the
// handler resumed.
bool writeRedirection(const std::string& name, const std::string& text, bool append) {
  if (isNul(name)) return true;
  detail::NamedFile f;
  std::size_t done = 0;
  return detail::attempt([&] {
    if (!f.file) {
      const FileMode mode = append ? FileMode::Append : FileMode::Output;
      if (const RunError e = detail::openNamedFile(name, mode, f); failed(e)) return e;
    }
    if (const auto e = f.file->writeAt(0, text, done); platform::failed(e)) {
      return runErrorFromDos(e);
    }
    // The handle is gone after a close, whatever it said: a retry opens the file again.
    const auto closed = f.file->close();
    f.file.reset();
    done = 0;
    return runErrorFromDos(closed);
  });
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
  platform::Machine& m = platform::pc();
  std::string carried;  // what the stage before wrote into the pipe
  try {
    for (const auto& stage : *stages) {
      ShellCall call;
      call.args = stage.args;
      call.input = std::move(carried);
      carried.clear();
      if (!stage.inputFile.empty() && !readRedirection(stage.inputFile, call.input)) return;
      runStage(stage, call);
      // A Ctrl+C while the command ran stops it here, and the rest of the line with it.
      m.host().checkStop(m);
      if (stage.outputFile.empty()) {
        carried = std::move(call.output);
      } else if (!writeRedirection(stage.outputFile, call.output, stage.append)) {
        return;
      }
    }
  } catch (const platform::StopSignal& stop) {
    if (stop.signal != SIGINT) throw;  // anything else ends the program
    printOutput("^C\r\n");
    return;
  }
  printOutput(carried);
}

void registerShellCommand(const std::string& name, ShellCommand command) {
  shellState().commands[lowerAscii(name)] = std::move(command);
}

}  // namespace torvane::console
