#pragma once
/// \file
/// \ingroup interpreter
/// Command lines into the stages of their pipe. Pure: no file, drive or screen is touched.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace torvane::console {
/// \addtogroup interpreter
/// @{

/// One command of a pipe: its name, its arguments and its redirections.
struct ShellStage {
  std::string name;               ///< as written: "cd", "A:" for a drive change
  std::vector<std::string> args;  ///< the words after the name, quotes removed
  std::string inputFile;          ///< the "<" file, empty when none
  std::string outputFile;         ///< the ">" or ">>" file, empty when none
  bool append = false;            ///< ">>"
  /// The indexes of the args that held double quotes: a quoted "/x" is a name, no switch.
  std::vector<std::size_t> quotedArgs;
  /// Equal when every field is.
  bool operator==(const ShellStage&) const = default;
};

/// The stages of `line`, split at "|" outside quotes. Redirections may stand anywhere in a
/// stage ("> f dir", "dir >f"); the last of a kind counts. The name ends at a blank or at
/// one of \\ / . \" , ; = + so \"cd\\\" and "cd.." are "cd" with an argument. A blank line has
/// no stages. nullopt for a syntax error: a redirection without a file, or a stage without
/// a command in a pipe or before a redirection.
std::optional<std::vector<ShellStage>> parseCommandLine(std::string_view line);

/// @}
}  // namespace torvane::console
