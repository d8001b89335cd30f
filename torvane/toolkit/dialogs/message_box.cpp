#include "torvane/toolkit/dialogs/message_box.hpp"

#include <algorithm>
#include <array>
#include <vector>

#include "torvane/console/console.hpp"
#include "torvane/toolkit/dialogs/dialog_text_internal.hpp"
#include "torvane/toolkit/input/event_reader.hpp"
#include "torvane/toolkit/input/key_codes.hpp"
#include "torvane/toolkit/screen/mouse.hpp"
#include "torvane/toolkit/screen/rectangles.hpp"

namespace torvane::toolkit {

namespace {
using namespace platform::literals;
using dialog_text::repeated;
using dialog_text::writeLineAt;

constexpr std::int16_t kClickDelay_cs = 25;
constexpr int kBlack = 0, kGrey = 7, kBrightWhite = 15;

// The lines of a message: the text cut at every "|", empty pieces included.
std::vector<std::string> splitLines(const std::string& text) {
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

struct Button {
  bool shown = false;
  std::string face;    // "< label >"
  int hotLetter = -1;  // -1: none
  int column = 0;      // start column on the button row
  int clickFirst = 0, clickLast = 0;
};

void drawButtonFace(int row, const Button& b, bool focused) {
  console::setColor(focused ? kBrightWhite : kBlack, kGrey);
  writeLineAt(row, b.column, b.face);
}

}  // namespace

void drawShadowBox(std::int16_t& top, std::int16_t& left, std::int16_t& bottom, std::int16_t& right,
                   std::int16_t fg, std::int16_t bg) {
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
  if (bottom < top || bottom > lines || right <= left || right > 80) return;

  const int w = right - left + 1;
  mouseHide();
  console::setColor(fg, bg);
  const std::string s = "┌─┐│└┘"_cp437;
  writeLineAt(top, left, s[0] + repeated(w - 2, s[1]) + s[2]);

  // The two cells right of row r keep their characters and turn grey on black.
  const auto shadeRight = [&](int r, const std::string& boxRow) {
    std::string under;
    for (int c = right + 1; c <= std::min(right + 2, 80); ++c) {
      under.push_back(static_cast<char>(console::screenChar(r, c)));
    }
    console::setColor(fg, bg);
    writeLineAt(r, left, boxRow);
    if (!under.empty()) {
      console::setColor(kGrey, kBlack);
      writeLineAt(r, right + 1, under);
    }
  };
  for (int r = top + 1; r <= bottom - 1; ++r) {
    shadeRight(r, s[3] + repeated(w - 2, ' ') + s[3]);
  }
  shadeRight(bottom, s[4] + repeated(w - 2, s[1]) + s[5]);

  if (bottom + 1 <= lines) {
    std::string under;
    for (int c = left + 2; c <= std::min(right + 2, 80); ++c) {
      under.push_back(static_cast<char>(console::screenChar(bottom + 1, c)));
    }
    console::setColor(kGrey, kBlack);
    writeLineAt(bottom + 1, left + 2, under);
  }
  console::setColor(fg, bg);
  console::setCursorVisible(false);
  mouseShow();
}

void messageBox(std::int16_t row, std::int16_t col, const std::string& text,
                const std::string& label1, const std::string& label2, const std::string& label3,
                std::int16_t& choice) {
  const std::array<const std::string*, 3> labels{&label1, &label2, &label3};
  std::array<Button, 3> buttons;
  for (std::size_t i = 0; i < 3; ++i) {
    const std::string& label = *labels[i];
    buttons[i].shown = i == 0 || !label.empty();
    if (!label.empty()) buttons[i].hotLetter = static_cast<std::uint8_t>(upperAtoZ(label[0]));
  }

  mouseHide();
  std::string screen;
  saveRectangle(1, 1, 25, 80, screen);
  console::setColor(kBlack, kGrey);

  const std::vector<std::string> lines = splitLines(text);
  const int count = static_cast<int>(lines.size());
  int longest = 0;
  for (const auto& line : lines) longest = std::max(longest, static_cast<int>(line.size()));
  const int b = static_cast<int>(label1.size() + label2.size() + label3.size()) + 12;
  const int width = longest >= b ? longest : b + 10;
  std::int16_t bottom = static_cast<std::int16_t>(row + count + 3);
  std::int16_t right = static_cast<std::int16_t>(std::min(col + width + 4, 77));

  drawShadowBox(row, col, bottom, right, kBlack, kGrey);

  console::setColor(kBlack, kGrey);
  for (int i = 0; i < count; ++i) {
    const int len = static_cast<int>(lines[static_cast<std::size_t>(i)].size());
    writeLineAt(row + 1 + i, col + 2 + (width - len) / 2, lines[static_cast<std::size_t>(i)]);
  }
  const std::string s = "├─┤"_cp437;
  writeLineAt(row + count + 1, col, s[0] + repeated(width + 3, s[1]) + s[2]);

  const int buttonRow = row + count + 2;
  const std::string face1 = label1.empty() ? std::string("OK") : label1;
  for (std::size_t i = 0; i < 3; ++i) {
    buttons[i].face = "< " + (i == 0 ? face1 : *labels[i]) + " >";
  }
  const int len2 = static_cast<int>(label2.size());
  const int len3 = static_cast<int>(label3.size());
  buttons[0].column = col + 2;
  buttons[0].clickFirst = col + 2;
  // Button 1's area reaches its closing ">", also when it shows "OK" for an empty label.
  buttons[0].clickLast = col + static_cast<int>(face1.size()) + 5;
  buttons[1].column = col + (width - len2) / 2;
  buttons[1].clickFirst = buttons[1].column;
  buttons[1].clickLast = buttons[1].column + len2 + 2;
  buttons[2].column = right - len3 - 5;
  buttons[2].clickFirst = buttons[2].column;
  buttons[2].clickLast = buttons[2].column + len3 + 2;

  std::size_t focused = 0;
  for (std::size_t i = 0; i < 3; ++i) {
    if (buttons[i].shown) drawButtonFace(buttonRow, buttons[i], i == focused);
  }

  int chosen = 0;
  while (chosen == 0) {
    std::int16_t key = 0, clickColumn = 0, clickRow = 0, held = 0;
    mouseShow();
    readEvent(key, clickColumn, clickRow, held, kClickDelay_cs);
    mouseHide();
    if (key != 0) {
      if (isLetterKey(key)) {
        const int letter = static_cast<std::uint8_t>(upperAtoZ(static_cast<char>(key)));
        for (std::size_t i = 0; i < 3 && chosen == 0; ++i) {
          if (buttons[i].shown && buttons[i].hotLetter == letter) chosen = static_cast<int>(i) + 1;
        }
      } else if (key == key::kTab) {
        std::size_t next = (focused + 1) % 3;
        while (!buttons[next].shown) next = (next + 1) % 3;
        if (next != focused) {
          drawButtonFace(buttonRow, buttons[focused], false);
          drawButtonFace(buttonRow, buttons[next], true);
          focused = next;
        }
      } else if (key == key::kEnter) {
        chosen = static_cast<int>(focused) + 1;
      }
      continue;
    }
    if (clickRow != buttonRow) continue;
    for (std::size_t i = 0; i < 3 && chosen == 0; ++i) {
      const Button& bt = buttons[i];
      if (bt.shown && clickColumn >= bt.clickFirst && clickColumn <= bt.clickLast) {
        chosen = static_cast<int>(i) + 1;
      }
    }
  }

  console::setColor(kBlack, kGrey);
  restoreRectangle(1, 1, screen);
  mouseShow();
  console::setCursorVisible(false);
  choice = static_cast<std::int16_t>(chosen);
}

}  // namespace torvane::toolkit
