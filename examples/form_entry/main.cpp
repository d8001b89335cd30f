// torvane-form-entry: addresses typed into a form from a definition file (EINFELD.DAT,
// built from address_form.txt), saved line by line in ADRESSEN.TXT beside it.
#include <string>

#include "form_entry.hpp"
#include "torvane/console/errors.hpp"
#include "torvane/console/files.hpp"
#include "torvane/program/command_line.hpp"
#include "torvane/program/program.hpp"

namespace {
// Ends with the "Machine options:" heading because main appends the shared option list straight
// after it; new text belongs above that heading.
constexpr const char* kHelp =
    "usage: torvane-form-entry [FOLDER] [machine options]\n"
    "\n"
    "Shows the form that FOLDER/EINFELD.DAT describes (FOLDER: the current directory\n"
    "when none is given) and appends each address typed into it to FOLDER/ADRESSEN.TXT.\n"
    "Enter or Tab: next field, Shift+Tab: the one before; Enter in the last field asks\n"
    "whether to save. Escape ends the program.\n"
    "\n"
    "Machine options:\n";
}  // namespace

// Whatever takeArguments leaves in argv may be one folder at most: none gives ".", a second one is
// refused, and so is one starting with "-", so a folder named "-x" must be typed as "./-x".
int main(int argc, char** argv) {
  using namespace torvane;
  // Joined into a named string so that the text outlives every use of it through `text`.
  const std::string help = std::string(kHelp) + std::string(program::kMachineOptionsHelp);
  const program::ProgramText text{"torvane-form-entry", TORVANE_VERSION, help};
  program::ProgramOptions options;
  if (const auto status = program::takeArguments(argc, argv, text, options)) return *status;
  if (argc > 2) return program::unknownArgument(text.name, argv[2]);
  if (argc == 2 && argv[1][0] == '-') return program::unknownArgument(text.name, argv[1]);
  const std::string folder = argc == 2 ? argv[1] : ".";
  return program::runProgram(
      [&] {
        // Must come before enterAddresses, which is given no folder and so depends on the current
        // directory.
        console::changeDirectory(folder);  // no such folder: error 76 ends the program
        const int saved = examples::enterAddresses();
        // Reached once enterAddresses has returned its count; 3 gives "torvane-form-entry: 3
        // address(es) saved in" and the file name, with exit code 0.
        console::endProgram(0, std::string(text.name) + ": " + std::to_string(saved) +
                                   " address(es) saved in " + examples::kAddressFile);
      },
      options);
}
