// The gallery's screens for the file utilities: the tree of a drive in a selection list,
// a file picked from a directory, the directory scan's table, and the number conversion
// of a typed value.
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "gallery.hpp"
#include "torvane/console/console.hpp"
#include "torvane/console/files.hpp"
#include "torvane/platform/devices/bios_keys.hpp"
#include "torvane/platform/devices/machine.hpp"
#include "torvane/toolkit/dialogs/error_messages.hpp"
#include "torvane/toolkit/dialogs/selection_list.hpp"
#include "torvane/toolkit/files/directory_files.hpp"
#include "torvane/toolkit/files/directory_scan.hpp"
#include "torvane/toolkit/files/directory_tree.hpp"
#include "torvane/toolkit/files/number_conversion.hpp"
#include "torvane/toolkit/input/field_editor.hpp"
#include "torvane/toolkit/input/key_codes.hpp"
#include "torvane/toolkit/screen/mouse.hpp"

namespace torvane::gallery {

namespace {
using namespace platform::literals;
namespace key = toolkit::key;
using std::int16_t;

// Asks for a text in a field of `width` at row 4 after `label`; false on Escape.
bool ask(const std::string& label, int16_t width, const std::string& type, std::string& text) {
  put(4, 3, label, 15, 1);
  int16_t endKey = 0, column = 0, row = 0, buttons = 0;
  toolkit::editField(4, static_cast<int16_t>(3 + label.size()), width, text, endKey, type, 5, 14, 1,
                     column, row, buttons);
  text = withoutTrailingBlanks(text);
  return endKey != key::kEscape;
}

// ---- Directory tree ---------------------------------------------------------------------

// Which drives there are to list depends on where the gallery runs.
#ifdef __EMSCRIPTEN__
constexpr const char* kTreeHelp = "Enter: list   Esc: back   (D: is the demo drive, A: the floppy)";
#else
constexpr const char* kTreeHelp =
    "Enter: list   Esc: back   (C: is the whole host; TORVANE_DRIVE_D=dir mounts D:)";
#endif

void showDirectoryTree() {
  beginScreen("Directory tree: listDirectoryTree shown in a selection list", kTreeHelp);
  std::string drive(1, console::currentDirectory()[0]);
  while (ask(" Laufwerk: ", 2, "A", drive)) {
    toolkit::StringTable table;
    int16_t count = 0;
    toolkit::listDirectoryTree(table, drive, count);
    if (count > toolkit::kTreeRows) {
      std::string message;
      int16_t marker = 0;
      toolkit::errorMessageText(static_cast<int16_t>(count - 899), message, marker);
      tell(format("listDirectoryTree returned %d|", count) + message);
      continue;
    }
    std::vector<std::string> lines(1);
    for (int r = 1; r <= count; ++r) lines.push_back(table.at(r, 2));
    toolkit::mouseShow();
    const int16_t chosen = toolkit::selectFromList(lines, count, 40, 5);
    toolkit::mouseHide();
    if (chosen > 0) tell(format("Zeile %d:|", chosen) + table.at(chosen, 1));
  }
}

// ---- Pick a file ------------------------------------------------------------------------

void showPickFile() {
  beginScreen("Pick a file: pickFile over the dir command",
              "Enter: list the directory   Esc: back");
  std::string path = console::currentDirectory();
  if (path.back() != '\\') path += '\\';
  while (ask(" Verzeichnis: ", 60, " ", path)) {
    std::vector<std::string> files;
    int16_t count = 0;
    std::string name = path;
    toolkit::pickFile(name, files, count, "");
    tell(format("%d Dateien gelistet.|pickFile: \"", count) + name + "\"");
  }
}

// ---- Directory scan ---------------------------------------------------------------------

// Whether the find functions find anything for `pattern`: the scan ends the program when
// they do not, which a gallery screen should not.
bool anythingMatches(const std::string& pattern) {
  platform::Machine& m = platform::pc();
  const std::string buffer = pattern.substr(0, 63) + '\0';
  m.memory.write(0x8000, 0x0300, buffer.data(), buffer.size());
  platform::Registers r;
  r.ax = 0x4E00;
  r.cx = 0x00FF;
  r.ds = 0x8000;
  r.dx = 0x0300;
  m.interrupt(0x21, r);
  return !r.carry();
}

constexpr int kScanShown = 17;  // the table's rows on the screen

void showDirectoryScan() {
  beginScreen("Directory scan: scanDirectory with mask 37h (all but the volume label)",
              "Enter: scan   Esc: back");
  std::string pattern = "*.*";
  toolkit::StringTable table(toolkit::kScanRows, 6);
  while (ask(" Muster: ", 40, " ", pattern)) {
    for (int r = 6; r <= 24; ++r) put(r, 1, std::string(80, ' '), 7, 0);
    if (!anythingMatches(pattern)) {
      tell("Keine Einträge für dieses Muster."_cp437);
      continue;
    }
    int16_t count = 0;
    toolkit::scanDirectory(pattern, 0x37, table, count);
    // The headings stand over their columns: the number, the name, the size (a number
    // with a blank before it) and the four flags (" 1" or " 0" each).
    const std::string headings =
        "  Nr  " + padded("Name", 13) + padded(" Größe"_cp437, 14) + " A  R  H  S";
    std::string entries = format("%d Einträge"_cp437.c_str(), count);
    if (count > kScanShown) entries += format(", %d gezeigt", kScanShown);
    put(6, 3, padded(headings, 76 - entries.size() - 1) + entries + " ", 0, 7);
    for (int r = 1; r <= count && r <= kScanShown; ++r) {
      put(6 + r, 3,
          padded(format(" %3d  ", r) + padded(table.at(r, 1), 13) + padded(table.at(r, 2), 14) +
                     table.at(r, 3) + " " + table.at(r, 4) + " " + table.at(r, 5) + " " +
                     table.at(r, 6),
                 76),
          15, 0);
    }
  }
}

// ---- Number conversion ------------------------------------------------------------------

// The value of `typed` when it is a whole number of 32 bits (a "-" only in front); the
// reason why not in `whyNot` otherwise. convertNumber takes 32 bits: a larger value would
// come out as its low 32 bits, a number the user never typed.
std::optional<std::int32_t> parse32(const std::string& typed, std::string& whyNot) {
  long long value = 0;
  const char* end = typed.data() + typed.size();
  const auto [at, error] = std::from_chars(typed.data(), end, value);
  if (typed.empty() || at != end ||
      (error != std::errc() && error != std::errc::result_out_of_range)) {
    whyNot = "Keine ganze Zahl: nur Ziffern, ein Minus davor.";
    return std::nullopt;
  }
  if (error == std::errc::result_out_of_range || value < INT32_MIN || value > INT32_MAX) {
    whyNot = "Außerhalb von 32 Bit (-2147483648 bis 2147483647): nicht umgewandelt."_cp437;
    return std::nullopt;
  }
  return static_cast<std::int32_t>(value);
}

void showNumberConversion() {
  beginScreen("Number conversion: convertNumber of a typed value", "Enter: convert   Esc: back");
  std::string typed = "1193046";
  while (ask(" Zahl: ", 12, "-0123456789", typed)) {
    std::string whyNot;
    const auto value = parse32(typed, whyNot);
    if (!value) {
      put(7, 3, padded(" " + whyNot, 76), 14, 0);
      for (int r = 8; r <= 9; ++r) put(r, 3, std::string(76, ' '), 7, 0);
      continue;
    }
    std::string hex, oct, bin;
    toolkit::convertNumber(*value, hex, oct, bin);
    put(7, 3, padded(" hexadezimal: " + hex, 76), 15, 0);
    put(8, 3, padded(" oktal:       " + oct, 76), 15, 0);
    put(9, 3, padded(" binär:       \""_cp437 + bin + "\"", 76), 15, 0);
    put(11, 3, padded(" (32 Bit; negative Werte im Zweierkomplement)", 76), 7, 0);
  }
}

}  // namespace

std::vector<GalleryScreen> fileScreens() {
  return {
      // Exported with their results: Enter takes what the field holds at first.
      {"Directory tree", showDirectoryTree, {platform::keys::kEnter}},
      {"Pick a file", showPickFile, {platform::keys::kEnter}},
      {"Directory scan", showDirectoryScan, {platform::keys::kEnter}},
      {"Number conversion", showNumberConversion, {platform::keys::kEnter}},
  };
}

}  // namespace torvane::gallery
