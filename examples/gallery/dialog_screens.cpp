// The gallery's screens for the dialogs and forms: the message box with one, two and three
// buttons, the selection list, the three kinds of button, the example form edited field by
// field, and the error texts shown in a message box.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "gallery.hpp"
#include "torvane/console/console.hpp"
#include "torvane/console/errors.hpp"
#include "torvane/console/files.hpp"
#include "torvane/platform/devices/bios_keys.hpp"
#include "torvane/toolkit/dialogs/buttons.hpp"
#include "torvane/toolkit/dialogs/error_messages.hpp"
#include "torvane/toolkit/dialogs/form_fields.hpp"
#include "torvane/toolkit/dialogs/message_box.hpp"
#include "torvane/toolkit/dialogs/selection_list.hpp"
#include "torvane/toolkit/input/key_codes.hpp"
#include "torvane/toolkit/screen/frames.hpp"
#include "torvane/toolkit/screen/mouse.hpp"

namespace torvane::gallery {

namespace {
using namespace platform::literals;
namespace key = toolkit::key;
using std::int16_t;

// Rows row1..row2 patterned, so that a dialog's shadow and the screen it puts back can be
// seen.
void paintPattern(int row1, int row2) { gallery::paintPattern(row1, row2, "Dialog ", 8, 1); }

// ---- The example files ------------------------------------------------------------------

// Number of the probe the gallery opens its example files with; the toolkit's own numbers
// (252, 253) stay free.
constexpr int kProbeFile = 200;

bool fileHere(const std::string& name) {
  bool missing = false;
  console::ErrorScope probe([] { return console::Resolution::Leave; });
  missing = probe.run([&] {
    console::openFile(name, console::FileMode::Input, kProbeFile);
    console::closeFile(kProbeFile);
  });
  return !missing;
}

bool changeDirectoryTo(const std::string& path) {
  console::ErrorScope scope([] { return console::Resolution::Leave; });
  return !scope.run([&] { console::changeDirectory(path); });
}

// While it lives, the current directory is one that holds EINFELD.DAT and einknopf.dat:
// the current one when it has them, else the build tree's examples/forms. Goes back to
// the drive and directories it started with.
class ExampleFiles {
 public:
  ExampleFiles() : previous_(console::currentDirectory()) {
    found_ = fileHere(toolkit::kFieldFileName) && fileHere(toolkit::kButtonFileName);
#ifdef TORVANE_EXAMPLE_FORMS_DIR
    if (!found_) {
      // The build tree is a host path, which lies on C: whatever drive is current (the
      // export's is D:): C: must be the current drive for the files to be found there.
      console::changeDrive("C");
      previousOnC_ = console::currentDirectory();
      moved_ = true;
      if (changeDirectoryTo(TORVANE_EXAMPLE_FORMS_DIR)) {
        found_ = fileHere(toolkit::kFieldFileName) && fileHere(toolkit::kButtonFileName);
      }
    }
#endif
  }
  ~ExampleFiles() {
    if (!moved_) return;
    changeDirectoryTo(previousOnC_);
    console::changeDrive(previous_);
  }
  ExampleFiles(const ExampleFiles&) = delete;
  ExampleFiles& operator=(const ExampleFiles&) = delete;

  // Tells the user when the files are not there; true when they are.
  bool found() const {
    if (found_) return true;
    int16_t choice = 0;
    toolkit::messageBox(8, 8,
                        "Die Beispieldateien EINFELD.DAT und einknopf.dat fehlen.||"
                        "torvane-records build example_form.txt EINFELD.DAT|"
                        "torvane-records build example_buttons.txt einknopf.dat",
                        "OK", "", "", choice);
    return false;
  }

 private:
  std::string previous_;
  std::string previousOnC_;
  bool found_ = false;
  bool moved_ = false;
};

// ---- Message box ------------------------------------------------------------------------

void showMessageBoxes() {
  beginScreen("Message box: messageBox with one, two and three buttons",
              "1 2 3: open a box   Esc: back to the menu");
  paintPattern(2, 24);
  put(3, 3, padded(" 1  one button    2  two buttons    3  three buttons", 76), 15, 0);
  put(4, 3, padded(" Answer with the first letter, Tab and Enter, Enter or a click.", 76), 15, 0);
  struct Box {
    int16_t row, col;
    std::string text, label1, label2, label3;
  };
  const Box boxes[] = {
      {6, 10, "Die Datei wurde gespeichert.", "OK", "", ""},
      {7, 14, "Sollen die Änderungen|gespeichert werden?"_cp437, "Ja", "Nein", ""},
      {8, 18, "Die Diskette ist schreibgeschützt.||Schutz entfernen und wiederholen?"_cp437,
       "Wiederholen", "Ignorieren", "Abbruch"},
  };
  for (;;) {
    const int16_t code = waitEvent();
    if (code == key::kEscape || code == key::kEnter) return;
    if (code < '1' || code > '3') continue;
    const Box& b = boxes[code - '1'];
    int16_t choice = 0;
    toolkit::messageBox(b.row, b.col, b.text, b.label1, b.label2, b.label3, choice);
    const std::string* labels[] = {&b.label1, &b.label2, &b.label3};
    put(22, 3,
        padded(format(" messageBox(%d, %d, ...) chose button %d: ", b.row, b.col, choice) +
                   *labels[choice - 1],
               76),
        14, 0);
  }
}

// ---- Selection list ---------------------------------------------------------------------

void showSelectionList() {
  beginScreen("Selection list: selectFromList over 30 entries",
              "List: click, OK or Enter; A cancels   Then: Enter again, Esc back");
  paintPattern(2, 24);
  std::vector<std::string> items(1);  // entries 1..30; items[0] is not shown
  for (int i = 1; i <= 30; ++i) items.push_back(format("KAPITEL%02d.TXT", i));
  put(22, 3, padded(" Click an entry, then OK; arrows, track, Page Up/Down scroll; A cancels.", 76),
      15, 0);
  for (;;) {
    const int16_t index = toolkit::selectFromList(items, 30, 20, 4);
    put(23, 3,
        padded(index == 0 ? std::string(" selectFromList returned 0: nothing chosen")
                          : format(" selectFromList returned %d: ", index) +
                                items[static_cast<std::size_t>(index)],
               76),
        14, 0);
    for (;;) {
      const int16_t code = waitEvent();
      if (code == key::kEscape) return;
      if (code == key::kEnter) break;
    }
  }
}

// ---- Buttons ----------------------------------------------------------------------------

void showButtons() {
  beginScreen("Buttons: push buttons, check boxes and option buttons",
              "T N: check boxes  F S / P M: options  E erase  D draw  Esc back");
  ExampleFiles files;
  int16_t width = 70, height = 20, style = 1;
  toolkit::drawWindowFrame(0, 7, 3, 5, width, height, style);
  auto label = [](int row, const std::string& text) { put(row, 8, text, 1, 7); };
  label(4, "From arguments: drawButton and drawButtonState");
  toolkit::drawButton("Abbruch", 6, 8, toolkit::button_kind::kPush);
  toolkit::drawButtonState("OK", 6, 22, toolkit::button_kind::kPush, 1);
  put(6, 32, "plain, and with state 1 (the default)", 0, 7);
  int16_t tone = 0, colour = 1;
  const bool stored = files.found();
  int16_t news = 1, post = 1;
  bool erased = false;
  for (;;) {
    toolkit::drawButtonState("Ton", 8, 8, toolkit::button_kind::kCheck, tone);
    toolkit::drawButtonState("Farbe", 10, 8, toolkit::button_kind::kOption, colour == 1);
    toolkit::drawButtonState("Schwarzweiß"_cp437, 11, 8, toolkit::button_kind::kOption,
                             colour == 2);
    put(8, 32, format("check box, state %d", tone) + "   ", 0, 7);
    put(10, 32, format("option buttons, choice %d", colour), 0, 7);
    if (stored) {
      label(13, "From einknopf.dat: drawStoredButton, ...State, eraseStoredButton");
      if (erased) {
        for (int16_t n = 3; n <= 5; ++n) toolkit::eraseStoredButton(n);
      } else {
        toolkit::drawStoredButtonState(3, news);
        toolkit::drawStoredButtonState(4, post == 1);
        toolkit::drawStoredButtonState(5, post == 2);
      }
    }
    int16_t column = 0, row = 0;
    const int16_t code = waitEvent(column, row);
    const bool click = code == 0;
    if (code == key::kEscape || code == key::kEnter) return;
    if (code == 't' || code == 'T' || (click && row == 8 && column >= 8 && column <= 14)) {
      tone = tone == 1 ? 0 : 1;
    } else if (code == 'f' || code == 'F' || (click && row == 10 && column >= 8)) {
      colour = 1;
    } else if (code == 's' || code == 'S' || (click && row == 11 && column >= 8)) {
      colour = 2;
    } else if (stored && !erased) {
      // The stored buttons stand at rows 14..16 from column 10, 18 cells each.
      const bool onStored = click && column >= 10 && column <= 27;
      if (code == 'n' || code == 'N' || (onStored && row == 14)) news = news == 1 ? 0 : 1;
      if (code == 'p' || code == 'P' || (onStored && row == 15)) post = 1;
      if (code == 'm' || code == 'M' || (onStored && row == 16)) post = 2;
      if (code == 'e' || code == 'E') erased = true;
    } else if (stored && (code == 'd' || code == 'D')) {
      erased = false;
    }
  }
}

// ---- Form -------------------------------------------------------------------------------

// The field under a click, from fieldTable (label row and column, input length), or 0. A
// field's input area lies on its label's row or the one below, right of its label or
// under it; the label is at most 20 characters.
int16_t fieldAt(int column, int row) {
  const toolkit::FieldTable& t = toolkit::fieldTable();
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 1; i <= t.lastRow(); ++i) {
      const int r = t.at(i, toolkit::FieldTable::kRow) + pass;
      const int c = t.at(i, toolkit::FieldTable::kColumn);
      const int length = t.at(i, toolkit::FieldTable::kLength);
      if (row == r && column >= c && column < c + length + 22) return static_cast<int16_t>(i);
    }
  }
  return 0;
}

void showForm() {
  beginScreen("Form: showForm and editFormField over EINFELD.DAT",
              "Tab Enter \x19 next  Shift+Tab \x18 back  F2 blank  click a field  Esc back");
  ExampleFiles files;
  if (!files.found()) return;
  toolkit::showForm();
  toolkit::drawStoredButton(1);  // "Speichern", below the separator
  toolkit::drawStoredButton(2);  // "Abbrechen"
  toolkit::loadFieldTable();
  const int16_t count = static_cast<int16_t>(toolkit::fieldTable().lastRow());
  std::vector<std::string> values(static_cast<std::size_t>(count) + 1);
  int16_t current = 1;
  for (;;) {
    std::string& value = values[static_cast<std::size_t>(current)];
    int16_t code = 0, buttons = 0, column = 0, row = 0;
    toolkit::editFormField(current, value, code, buttons, column, row);
    value = withoutTrailingBlanks(value);
    toolkit::showFieldText(current, value);
    if (code == key::kEscape) return;
    if (buttons != 0) {
      if (row == 17 && column >= 32 && column <= 49) return;  // "Abbrechen"
      if (row == 17 && column >= 4 && column <= 21) {         // "Speichern"
        // The lines padded alike, so that the centred box shows them aligned.
        std::vector<std::string> lines;
        std::size_t longest = 0;
        for (int16_t i = 1; i <= count; ++i) {
          lines.push_back(format("Feld %d: ", i) + values[static_cast<std::size_t>(i)]);
          longest = std::max(longest, lines.back().size());
        }
        std::string text = padded("Gespeichert:", longest) + "|";
        for (const auto& line : lines) text += "|" + padded(line, longest);
        int16_t choice = 0;
        toolkit::messageBox(4, 12, text, "OK", "", "", choice);
        continue;
      }
      if (const int16_t hit = fieldAt(column, row); hit != 0) current = hit;
      continue;
    }
    if (code == key::kF1 + 1) {  // F2
      value.clear();
      toolkit::blankFormField(current);
      continue;
    }
    if (code == key::kShiftTab || code == key::kUp) {
      current = current == 1 ? count : static_cast<int16_t>(current - 1);
    } else {
      current = current == count ? int16_t{1} : static_cast<int16_t>(current + 1);
    }
  }
}

// ---- Error texts ------------------------------------------------------------------------

void showErrorTexts() {
  // The message box takes no Escape: its buttons' letters, Tab, Enter and clicks only.
  beginScreen("Error texts: errorMessageText shown in a message box",
              "W or Enter: Weiter, the next number   A: Abbruch, back to the menu");
  paintPattern(2, 24);
  const int16_t numbers[] = {53, 61, 70, 71, 76, 15, 99};
  for (const int16_t n : numbers) {
    std::string message;
    int16_t marker = -1;
    toolkit::errorMessageText(n, message, marker);
    put(3, 3,
        padded(format(" errorMessageText(%d): marker %d%s", n, marker,
                      marker == -1 ? " (kept: not in the table)" : ""),
               76),
        15, 0);
    int16_t choice = 0;
    toolkit::messageBox(6, 8, message, "Weiter", "", "Abbruch", choice);
    if (choice == 3) return;
  }
}

}  // namespace

std::vector<GalleryScreen> dialogScreens() {
  return {
      {"Message box", showMessageBoxes, {platform::charKey('3')}},
      {"Selection list", showSelectionList},
      {"Buttons", showButtons},
      {"Form from EINFELD.DAT", showForm},
      {"Error texts", showErrorTexts},
  };
}

}  // namespace torvane::gallery
