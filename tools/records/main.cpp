// torvane-records: makes the toolkit's data files from a text description and shows them
// as text again, so that nobody edits their bytes by hand.
//
//   torvane-records build DESCRIPTION.txt OUTPUT.dat
//       Builds einknopf.dat (a description of buttons) or EINFELD.DAT (of form fields).
//   torvane-records dump buttons|fields FILE.dat
//       Writes the description of a record file to standard output.
//
// The description's format is in tools/records/record_text.hpp. Exit status: 0 done,
// 1 the input could not be read or built (the reason on standard error), 2 wrong usage.
// --help and --version answer on standard output.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "torvane/program/command_line.hpp"
#include "tools/records/record_text.hpp"

namespace {

using torvane::tools::RecordKind;

constexpr const char* kName = "torvane-records";
constexpr const char* kUsage =
    "usage: torvane-records build DESCRIPTION.txt OUTPUT.dat\n"
    "       torvane-records dump buttons|fields FILE.dat\n"
    "       torvane-records --help | --version\n";
constexpr const char* kHelp =
    "usage: torvane-records build DESCRIPTION.txt OUTPUT.dat\n"
    "       torvane-records dump buttons|fields FILE.dat\n"
    "       torvane-records --help | --version\n"
    "\n"
    "Makes the toolkit's record files from a text description, and shows them as text:\n"
    "  build  reads the description of buttons or of form fields and writes einknopf.dat\n"
    "         or EINFELD.DAT (written beside and renamed, so a failure leaves no half file)\n"
    "  dump   writes the description of a button file or a field file to standard output\n";

// The usage on standard error, for a command line that does not fit it.
int wrongUsage(const std::string& why) {
  torvane::program::fail(kName, why);
  std::cerr << kUsage;
  return 2;
}

bool readWhole(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  out = buffer.str();
  return !in.bad();
}

// Writes next to `path` first and renames, so that a failed write leaves no half file.
bool writeWhole(const std::string& path, const std::string& bytes) {
  const std::string partial = path + ".partial";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
      std::remove(partial.c_str());
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(partial, path, ec);
  if (ec) std::remove(partial.c_str());
  return !ec;
}

int fail(const std::string& message) { return torvane::program::fail(kName, message); }

// A file name as the user gave it, safe to show.
std::string shown(const std::string& path) { return torvane::program::printableArgument(path); }

int build(const std::string& input, const std::string& output) {
  std::string description;
  if (!readWhole(input, description)) return fail(shown(input) + ": cannot be read");
  try {
    const auto built = torvane::tools::buildRecords(description);
    if (!writeWhole(output, built.bytes)) return fail(shown(output) + ": cannot be written");
    return 0;
  } catch (const torvane::tools::RecordTextError& e) {
    const std::string where = e.line() > 0 ? ":" + std::to_string(e.line()) : std::string();
    return fail(shown(input) + where + ": " + e.reason());
  }
}

int dump(const std::string& kindName, const std::string& input) {
  RecordKind kind;
  if (kindName == "buttons") {
    kind = RecordKind::Buttons;
  } else if (kindName == "fields") {
    kind = RecordKind::Fields;
  } else {
    return wrongUsage("dump takes buttons or fields, not '" +
                      torvane::program::printableArgument(kindName) + "'");
  }
  std::string bytes;
  if (!readWhole(input, bytes)) return fail(shown(input) + ": cannot be read");
  std::cout << torvane::tools::describeRecords(kind, bytes);
  std::cout.flush();
  return std::cout ? 0 : fail("standard output cannot be written");
}

}  // namespace

int main(int argc, char** argv) {
  const torvane::program::ProgramText text{kName, TORVANE_VERSION, kHelp};
  if (const auto status = torvane::program::answerHelpOrVersion(argc, argv, text)) return *status;
  const std::string command = argc > 1 ? argv[1] : "";
  if (command != "build" && command != "dump") {
    if (argc == 1) return wrongUsage("a command is needed");
    return wrongUsage("unknown command '" + torvane::program::printableArgument(command) + "'");
  }
  if (argc != 4) return wrongUsage(command + " takes two arguments");
  return command == "build" ? build(argv[2], argv[3]) : dump(argv[2], argv[3]);
}
