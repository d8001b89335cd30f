// The file picker: pickFile over a directory, the file read through the numbered files.
#include "file_picker.hpp"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "torvane/console/errors.hpp"
#include "torvane/console/files.hpp"
#include "torvane/platform/text/cp437.hpp"
#include "torvane/toolkit/dialogs/error_messages.hpp"
#include "torvane/toolkit/dialogs/message_box.hpp"
#include "torvane/toolkit/files/directory_files.hpp"
#include "torvane/toolkit/screen/frames.hpp"
#include "torvane/toolkit/screen/screen_utilities.hpp"

namespace torvane::examples {
namespace {
using namespace platform::literals;

constexpr int kFile = 1;                 // the toolkit's own numbers (246 and up) stay free
constexpr std::size_t kShownBytes = 40;  // of the first line: the box stays within the screen

// The message box text for file `path`: its name, size and first line (a "|" in it shown
// as "!", since the box breaks its lines there), or the text of the error that stopped it.
std::string describe(const std::string& name, const std::string& path) {
  std::int64_t bytes = 0;
  std::string first;
  std::int16_t error = 0;
  console::ErrorScope onError([&] {
    error = static_cast<std::int16_t>(console::number(console::errorNumber()));
    return console::Resolution::Leave;
  });
  const bool failed = onError.run([&] {
    console::openExistingFile(path, console::FileMode::Input, kFile);
    bytes = console::fileLength(kFile);
    if (!console::endOfFile(kFile)) first = console::readLine(kFile);
    console::closeFile(kFile);
  });
  if (failed) {
    console::ErrorScope quiet([] { return console::Resolution::ResumeNext; });
    console::closeFile(kFile);
    std::string text;
    std::int16_t marker = 0;
    toolkit::errorMessageText(error, text, marker);
    return name + "||" + text;
  }
  first = first.substr(0, kShownBytes);
  std::replace(first.begin(), first.end(), '|', '!');
  return name + ": " + std::to_string(bytes) + " Byte||" + "Erste Zeile:" + "|" + first;
}

}  // namespace

std::vector<std::string> pickFiles(const std::string& directory) {
  std::vector<std::string> picked;
  for (;;) {
    toolkit::paintDesktop(1);
    toolkit::printCentered(1, "Datei wählen: "_cp437 + directory);
    std::string name = directory;  // in: the directory; out: the file picked, or "."
    std::vector<std::string> files;
    std::int16_t count = 0;
    toolkit::pickFile(name, files, count, "");
    if (name == ".") return picked;
    picked.push_back(name);
    std::int16_t choice = 0;
    toolkit::messageBox(8, 20, describe(name, directory + name), "OK", "", "", choice);
  }
}

}  // namespace torvane::examples
