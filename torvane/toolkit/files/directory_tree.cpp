#include "torvane/toolkit/files/directory_tree.hpp"

#include <array>
#include <optional>

#include "torvane/console/console.hpp"
#include "torvane/console/errors.hpp"
#include "torvane/console/files.hpp"
#include "torvane/console/shell/shell.hpp"
#include "torvane/platform/dos/drives.hpp"
#include "torvane/platform/devices/machine.hpp"
#include "torvane/platform/text/cp437.hpp"
#include "torvane/toolkit/screen/frames.hpp"
#include "torvane/toolkit/screen/mouse.hpp"
#include "torvane/toolkit/screen/rectangles.hpp"

namespace torvane::toolkit {

namespace {

using namespace platform::literals;
using console::RunError;

constexpr int kFile = kTreeFileNumber;
constexpr int kMaxDepth = 6;
constexpr int kNewFormMajor = 4;
constexpr int kErrorCodeOffset = 899;

bool startsWith(const std::string& s, const std::string& prefix) {
  return s.compare(0, prefix.size(), prefix) == 0;
}

// "A" gives "A:"; a longer text its first two characters with the second made ":".
std::string driveText(const std::string& drive) {
  if (drive.size() == 1) return drive + ":";
  if (drive.size() > 2) return std::string(1, drive[0]) + ":";
  return drive;
}

// The rows of column `column` filled in order, at most kTreeRows of them; the first row
// that finds no room shows the banner once.
class RowWriter {
 public:
  RowWriter(StringTable& table, int column) : table_(table), column_(column) {}
  void put(const std::string& text) {
    if (next_ > kTreeRows) {
      if (!warned_) showBanner(15, "Mehr als 250 Verzeichnisse schaff' ich nicht!");
      warned_ = true;
      return;
    }
    table_.at(next_++, column_) = text;
  }
  int filled() const { return next_ - 1; }

 private:
  StringTable& table_;
  int column_;
  int next_ = 1;
  bool warned_ = false;
};

// The depth of a line of the drawing: the first k (1..6) with "───" at characters
// 4k - 2 .. 4k; 0 for any other line.
int depthOf(const std::string& line) {
  static const std::string kRule = "───"_cp437;
  for (int k = 1; k <= kMaxDepth; ++k) {
    const auto at = static_cast<std::size_t>(4 * k - 3);
    if (line.size() >= at + 3 && line.compare(at, 3, kRule) == 0) return k;
  }
  return 0;
}

// First pass of a listing with line drawings: paths into column 1. False when the drive
// has no directories (the second pass is not needed then).
bool readPaths(RowWriter& paths) {
  std::array<std::string, kMaxDepth + 1> remembered;
  while (!console::endOfFile(kFile)) {
    std::string line = console::readLine(kFile);
    if (line.empty() || startsWith(line, "Auflistung") ||
        startsWith(line, "Datenträgernummer"_cp437)) {
      continue;
    }
    if (line.size() >= 2 && line[1] == ':') {
      line.resize(2);
    } else if (startsWith(line, "Es existieren keine")) {
      return false;
    } else if (const int k = depthOf(line); k > 0) {
      const std::string name = line.substr(static_cast<std::size_t>(4 * k));
      remembered[static_cast<std::size_t>(k)] = remembered[static_cast<std::size_t>(k - 1)] + "\\" + name;
      line = remembered[static_cast<std::size_t>(k)];
    }
    if (line == "ENDE") return true;
    paths.put(line);
  }
  return true;
}

// A listing of "Suchweg:" blocks: each path into columns 1 and 2.
void readSearchPaths(RowWriter& paths, RowWriter& lines) {
  while (!console::endOfFile(kFile)) {
    const std::string line = console::readLine(kFile);
    if (!startsWith(line, "Suchweg:")) continue;
    const std::string path = line.size() > 9 ? line.substr(9) : std::string();
    paths.put(path);
    lines.put(path);
  }
}

// Second pass: the lines of the drawing into column 2.
void readDrawing(RowWriter& lines, const std::string& listing) {
  console::openWorkFile(listing, console::FileMode::Input, kFile);
  (void)console::readItem(kFile);
  while (!console::endOfFile(kFile)) {
    std::string line = console::readLine(kFile);
    if (startsWith(line, "Auflistung") || startsWith(line, "Datenträge"_cp437)) continue;
    if (line.size() >= 2 && line[1] == ':') line.resize(2);
    if (line == "ENDE") return;
    lines.put(line);
  }
}

// The major DOS version from the "ver" command's output, 0 when it shows none; nullopt
// when the user stopped the command.
std::optional<int> majorVersion() {
  const std::string versionFile = console::createWorkFile("\\", "version", "lst");
  console::runShell("ver > " + versionFile.substr(1));
  if (console::lastShellStopped()) {
    console::removeWorkFile(versionFile);
    return std::nullopt;
  }
  console::openWorkFile(versionFile, console::FileMode::Input, kFile);
  (void)console::readItem(kFile);
  const std::string kept = console::readItem(kFile);
  console::closeFile(kFile);
  console::removeWorkFile(versionFile);
  if (kept.size() < 16 || kept[15] < '0' || kept[15] > '9') return 0;
  return kept[15] - '0';
}

bool isDriveText(const std::string& d) {
  return d.size() == 2 && d[1] == ':' && ((d[0] >= 'A' && d[0] <= 'Z') || (d[0] >= 'a' && d[0] <= 'z'));
}

// What a listing left to clean up, and how it ended.
struct Run {
  RunError stopped = RunError::None;  // the drive's error that stopped it
  bool interrupted = false;           // the user stopped a command with Ctrl+C
  bool onListedDrive = false;         // the listed drive's root is current
  std::string listing;                // the work file that holds the tree, once made
};

// The drive's errors that stop the listing; its count then says which.
bool stopsTheListing(RunError e) {
  switch (e) {
    case RunError::DiskNotReady:
    case RunError::PermissionDenied:
    case RunError::DeviceIo:
    case RunError::DeviceUnavailable:
    case RunError::DiskFull:
    case RunError::PathFileAccess:
    case RunError::PathNotFound:
    case RunError::FileNotFound:  // a work file taken away meanwhile
      return true;
    default:
      return false;
  }
}

// The tree of drive `d` into the work file "liste.lst" in its root, ended by "ENDE".
// False when the user stopped the tree command.
bool writeListing(const std::string& d, Run& run) {
  // A drive that is not ready, write-protected or not writable stops here.
  console::removeWorkFile(console::createWorkFile(d + "\\", "test", ""));
  console::runShell(d);
  console::runShell("cd \\");
  run.onListedDrive = true;
  run.listing = console::createWorkFile("\\", "liste", "lst");
  console::runShell("tree > " + run.listing.substr(1));
  if (console::lastShellStopped()) return false;
  console::openWorkFile(run.listing, console::FileMode::Append, kFile);
  console::writeLine(kFile, "ENDE");
  console::closeFile(kFile);
  return true;
}

// The listing's two passes into the table, in the form of DOS version `major`; the rows
// filled.
int readListing(StringTable& table, int major, const std::string& listing) {
  console::openWorkFile(listing, console::FileMode::Input, kFile);
  RowWriter paths(table, 1), lines(table, 2);
  if (major >= kNewFormMajor) {
    const bool withDrawing = readPaths(paths);
    console::closeFile(kFile);
    if (withDrawing) readDrawing(lines, listing);
  } else {
    readSearchPaths(paths, lines);
  }
  return paths.filled();
}

// Everything the listing did, undone: the work file, the colour, the drive and directory.
void cleanUp(const Run& run, const platform::Drives::Position& where) {
  console::closeFile(kFile);
  console::setColor(7, 0);
  // Only the listing made on the listed drive: a stop before the change of drive leaves
  // the root of the drive that was current alone.
  if (run.onListedDrive && !run.listing.empty()) console::removeWorkFile(run.listing);
  platform::drives().restore(where);
}

}  // namespace

void listDirectoryTree(StringTable& table, const std::string& drive, std::int16_t& count) {
  mouseHide();
  std::string screen;
  saveRectangle(1, 1, 25, 80, screen);
  // The drive and directory to come back to, exactly: the DOS text of a directory with a
  // long name (currentDirectory) may name another one by the end, should the aliases
  // beside it have moved meanwhile.
  const platform::Drives::Position where = platform::drives().position();
  showBanner(14, " Lese Verzeichnisstruktur... ");
  const std::string d = driveText(drive);
  table.recreate(kTreeRows, 6);
  count = 0;

  Run run;
  if (!isDriveText(d)) run.stopped = RunError::DeviceUnavailable;
  if (!failed(run.stopped)) {
    console::ErrorScope scope([&] {
      if (!stopsTheListing(console::errorNumber())) return console::passOn();
      run.stopped = console::errorNumber();
      return console::Resolution::Leave;
    });
    scope.run([&] {
      if ((run.interrupted = !writeListing(d, run))) return;
      const auto major = majorVersion();
      if ((run.interrupted = !major)) return;
      count = static_cast<std::int16_t>(readListing(table, *major, run.listing));
    });
  }
  // A drive that is not there has changed nothing but the screen.
  if (run.stopped == RunError::DeviceUnavailable) {
    console::closeFile(kFile);
  } else {
    cleanUp(run, where);
  }
  restoreRectangle(1, 1, screen);
  mouseShow();
  console::setCursorVisible(false);
  if (failed(run.stopped)) count = static_cast<std::int16_t>(number(run.stopped) + kErrorCodeOffset);
  if (run.interrupted) count = kTreeStopped;
}

}  // namespace torvane::toolkit
