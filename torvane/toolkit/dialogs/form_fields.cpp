/*
 * Draws forms whose fields are laid out by records in a data file, and edits those fields. The
 * functions that need a record open the file, decode the record by its field number and close the
 * file again; only loadFieldTable keeps positions and colours, in the table shared through
 * fieldTable. showForm belongs first: it checks the positions and draws the frame, while the other
 * functions use a field's stored position as it stands.
 */
#include "torvane/toolkit/dialogs/form_fields.hpp"

#include <algorithm>

#include "torvane/console/console.hpp"
#include "torvane/console/errors.hpp"
#include "torvane/console/files.hpp"
#include "torvane/platform/devices/machine.hpp"
#include "torvane/toolkit/dialogs/dialog_text_internal.hpp"
#include "torvane/toolkit/dialogs/message_box.hpp"
#include "torvane/toolkit/dialogs/record_file_internal.hpp"
#include "torvane/toolkit/dialogs/records.hpp"
#include "torvane/toolkit/input/field_editor.hpp"
#include "torvane/toolkit/screen/frames.hpp"
#include "torvane/toolkit/screen/pointer_hidden.hpp"

namespace torvane::toolkit {

namespace {
using namespace platform::literals;
using dialog_text::repeated;
using dialog_text::writeLineAt;

constexpr int kBlack = 0, kGrey = 7;
// The limits leave room for the frame: a label at row 3, column 3 puts the frame's corner at row
// 2, column 1, and a lowest label on row 21 puts the separator on row 24.
constexpr int kFirstRow = 3, kLastRow = 21, kFirstColumn = 3, kLastColumn = 76;

// If the open failed and an error handler resumed, records gives 0 and a read gives NUL bytes.
// field passes n on without comparing it with the number of records.
class FormFile : public RecordFile {
 public:
  FormFile()
      : RecordFile(kFieldFileName, kFieldFileNumber, static_cast<int>(FieldRecord::kBytes)) {}
  FieldRecord field(std::int64_t n) { return decodeFieldRecord(read(n)); }
};

std::string trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

bool labelAbove(const FieldRecord& f) { return f.labelPosition == 'o'; }

struct Cell {
  int row, column;
};

// Where the input area of a field starts.
Cell inputStart(const FieldRecord& f) {
  if (labelAbove(f)) return {f.row + 1, f.column};
  // With the label "Name" at column 10 the input starts at column 16: four letters plus the two
  // characters of ": ". The size must be that of the trimmed label, as drawField writes it.
  return {f.row, f.column + static_cast<int>(trimmed(f.label).size()) + 2};
}

// The file holds no record: tells the user, then ends the program once it is confirmed.
[[noreturn]] void stopForMissingFile() {
  const std::string text =
      "SCHWERER FEHLER!!!||Die Datei 'EINFELD.DAT' ist nicht vorhanden oder leer."_cp437 +
      "|Bitte kopieren Sie diese Datei von den Installations-"_cp437 +
      "|Disketten in das Arbeitsverzeichnis und starten dann das Programm neu."_cp437 +
      "||Das Programm wird gestoppt, nachdem RETURN gedrückt wurde."_cp437;
  console::setColor(kGrey, kBlack);
  console::clearScreen();
  std::int16_t choice = 0;
  // The box fits: seven lines from row 10 need 10 + 7 + 4 = 21, at most 24, and the longest line
  // needs 2 + 70 + 4 = 76, at most 77.
  messageBox(10, 2, text, "OK", "", "", choice);
  console::closeAll();
  // The screen that showed the message is gone once the terminal is given back.
  console::endProgram(
      1,
      "SCHWERER FEHLER!!! Die Datei 'EINFELD.DAT' ist nicht vorhanden oder leer. Bitte "
      "kopieren Sie diese Datei von den Installations-Disketten in das Arbeitsverzeichnis "
      "und starten dann das Programm neu.");
}

// Ends the program at once with the banner on show. The pointer is hidden over it and is
// never shown again: this hide has no show.
[[noreturn]] void stopForBadPosition() {
  mouseHide();
  console::setColor(14, 4);
  console::clearScreen();
  showBanner(15, " Falsche Zeile/Spalte!!! ");
  console::endProgram(1, "Falsche Zeile/Spalte!!! (EINFELD.DAT)");
}

// Writes field f's label and blanks its input area in its colours, which stay set.
void drawField(const FieldRecord& f) {
  const std::string label = trimmed(f.label);
  const Cell input = inputStart(f);
  console::setColor(kBlack, kGrey);
  writeLineAt(f.row, f.column, labelAbove(f) ? label : label + ": ");
  // Set after the label is written, so that the field's own colours are the ones left for the
  // caller.
  console::setColor(f.foreground, f.background);
  writeLineAt(input.row, input.column, repeated(f.length, ' '));
}

}  // namespace

void showForm() {
  PointerHidden form;
  FormFile file;
  const std::int64_t n = file.records();
  if (n == 0) {
    form.keepHidden();  // the program ends with the message; nothing comes back
    stopForMissingFile();
  }

  // Nothing is drawn until the last record has been read, since the frame depends on the outermost
  // fields.
  std::vector<FieldRecord> fields;
  int top = 0, bottom = 0, left = 0, right = 0, extra = 0;
  for (std::int64_t i = 1; i <= n; ++i) {
    const FieldRecord f = file.field(i);
    if (f.row < kFirstRow || f.row > kLastRow || f.column < kFirstColumn ||
        f.column > kLastColumn) {
      form.keepHidden();
      stopForBadPosition();
    }
    if (i == 1) {
      top = bottom = f.row;
      left = f.column;
      right = f.column + f.length;
    } else {
      top = std::min(top, static_cast<int>(f.row));
      // Only a field lower than those before it can set extra, so the order in the file counts.
      // Rows 5, 8 and 10, with just the label on row 8 above its input, give bottom 10 and extra
      // 2: once set, it stays.
      if (f.row > bottom) {
        bottom = f.row;
        if (labelAbove(f) && extra == 0) extra = 2;
      }
      left = std::min(left, static_cast<int>(f.column));
      right = std::max(right, f.column + f.length);
    }
    fields.push_back(f);
  }
  file.close();

  std::int16_t width = static_cast<std::int16_t>(right);
  std::int16_t height = static_cast<std::int16_t>(bottom - top + extra + 6);
  std::int16_t style = 1;
  drawWindowFrame(kBlack, kGrey, static_cast<std::int16_t>(top - 1),
                  static_cast<std::int16_t>(left - 2), width, height, style);
  // The separator runs across the frame as drawn, three rows below the lowest field's row:
  // on the frame's bottom line, or two rows above it when a label above the input area
  // made the frame taller.
  {
    PointerHidden drawing;
    console::setColor(kBlack, kGrey);
    const std::string s = "├─┤"_cp437;
    // In code page 437 a frame character is one byte, so s[0], s[1] and s[2] are whole characters;
    // two ends and width - 2 dashes make width columns.
    writeLineAt(bottom + 3, left - 2, s[0] + repeated(width - 2, s[1]) + s[2]);
  }
  for (const FieldRecord& f : fields) {
    PointerHidden drawing;
    drawField(f);
  }
  console::setColor(kBlack, kGrey);
}

void drawFormField(std::int16_t n) {
  FormFile file;
  if (file.records() == 0) stopForMissingFile();
  const FieldRecord f = file.field(n);
  PointerHidden drawing;
  drawField(f);
  file.close();
}

void blankFormField(std::int16_t n) {
  FormFile file;
  const FieldRecord f = file.field(n);
  const Cell input = inputStart(f);
  // Black on grey is the form's own ground, so the input area disappears from view while the label
  // stays.
  console::setColor(kBlack, kGrey);
  PointerHidden drawing;
  writeLineAt(input.row, input.column, repeated(f.length, ' '));
  file.close();
}

void showFieldText(std::int16_t n, const std::string& text) {
  FormFile file;
  const FieldRecord f = file.field(n);
  const Cell input = inputStart(f);
  PointerHidden drawing;
  console::setColor(f.foreground, f.background);
  // Blanking first removes what a longer earlier text left within the field's length.
  writeLineAt(input.row, input.column, repeated(f.length, ' '));
  writeLineAt(input.row, input.column, text);
  file.close();
}

void editFormField(std::int16_t n, std::string& text, std::int16_t& key, std::int16_t& mouseButton,
                   std::int16_t& mouseCol, std::int16_t& mouseRow) {
  FormFile file;
  const FieldRecord f = file.field(n);
  const Cell input = inputStart(f);
  // f is a decoded copy, so the file need not stay open while the user types.
  file.close();
  key = 0;
  mouseButton = 0;
  mouseCol = 0;
  mouseRow = 0;
  editField(static_cast<std::int16_t>(input.row), static_cast<std::int16_t>(input.column), f.length,
            text, key, std::string(1, f.type), f.clickDelay, f.foreground, f.background, mouseCol,
            mouseRow, mouseButton);
}

std::int16_t FieldTable::at(int i, int j) const {
  if (i < 0 || i > lastRow() || j < 0 || j >= kColumns) {
    (void)console::raiseError(console::RunError::IndexOutOfRange);
    return 0;
  }
  // Rows lie one after the other: element (2, 3) is at 2 * 6 + 3 = 15.
  return cells_[static_cast<std::size_t>(i * kColumns + j)];
}

std::int16_t& FieldTable::at(int i, int j) {
  if (i < 0 || i > lastRow() || j < 0 || j >= kColumns) {
    (void)console::raiseError(console::RunError::IndexOutOfRange);
    // Cleared on each bad access, so that a value written through an earlier one is not read back.
    spare_ = 0;
    return spare_;
  }
  return cells_[static_cast<std::size_t>(i * kColumns + j)];
}

void FieldTable::recreate(int lastRow) {
  // The count includes row 0: lastRow 3 gives 4 rows, 24 elements, and a negative lastRow still
  // gives row 0. References taken from at do not survive this.
  cells_.assign(static_cast<std::size_t>(std::max(lastRow, 0) + 1) * kColumns, 0);
}

FieldTable& fieldTable() { return platform::pc().modules.get<FieldTable>(); }

void loadFieldTable() {
  FormFile file;
  const std::int64_t n = file.records();
  FieldTable& table = fieldTable();
  // The cap is the largest 16-bit field number. With no records the table gets row 0 alone, so
  // empty turns false and the loop does nothing.
  table.recreate(static_cast<int>(std::min<std::int64_t>(n, 32767)));
  for (int i = 1; i <= table.lastRow(); ++i) {
    const FieldRecord f = file.field(i);
    table.at(i, FieldTable::kRow) = f.row;
    table.at(i, FieldTable::kColumn) = f.column;
    table.at(i, FieldTable::kLength) = f.length;
    table.at(i, FieldTable::kForeground) = f.foreground;
    table.at(i, FieldTable::kBackground) = f.background;
  }
  file.close();
}

}  // namespace torvane::toolkit
