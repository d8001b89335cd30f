/*
 * Implements the drive, directory and shared helper side of the command table. The interpreter
 * copies the table into its own map by name and calls the entry found, while a drive change such
 * as "A:" bypasses the table. Commands report through the call's output alone: a DOS error becomes
 * a line of text there, and nothing is returned to the interpreter. The current drive and
 * directories live in the platform's drives object, so a change outlasts the call.
 */
#include "torvane/console/shell/shell_commands.hpp"

#include <cstdio>

#include "torvane/console/errors.hpp"
#include "torvane/platform/dos/drives.hpp"

namespace torvane::console {

namespace {
constexpr const char* kLineEnd = "\r\n";

void writeError(ShellCall& call, platform::DosError error) {
  call.output += errorText(runErrorFromDos(error)) + kLineEnd;
}

bool isDriveOnly(const std::string& s) {
  return s.size() == 2 && s[1] == ':' &&
         ((s[0] >= 'A' && s[0] <= 'Z') || (s[0] >= 'a' && s[0] <= 'z'));
}
}  // namespace

std::string serialNumberText(std::uint32_t serial) {
  char text[16];
  std::snprintf(text, sizeof text, "%04X-%04X", static_cast<unsigned>(serial >> 16),
                static_cast<unsigned>(serial & 0xFFFF));
  return text;
}

std::string argumentsWithoutSwitches(const ShellCall& call) {
  std::string joined;
  for (std::size_t i = 0; i < call.args.size(); ++i) {
    // A quoted "/x" is kept as text: /S "/x" b gives "/x b".
    if (call.isSwitch(i)) continue;
    joined += (joined.empty() ? "" : " ") + call.args[i];
  }
  return joined;
}

const std::vector<BuiltinCommand>& builtinShellCommands() {
  static const std::vector<BuiltinCommand> kCommands = {
      {"cd", changeDirectoryCommand},
      {"chdir", changeDirectoryCommand},
      {"dir", dirCommand},
      {"format", formatCommand},
      {"sort", sortCommand},
      {"tree", treeCommand},
      {"ver", versionCommand},
  };
  return kCommands;
}

void changeDriveCommand(char letter, ShellCall& call) {
  auto& drives = platform::drives();
  const char previous = drives.currentDrive();
  platform::DosError error = drives.selectDrive(letter);
  if (!platform::failed(error)) {
    // Unlike selecting it, working on a drive needs it ready.
    const platform::Location probe = drives.resolve(std::string(1, letter) + ":.");
    if (!probe) {
      // The probe's error is kept before the old drive is selected again, so the text written is
      // about the drive asked for.
      error = probe.error;
      (void)drives.selectDrive(previous);
    }
  }
  if (platform::failed(error)) writeError(call, error);
}

void changeDirectoryCommand(ShellCall& call) {
  auto& drives = platform::drives();
  std::string path;
  // Blanks need no quotes here: cd my dir arrives as two arguments and becomes the path "my dir".
  for (const auto& a : call.args) path += (path.empty() ? "" : " ") + a;
  if (path.empty()) {
    call.output += drives.currentDirectory() + kLineEnd;
    return;
  }
  if (isDriveOnly(path)) {
    const platform::Location probe = drives.resolve(path + ".");
    if (!probe) return writeError(call, probe.error);
    call.output += drives.currentDirectory(path[0]) + kLineEnd;
    return;
  }
  if (const auto error = drives.changeDirectory(path); platform::failed(error)) {
    writeError(call, error);
  }
}

}  // namespace torvane::console
