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
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "tools/records/record_text.hpp"

namespace {

using torvane::tools::RecordKind;

constexpr const char* kUsage =
    "usage: torvane-records build DESCRIPTION.txt OUTPUT.dat\n"
    "       torvane-records dump buttons|fields FILE.dat\n";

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

int fail(const std::string& message) {
  std::cerr << "torvane-records: " << message << "\n";
  return 1;
}

int build(const std::string& input, const std::string& output) {
  std::string description;
  if (!readWhole(input, description)) return fail(input + ": cannot be read");
  try {
    const auto built = torvane::tools::buildRecords(description);
    if (!writeWhole(output, built.bytes)) return fail(output + ": cannot be written");
    return 0;
  } catch (const torvane::tools::RecordTextError& e) {
    const std::string where = e.line() > 0 ? ":" + std::to_string(e.line()) : std::string();
    return fail(input + where + ": " + e.reason());
  }
}

int dump(const std::string& kindName, const std::string& input) {
  RecordKind kind;
  if (kindName == "buttons") {
    kind = RecordKind::Buttons;
  } else if (kindName == "fields") {
    kind = RecordKind::Fields;
  } else {
    std::cerr << kUsage;
    return 2;
  }
  std::string bytes;
  if (!readWhole(input, bytes)) return fail(input + ": cannot be read");
  std::cout << torvane::tools::describeRecords(kind, bytes);
  std::cout.flush();
  return std::cout ? 0 : fail("standard output cannot be written");
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (argc == 4 && command == "build") return build(argv[2], argv[3]);
  if (argc == 4 && command == "dump") return dump(argv[2], argv[3]);
  std::cerr << kUsage;
  return 2;
}
