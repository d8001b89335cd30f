#pragma once
/// \file
/// \ingroup interpreter
/// The record of one command at work, as the interpreter (shell.hpp) hands it to a command
/// (its own in shell_commands.hpp, or one a program registers).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace torvane::console {
/// \addtogroup interpreter
/// @{

class ShellRun;  // the interpreter's side of a call at work (shell.cpp)

/// One command at work: the arguments after its name (quotes removed), the text it reads
/// (a "<" file, or what the command before it in the pipe wrote; else empty) and the text
/// it writes.
struct ShellCall {
  /// The arguments after the command's name, quotes removed.
  std::vector<std::string> args;
  std::vector<std::size_t> quotedArgs;  ///< the indexes of args that held double quotes
  /// The text the command reads; empty when it reads none.
  std::string input;
  /// The text the command writes, not yet handed on.
  std::string output;

  /// True when args[i] is a switch: it begins with "/" and was not quoted.
  bool isSwitch(std::size_t i) const;

  /// A long command calls this after each step of its work (a directory walked, an entry
  /// listed, lines sorted), `unit` naming what it counts ("Verzeichnisse"). What `output`
  /// holds may be handed on meanwhile (and `output` emptied), a Ctrl+C throws the stop from
  /// here, and the count shows after half a second. Does nothing but count for a call that
  /// the interpreter does not run (a test that calls a command directly).
  void step(const char* unit);

  /// The interpreter's side of the call; nullptr for a call the interpreter does not run.
  ShellRun* run = nullptr;
  /// The steps counted so far.
  std::uint64_t steps = 0;
};
/// A command: a function of its call.
using ShellCommand = std::function<void(ShellCall&)>;

/// @}
}  // namespace torvane::console
