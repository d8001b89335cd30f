#pragma once
// The interpreter's own commands. Each is a function of its call (shell.hpp); the table
// lists them by name, one line per command.
#include <string>
#include <vector>

#include "torvane/console/shell.hpp"

namespace torvane::console {

struct BuiltinCommand {
  const char* name;
  ShellCommand run;
};
const std::vector<BuiltinCommand>& builtinShellCommands();

// "A:": selects the drive when it is there and ready; otherwise writes why and stays.
void changeDriveCommand(char letter, ShellCall& call);
// "cd", "chdir": see shell.hpp.
void changeDirectoryCommand(ShellCall& call);

}  // namespace torvane::console
