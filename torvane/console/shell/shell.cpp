#include "torvane/console/shell/shell.hpp"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <map>

#include "torvane/console/console.hpp"
#include "torvane/console/files_internal.hpp"
#include "torvane/console/shell/shell_commands.hpp"
#include "torvane/console/shell/shell_parser.hpp"
#include "torvane/platform/devices/machine.hpp"
#include "torvane/platform/dos/dos_names.hpp"
#include "torvane/platform/machine/unwind.hpp"

namespace torvane::console {

namespace {

using SteadyClock = std::chrono::steady_clock;

// Output is handed on in parts of about this size while a command works.
constexpr std::size_t kDrainBytes = 64 * 1024;
constexpr auto kQuietTime = std::chrono::milliseconds(500);  // no count before this
constexpr auto kCountEvery = std::chrono::milliseconds(100);

std::string lowerAscii(std::string s) {
  for (auto& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

struct ShellState {
  std::map<std::string, ShellCommand> commands;
  bool lastStopped = false;
  ShellState() {
    for (const auto& c : builtinShellCommands()) commands[c.name] = c.run;
  }
};

ShellState& shellState() { return platform::pc().modules.get<ShellState>(); }

bool isNul(const std::string& name) {
  return platform::sameDosName(name, "NUL") || platform::sameDosName(name, "NUL:");
}

// The text of a "<" file. False when it could not be read and the handler resumed.
bool readRedirection(const std::string& name, std::string& text) {
  text.clear();
  if (isNul(name)) return true;
  return detail::attempt([&] {
    detail::NamedFile f;
    if (const RunError e = detail::openNamedFile(name, FileMode::Input, f); failed(e)) return e;
    text.clear();
    std::int64_t length = 0;
    if (const auto e = f.file.length(length); platform::failed(e)) return runErrorFromDos(e);
    if (length > static_cast<std::int64_t>(kLongestRedirection)) return RunError::OutOfMemory;
    std::string chunk(detail::kTransferBytes, '\0');
    for (;;) {
      std::size_t got = 0;
      const auto offset0 = static_cast<std::int64_t>(text.size());
      if (const auto e = f.file.read(offset0, chunk, got); platform::failed(e)) {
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
    return runErrorFromDos(f.file.close());
  });
}

// A ">" or ">>" file that a command's output goes into while it works. Never written
// through a link. Each failure is raised; once the handler has resumed after one, the
// redirection takes nothing more and counts as failed.
class OutputRedirection {
 public:
  // False when the file could not be opened and the handler resumed.
  bool open(const std::string& name, bool append) {
    if (isNul(name)) {
      nul_ = true;
      return true;
    }
    name_ = name;
    const FileMode mode = append ? FileMode::Append : FileMode::Output;
    detail::OpenRules rules;
    rules.noFollow = true;
    ok_ = detail::attempt([&] { return detail::openNamedFile(name, mode, file_, rules); });
    offset0_ = file_.lengthBefore;
    return ok_;
  }

  // Writes `text` at the end. False when that failed and the handler resumed.
  bool write(const std::string& text) {
    if (nul_ || !ok_) return ok_;
    std::size_t done = 0;
    ok_ = detail::attempt([&] { return runErrorFromDos(file_.file.write(offset0_, text, done)); });
    offset0_ += static_cast<std::int64_t>(done);
    return ok_;
  }

  // Gives the file back. False when that failed and the handler resumed.
  bool close() {
    if (nul_ || !file_.file.isOpen()) return ok_;
    // The handle is gone after a close, whatever it said.
    const auto closed = file_.file.close();
    if (!ok_) return false;
    ok_ = detail::attempt([&] { return runErrorFromDos(closed); });
    return ok_;
  }

  // The command was stopped: no half-written output stays. A file this redirection made is
  // removed; one it emptied stays empty; one it appended to is cut back to its old length.
  void abandon() {
    if (nul_ || !file_.file.isOpen()) return;
    detail::FileIdentity opened;
    const bool known = !platform::failed(file_.file.identity(opened));
    std::int64_t length = 0;
    if (!file_.created && !platform::failed(file_.file.length(length)) &&
        length > file_.lengthBefore) {
      // Whatever the old length was, the file is cut back to it; a failure leaves the
      // partial text, which the stopped command's "^C" explains.
      (void)file_.file.setLength(file_.lengthBefore);
    }
    (void)file_.file.close();
    if (!file_.created || !known) return;
    // Only the file made here, if the name still names it (and is no link).
    platform::Machine& m = platform::pc();
    detail::DosFile now;
    std::uint16_t action = 0;
    if (platform::failed(now.open(m, name_, {0x3D, detail::kNoFollow, 0}, action))) return;
    detail::FileIdentity there;
    const bool same = !platform::failed(now.identity(there)) && there == opened;
    (void)now.close();
    if (same) (void)detail::dosDelete(m, name_);
  }

 private:
  std::string name_;
  detail::NamedFile file_;
  std::int64_t offset0_ = 0;  // where the next text goes
  bool nul_ = false;
  bool ok_ = true;
};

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

// The count of a long command's steps, on one row of the screen, whose cells it puts back
// when it goes.
class ProgressLine {
 public:
  ~ProgressLine() { clear(); }

  void show(std::uint64_t steps, const char* unit) {
    const int cursorRow1 = cursorRow(), cursorCol1 = cursorColumn();
    if (!shown_) {
      row_ = cursorRow1 < screenLines() ? cursorRow1 + 1 : cursorRow1;
      saved_.clear();
      for (int c = 1; c <= 80; ++c) {
        saved_.push_back(static_cast<char>(screenChar(row_, c)));
        saved_.push_back(static_cast<char>(screenAttr(row_, c)));
      }
      shown_ = true;
    }
    const std::string text = " " + std::to_string(steps) + " " + unit + " ";
    const int col = std::max(1, (80 - static_cast<int>(text.size())) / 2 + 1);
    locate(row_, col);
    printText(text.substr(0, static_cast<std::size_t>(80 - col)));
    locate(cursorRow1, cursorCol1);
  }

  void clear() {
    if (!shown_) return;
    shown_ = false;
    platform::Machine& m = platform::pc();
    auto cells = m.visibleCells();
    const std::size_t at = static_cast<std::size_t>(row_ - 1) * platform::Video::kRowBytes;
    if (at + saved_.size() <= cells.size()) {
      std::copy(saved_.begin(), saved_.end(), cells.begin() + static_cast<std::ptrdiff_t>(at));
    }
  }

 private:
  bool shown_ = false;
  int row_ = 1;
  std::string saved_;
};

}  // namespace

// The interpreter's side of one command at work: where its output goes while it runs, the
// checks for Ctrl+C and the count it shows.
class ShellRun {
 public:
  using Drain = std::function<void(std::string&)>;
  ShellRun(platform::Machine& m, Drain drain)
      : machine_(m), drain_(std::move(drain)), started_(SteadyClock::now()) {}

  void step(ShellCall& call, const char* unit) {
    if (drain_ && call.output.size() >= kDrainBytes) drain_(call.output);
    machine_.host().poll(machine_);
    machine_.host().checkStop(machine_);
    const auto now = SteadyClock::now();
    if (now - started_ < kQuietTime || now - lastCount_ < kCountEvery) return;
    lastCount_ = now;
    progress_.show(call.steps, unit);
    idleWait(0.0);  // shows the count, and takes what the terminal has sent meanwhile
  }

  // The command is done: the rest of its output goes where it belongs.
  void finish(ShellCall& call) {
    progress_.clear();
    if (drain_ && !call.output.empty()) drain_(call.output);
  }
  void abandon() { progress_.clear(); }

 private:
  platform::Machine& machine_;
  Drain drain_;
  SteadyClock::time_point started_, lastCount_{};
  ProgressLine progress_;
};

bool ShellCall::isSwitch(std::size_t i) const {
  if (i >= args.size() || args[i].empty() || args[i][0] != '/') return false;
  return std::find(quotedArgs.begin(), quotedArgs.end(), i) == quotedArgs.end();
}

void ShellCall::step(const char* unit) {
  ++steps;
  if (run != nullptr) run->step(*this, unit);
}

namespace {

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

// Runs the stages of a line; false when a redirection failed and the handler resumed (the
// rest of the line is not run then). `carried` ends with what the last stage wrote for the
// screen.
bool runStages(platform::Machine& m, const std::vector<ShellStage>& stages) {
  std::string carried;  // what the stage before wrote into the pipe
  for (std::size_t i = 0; i < stages.size(); ++i) {
    const ShellStage& stage = stages[i];
    const bool last = i + 1 == stages.size();
    ShellCall call;
    call.args = stage.args;
    call.quotedArgs = stage.quotedArgs;
    call.input = std::move(carried);
    carried.clear();
    if (!stage.inputFile.empty() && !readRedirection(stage.inputFile, call.input)) return false;

    OutputRedirection redirection;
    ShellRun::Drain drain;
    if (!stage.outputFile.empty()) {
      if (!redirection.open(stage.outputFile, stage.append)) return false;
      drain = [&](std::string& text) {
        (void)redirection.write(text);
        text.clear();
      };
    } else if (last) {
      drain = [](std::string& text) {
        printOutput(text);
        text.clear();
      };
    }  // else: a pipe keeps everything for the next stage
    ShellRun run(m, drain);
    call.run = &run;
    try {
      runStage(stage, call);
      // A Ctrl+C that came while the command ran without a step stops it here.
      m.host().checkStop(m);
    } catch (const platform::StopSignal&) {
      run.abandon();
      redirection.abandon();
      throw;
    }
    run.finish(call);
    if (!stage.outputFile.empty()) {
      if (!redirection.close()) return false;
    } else if (!last) {
      carried = std::move(call.output);
    }
  }
  return true;
}

}  // namespace

void runShell(const std::string& command) {
  platform::Machine& m = platform::pc();
  shellState().lastStopped = false;
  const auto stages = parseCommandLine(command);
  if (!stages) {
    printOutput("Syntaxfehler\r\n");
    return;
  }
  try {
    (void)runStages(m, *stages);
  } catch (const platform::StopSignal& stop) {
    if (stop.signal != SIGINT) throw;  // anything else ends the program
    m.host().stopHandled(m);
    shellState().lastStopped = true;
    printOutput("^C\r\n");
  }
}

bool lastShellStopped() { return shellState().lastStopped; }

std::optional<std::string> quotedArgument(std::string_view text) {
  if (text.find_first_of(std::string_view("\"\0", 2)) != std::string_view::npos) {
    return std::nullopt;
  }
  return "\"" + std::string(text) + "\"";
}

void registerShellCommand(const std::string& name, ShellCommand command) {
  shellState().commands[lowerAscii(name)] = std::move(command);
}

}  // namespace torvane::console
