#include "torvane/toolkit/files/directory_files.hpp"

#include "torvane/console/console.hpp"
#include "torvane/console/errors.hpp"
#include "torvane/console/files.hpp"
#include "torvane/console/shell/shell.hpp"
#include "torvane/platform/text/cp437.hpp"
#include "torvane/toolkit/dialogs/message_box.hpp"
#include "torvane/toolkit/dialogs/selection_list.hpp"
#include "torvane/toolkit/screen/mouse.hpp"

namespace torvane::toolkit {

namespace {

using console::RunError;

constexpr int kFile = kFileListFileNumber;
constexpr int kHeadItems = 6;
constexpr std::size_t kEntryLength = 22;

std::string withoutTrailingBlanks(std::string s) {
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

// Characters first..last (from 1) of `line`, blanks where it is shorter.
std::string columns(const std::string& line, std::size_t first, std::size_t last) {
  std::string out = first <= line.size() ? line.substr(first - 1, last - first + 1) : "";
  out.resize(last - first + 1, ' ');
  return out;
}

// The number a text begins with after blanks (sign, digits, a decimal point and more
// digits); 0 when it begins with none.
double leadingNumber(const std::string& text) {
  std::size_t i = text.find_first_not_of(' ');
  if (i == std::string::npos) return 0.0;
  double sign = 1.0;
  if (text[i] == '-' || text[i] == '+') sign = text[i++] == '-' ? -1.0 : 1.0;
  double value = 0.0, scale = 0.0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '.' && scale == 0.0) {
      scale = 1.0;
    } else if (c >= '0' && c <= '9') {
      if (scale > 0.0) {
        scale /= 10.0;
        value += (c - '0') * scale;
      } else {
        value = value * 10.0 + (c - '0');
      }
    } else {
      break;
    }
  }
  return sign * value;
}

// Head and summary lines, ".", "..", directories, the work file and empty files.
bool isNoFile(const std::string& line) {
  if (line.empty() || line[0] == ' ' || line[0] == '.') return true;
  if (columns(line, 14, 18) == "<DIR>") return true;
  if (columns(line, 1, 12) == "LISTE    MSK") return true;
  if (columns(line, 25, 28) == "Byte" || columns(line, 32, 35) == "Byte") return true;
  if (columns(line, 11, 15) == "Datei") return true;
  return leadingNumber(columns(line, 13, 22)) <= 0;
}

}  // namespace

void listDirectoryFiles(const std::string& path, std::vector<std::string>& files,
                        std::int16_t& count, const std::string& mask) {
  files.assign(kMaxListedFiles + 1, std::string());
  count = 0;
  // The directory and mask as one argument, so that nothing in them is syntax; a name with
  // a double quote in it cannot be one, and lists nothing.
  const auto argument = console::quotedArgument(withoutTrailingBlanks(path) + mask);
  if (!argument) return console::setCursorVisible(false);
  const std::string work = console::createWorkFile("", "liste", "msk");
  bool tooShort = false;
  console::ErrorScope scope([&] {
    if (console::errorNumber() != RunError::InputPastEnd) return console::passOn();
    tooShort = true;
    return console::Resolution::Leave;
  });
  scope.run([&] {
    console::runShell("dir " + *argument + " > " + work + " | sort");
    if (console::lastShellStopped()) {
      count = kFilesStopped;
      return;
    }
    count = 0;
    console::openWorkFile(work, console::FileMode::Input, kFile);
    for (int i = 0; i < kHeadItems; ++i) (void)console::readItem(kFile);
    while (!console::endOfFile(kFile)) {
      const std::string line = console::readLine(kFile);
      if (isNoFile(line)) continue;
      if (++count > kMaxListedFiles) {
        count = kMaxListedFiles;
        std::int16_t choice = 0;
        messageBox(10, 10, "Mehr als 250 Dateien im Verzeichnis!|Bitte Verzeichnis verringern!",
                   "Ok", "", "", choice);
        return;
      }
      files[static_cast<std::size_t>(count)] = line.substr(0, kEntryLength);
    }
  });
  if (tooShort) count = 0;
  console::closeFile(kFile);
  console::removeWorkFile(work);
  console::setCursorVisible(false);
}

void pickFile(std::string& name, std::vector<std::string>& files, std::int16_t& count,
              const std::string& mask) {
  files.assign(kMaxListedFiles + 1, std::string());
  const std::string maskCopy = mask;
  listDirectoryFiles(name, files, count, maskCopy);
  if (count == kFilesStopped) {  // stopped by the user: as if the choice was cancelled
    name = ".";
    return;
  }
  mouseShow();
  const std::int16_t choice = selectFromList(files, count, 14, 4);
  mouseHide();
  const std::string entry = columns(files[static_cast<std::size_t>(choice)], 1, 12);
  // The extension's blanks go too: a file without one comes back as "README.".
  name = withoutTrailingBlanks(entry.substr(0, 8)) + "." + withoutTrailingBlanks(entry.substr(9, 3));
}

}  // namespace torvane::toolkit
