/*
 * Lays out, draws and runs a modal question box. messageBox saves the screen, works out the shape,
 * has drawShadowBox correct the corners and draw the box, writes message and buttons at the
 * corrected position, waits for a choice and restores the screen. The layout functions touch no
 * screen. waitForChoice passes key codes and click columns to messageButtonForKey and
 * messageButtonAt, where 0 means no button. The row arithmetic in shapeMessageBox, drawMessage and
 * messageBox has to agree, or text, separator and buttons no longer fit the border.
 */
#include "torvane/toolkit/dialogs/message_box.hpp"

#include <algorithm>

#include "torvane/console/console.hpp"
#include "torvane/platform/devices/video.hpp"
#include "torvane/toolkit/dialogs/dialog_text_internal.hpp"
#include "torvane/toolkit/dialogs/message_box_layout.hpp"
#include "torvane/toolkit/input/event_reader.hpp"
#include "torvane/toolkit/input/key_codes.hpp"
#include "torvane/toolkit/screen/pointer_hidden.hpp"
#include "torvane/toolkit/screen/rectangles.hpp"

namespace torvane::toolkit {

namespace {
using namespace platform::literals;
using dialog_text::repeated;
using dialog_text::writeLineAt;
using platform::Video;

constexpr std::int16_t kClickDelay_cs = 25;
constexpr int kBlack = 0, kGrey = 7, kBrightWhite = 15;
constexpr int kRightmostBorder = 77;  // the shadow ends at column 79 at the latest

// The lines of a message: the text cut at every "|", empty pieces included.
std::vector<std::string> splitLines(std::string_view text) {
  // One line is there from the start, so an empty text still gives one empty line; "A||B" gives
  // "A", "" and "B".
  std::vector<std::string> lines(1);
  for (char c : text) {
    if (c == '|') {
      lines.emplace_back();
    } else {
      lines.back().push_back(c);
    }
  }
  return lines;
}

// The German letters are not folded: ü (129) and Ü (154) stay different hot letters.
char upperAtoZ(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Keys that can choose a button by its letter: the printable codes 33..122 and the German
// letters ü ä Ä ö Ö Ü.
bool isLetterKey(std::int16_t code) {
  if (code >= 33 && code <= 122) return true;
  switch (code) {
    case 129:
    case 132:
    case 142:
    case 148:
    case 153:
    case 154:
      return true;
    default:
      return false;
  }
}

int length(std::string_view s) { return static_cast<int>(s.size()); }

void drawButtonFace(int row, const MessageButton& b, bool focused) {
  console::setColor(focused ? kBrightWhite : kBlack, kGrey);
  writeLineAt(row, b.column, b.face);
}

// The lines centred in the box whose top border is on `row`, then the separator above the
// button row, in black on grey.
void drawMessage(int row, int col, const MessageBoxShape& shape) {
  console::setColor(kBlack, kGrey);
  const int count = static_cast<int>(shape.lines.size());
  for (int i = 0; i < count; ++i) {
    const std::string& line = shape.lines[static_cast<std::size_t>(i)];
    // A line of 11 in a width of 28 is moved 17 / 2 = 8 columns in; the odd blank falls on the
    // right.
    writeLineAt(row + 1 + i, col + 2 + (shape.textWidth - length(line)) / 2, line);
  }
  const std::string s = "├─┤"_cp437;
  // Two ends and textWidth + 3 dashes span col to col + textWidth + 4, the right border unless
  // shapeMessageBox capped it.
  writeLineAt(row + count + 1, col, s[0] + repeated(shape.textWidth + 3, s[1]) + s[2]);
}

// Draws the shown buttons on `buttonRow`, button 1 focused, and reads events until one is
// chosen; returns its number. The pointer is on show only while an event is awaited.
int waitForChoice(const MessageButtons& buttons, int buttonRow) {
  std::size_t focused = 0;
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    if (buttons[i].shown) drawButtonFace(buttonRow, buttons[i], i == focused);
  }
  for (;;) {
    std::int16_t key = 0, clickColumn = 0, clickRow = 0, held = 0;
    {
      // The block ends before the event is handled, so that buttons are redrawn with the pointer
      // hidden again.
      PointerShown waiting;
      readEvent(key, clickColumn, clickRow, held, kClickDelay_cs);
    }
    if (key == 0) {  // a click: only the button row counts
      if (clickRow != buttonRow) continue;
      if (const int chosen = messageButtonAt(buttons, clickColumn)) return chosen;
    } else if (isLetterKey(key)) {
      if (const int chosen = messageButtonForKey(buttons, key)) return chosen;
    } else if (key == key::kTab) {
      // Button 1 is always shown, so the search ends. With buttons 1 and 3, Tab goes from 1 past 2
      // to 3 and then back to 1; with button 1 alone nothing is redrawn.
      std::size_t next = (focused + 1) % buttons.size();
      while (!buttons[next].shown) next = (next + 1) % buttons.size();
      if (next != focused) {
        drawButtonFace(buttonRow, buttons[focused], false);
        drawButtonFace(buttonRow, buttons[next], true);
        focused = next;
      }
    } else if (key == key::kEnter) {
      return static_cast<int>(focused) + 1;
    }
  }
}

}  // namespace

MessageBoxShape shapeMessageBox(int row, int col, std::string_view text,
                                const MessageLabels& labels) {
  MessageBoxShape shape;
  shape.lines = splitLines(text);
  int longest = 0;
  for (const auto& line : shape.lines) longest = std::max(longest, length(line));
  // 12 is what the "< " and " >" of three faces add, four each. "Ja", "Nein" and no third label
  // give 2 + 4 + 0 + 12 = 18: a longest line of 20 makes the width 20, one of 15 makes it 28.
  const int b = length(labels[0]) + length(labels[1]) + length(labels[2]) + 12;
  shape.textWidth = longest >= b ? longest : b + 10;
  // Two lines in a box on row 5 take rows 6 and 7, the separator 8, the buttons 9 and the bottom
  // border 10.
  shape.bottom = row + static_cast<int>(shape.lines.size()) + 3;
  shape.right = std::min(col + shape.textWidth + 4, kRightmostBorder);
  return shape;
}

MessageButtons layoutMessageButtons(int col, int textWidth, int right,
                                    const MessageLabels& labels) {
  MessageButtons buttons;
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    const std::string_view label = labels[i];
    MessageButton& b = buttons[i];
    b.shown = i == 0 || !label.empty();
    // Kept as an unsigned byte, so that letters above 127 compare equal to their key codes.
    if (!label.empty()) b.hotLetter = static_cast<std::uint8_t>(upperAtoZ(label[0]));
    b.face = "< " + std::string(i == 0 && label.empty() ? "OK" : label) + " >";
  }
  const int len2 = length(labels[1]), len3 = length(labels[2]);
  buttons[0].column = col + 2;
  buttons[0].clickFirst = col + 2;
  // Button 1's area reaches its closing ">", also when it shows "OK" for an empty label.
  buttons[0].clickLast = col + static_cast<int>(buttons[0].face.size()) + 1;
  // With col 10, width 28 and "Nein" the face covers columns 22 to 29 and its click area 22 to 28.
  buttons[1].column = col + (textWidth - len2) / 2;
  buttons[1].clickFirst = buttons[1].column;
  buttons[1].clickLast = buttons[1].column + len2 + 2;
  // With right 42 and a four-letter label the face covers columns 33 to 40, leaving 41 blank.
  buttons[2].column = right - len3 - 5;
  buttons[2].clickFirst = buttons[2].column;
  buttons[2].clickLast = buttons[2].column + len3 + 2;
  return buttons;
}

int messageButtonAt(const MessageButtons& buttons, int column) {
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    const MessageButton& b = buttons[i];
    if (b.shown && column >= b.clickFirst && column <= b.clickLast) return static_cast<int>(i) + 1;
  }
  return 0;
}

int messageButtonForKey(const MessageButtons& buttons, std::int16_t key) {
  if (!isLetterKey(key)) return 0;
  // 'j' (106) becomes 'J' (74). A button without a hot letter holds -1, which no unsigned byte
  // equals.
  const int letter = static_cast<std::uint8_t>(upperAtoZ(static_cast<char>(key)));
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    if (buttons[i].shown && buttons[i].hotLetter == letter) return static_cast<int>(i) + 1;
  }
  return 0;
}

void drawShadowBox(std::int16_t& top, std::int16_t& left, std::int16_t& bottom, std::int16_t& right,
                   std::int16_t fg, std::int16_t bg) {
  // The corrections build on one another: top 5 with bottom 3 first gives top 1, then top 2 and
  // bottom 4. The caller's variables are changed even if the box is then not drawn.
  if (bottom < top) top = static_cast<std::int16_t>(bottom - 2);
  if (top < 2) {
    top = 2;
    bottom = static_cast<std::int16_t>(bottom + 1);
  }
  if (right < left) left = static_cast<std::int16_t>(right - 20);
  if (left < 1) {
    left = 1;
    right = 21;
  }
  const int lines = console::screenLines();
  if (bottom < top || bottom > lines || right <= left || right > Video::kColumns) return;

  const int w = right - left + 1;
  PointerHidden drawing(/*hideCursor=*/true);
  console::setColor(fg, bg);
  const std::string s = "┌─┐│└┘"_cp437;
  writeLineAt(top, left, s[0] + repeated(w - 2, s[1]) + s[2]);

  // The two cells right of row r keep their characters and turn grey on black.
  const auto shadeRight = [&](int r, const std::string& boxRow) {
    std::string under;
    for (int c = right + 1; c <= std::min(right + 2, Video::kColumns); ++c) {
      under.push_back(static_cast<char>(console::screenChar(r, c)));
    }
    console::setColor(fg, bg);
    writeLineAt(r, left, boxRow);
    if (!under.empty()) {
      console::setColor(kGrey, kBlack);
      writeLineAt(r, right + 1, under);
    }
  };
  // The top row gets no shadow beside it. For rows 5 to 10 and columns 10 to 42 the shadow covers
  // columns 43 and 44 on rows 6 to 10, and columns 12 to 44 on row 11.
  for (int r = top + 1; r <= bottom - 1; ++r) {
    shadeRight(r, s[3] + repeated(w - 2, ' ') + s[3]);
  }
  shadeRight(bottom, s[4] + repeated(w - 2, s[1]) + s[5]);

  if (bottom + 1 <= lines) {
    std::string under;
    for (int c = left + 2; c <= std::min(right + 2, Video::kColumns); ++c) {
      under.push_back(static_cast<char>(console::screenChar(bottom + 1, c)));
    }
    console::setColor(kGrey, kBlack);
    writeLineAt(bottom + 1, left + 2, under);
  }
  console::setColor(fg, bg);
}

void messageBox(std::int16_t row, std::int16_t col, const std::string& text,
                const std::string& label1, const std::string& label2, const std::string& label3,
                std::int16_t& choice) {
  const MessageLabels labels{label1, label2, label3};
  int chosen = 0;
  {
    PointerHidden modal;
    std::string screen;
    // Taken before anything is drawn, so that the restore below brings back what the box and its
    // shadow cover.
    saveRectangle(1, 1, Video::kRows, Video::kColumns, screen);
    console::setColor(kBlack, kGrey);

    const MessageBoxShape shape = shapeMessageBox(row, col, text, labels);
    auto bottom = static_cast<std::int16_t>(shape.bottom);
    auto right = static_cast<std::int16_t>(shape.right);
    drawShadowBox(row, col, bottom, right, kBlack, kGrey);  // may move the box down a row
    drawMessage(row, col, shape);
    // Uses the corrected row: a box asked for on row 1 moves to row 2, and its buttons with it.
    const int buttonRow = row + static_cast<int>(shape.lines.size()) + 2;
    chosen = waitForChoice(layoutMessageButtons(col, shape.textWidth, right, labels), buttonRow);

    console::setColor(kBlack, kGrey);
    restoreRectangle(1, 1, screen);
  }
  console::setCursorVisible(false);
  choice = static_cast<std::int16_t>(chosen);
}

}  // namespace torvane::toolkit
