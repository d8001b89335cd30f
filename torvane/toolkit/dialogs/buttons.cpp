#include "torvane/toolkit/dialogs/buttons.hpp"

#include "torvane/console/console.hpp"
#include "torvane/toolkit/dialogs/dialog_text_internal.hpp"
#include "torvane/toolkit/dialogs/record_file_internal.hpp"
#include "torvane/toolkit/dialogs/records.hpp"
#include "torvane/toolkit/screen/pointer_hidden.hpp"

namespace torvane::toolkit {

namespace {
using dialog_text::writeLineAt;

constexpr int kBlack = 0, kGrey = 7, kBrightWhite = 15;

bool knownKind(std::int16_t kind) {
  return kind >= button_kind::kPush && kind <= button_kind::kOption;
}

// Writes the look of a known kind at (row, col): plain, or set when `state` is 1.
void writeLook(const std::string& label, int row, int col, std::int16_t kind, std::int16_t state) {
  const bool set = state == 1;
  console::setColor(kBlack, kGrey);
  switch (kind) {
    case button_kind::kPush:
      if (!set) {
        writeLineAt(row, col, "< " + label + " >");
        return;
      }
      console::setColor(kBrightWhite, kGrey);
      console::locate(row, col);
      console::printText("< ");
      console::setColor(kBlack, kGrey);
      console::printText(label);
      console::setColor(kBrightWhite, kGrey);
      console::printText(" >", row < console::screenLines());
      console::setColor(kBlack, kGrey);
      return;
    case button_kind::kCheck:
      writeLineAt(row, col, (set ? "[X] " : "[ ] ") + label);
      return;
    default:
      writeLineAt(row, col, (set ? std::string("(\x04) ") : std::string("( ) ")) + label);
      return;
  }
}

// Draws with the pointer hidden. Without a state, an unknown kind still hides the text
// cursor; with one, it leaves the cursor alone.
void draw(const std::string& label, int row, int col, std::int16_t kind, std::int16_t state,
          bool withState) {
  PointerHidden drawing;
  console::setColor(kBlack, kGrey);
  if (knownKind(kind)) {
    writeLook(label, row, col, kind, state);
    console::setCursorVisible(false);
  } else if (!withState) {
    console::setCursorVisible(false);
  }
}

// Record n of the button file; the file is closed again before the caller draws.
ButtonRecord readButton(std::int16_t n) {
  RecordFile file(kButtonFileName, kButtonFileNumber, static_cast<int>(ButtonRecord::kBytes));
  const std::string bytes = file.read(n);
  file.close();
  return decodeButtonRecord(bytes);
}

}  // namespace

void drawButton(const std::string& label, std::int16_t row, std::int16_t col, std::int16_t kind) {
  draw(label, row, col, kind, 0, false);
}

void drawButtonState(const std::string& label, std::int16_t row, std::int16_t col,
                     std::int16_t kind, std::int16_t state) {
  draw(label, row, col, kind, state, true);
}

void drawStoredButton(std::int16_t n) {
  const ButtonRecord b = readButton(n);
  draw(b.label, b.row, b.column, b.kind, 0, false);
}

void drawStoredButtonState(std::int16_t n, std::int16_t state) {
  const ButtonRecord b = readButton(n);
  draw(b.label, b.row, b.column, b.kind, state, true);
}

void eraseStoredButton(std::int16_t n) {
  const ButtonRecord b = readButton(n);
  PointerHidden drawing(/*hideCursor=*/true);
  console::setColor(kBlack, kGrey);
  writeLineAt(b.row, b.column, std::string(ButtonRecord::kLabelBytes + 4, ' '));
}

}  // namespace torvane::toolkit
