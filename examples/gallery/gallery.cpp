/*
 * Runs the gallery's main menu and supplies the drawing and waiting helpers its screens share.
 * runGallery measures a MenuLayout once, draws the menu from it, and turns each event from
 * waitEvent into a move of the highlight or a choice. Drawing and click test both take their cells
 * from rowOf and columnOf, so what is seen and what is hit agree. A chosen screen owns the display
 * until its show returns; the menu is then drawn again from scratch. The last entry is "Quit", so
 * the numbers below it index the screen vector directly.
 */
#include "gallery.hpp"

#include <algorithm>

#include "torvane/console/console.hpp"
#include "torvane/platform/devices/video.hpp"
#include "torvane/toolkit/dialogs/message_box.hpp"
#include "torvane/toolkit/input/event_reader.hpp"
#include "torvane/toolkit/input/key_codes.hpp"
#include "torvane/toolkit/screen/frames.hpp"
#include "torvane/toolkit/screen/mouse.hpp"
#include "torvane/toolkit/screen/pointer_hidden.hpp"
#include "torvane/toolkit/screen/rectangles.hpp"
#include "torvane/toolkit/screen/screen_utilities.hpp"

namespace torvane::gallery {

namespace {
using namespace platform::literals;
namespace key = toolkit::key;
using platform::Video;

constexpr std::int16_t kClickDelay_cs = 5;
constexpr int kEntryWidth = 36;  // one menu column: hot key, two blanks, title
constexpr int kMaxPerColumn = 17;

// The hot key of entry i: 1..9, then A..Z.
char hotKey(std::size_t i) {
  // Letters take over at the tenth entry: i = 8 gives '9', i = 9 gives 'A', and i = 34 reaches
  // 'Z'.
  return i < 9 ? static_cast<char>('1' + i) : static_cast<char>('A' + (i - 9));
}

struct MenuLayout {
  std::size_t entries = 0;  // the screens and "Quit"
  int columns = 1, perColumn = 1;
  std::int16_t top = 0, left = 0, width = 0, height = 0;

  // Twenty screens make 21 entries: two columns of (21 + 1) / 2 = 11 rows, width 76, height 16,
  // top (25 - 16) / 2 + 1 = 5 and left 2. The lower bound of 3 keeps the frame of a long menu
  // clear of the title bar.
  explicit MenuLayout(std::size_t screens) : entries(screens + 1) {
    columns = entries > kMaxPerColumn ? 2 : 1;
    perColumn = static_cast<int>((entries + columns - 1) / columns);
    width = static_cast<std::int16_t>(columns * kEntryWidth + 4);
    height = static_cast<std::int16_t>(perColumn + 5);  // frame rows: height - 1
    top = static_cast<std::int16_t>(std::max(3, (Video::kRows - height) / 2 + 1));
    left = static_cast<std::int16_t>((Video::kColumns - width) / 2);
  }
  // Entries run down the first column, then the second: with perColumn 11, entry 13 gives 13 % 11
  // = 2 and 13 / 11 = 1, the third row of the second column.
  int rowOf(std::size_t i) const { return top + 2 + static_cast<int>(i) % perColumn; }
  int columnOf(std::size_t i) const {
    return left + 2 + static_cast<int>(i) / perColumn * kEntryWidth;
  }
  // The entry at a cell, or `entries` when there is none.
  std::size_t entryAt(int column, int row) const {
    for (std::size_t i = 0; i < entries; ++i) {
      // 35 of the 36 cells count, the same ones highlight paints; the last is a gap that no click
      // picks.
      if (row == rowOf(i) && column >= columnOf(i) && column < columnOf(i) + kEntryWidth - 1) {
        return i;
      }
    }
    return entries;
  }
};

void drawMenu(const std::vector<GalleryScreen>& screens, const MenuLayout& layout) {
  toolkit::paintDesktop(1);
  {
    toolkit::PointerHidden drawing;
    console::setColor(0, 7);
    console::locate(1, 1);
    console::printText(padded(" Torvane toolkit gallery", Video::kColumns));
    console::locate(Video::kRows, 1);
    console::printText(
        padded(" ↑↓ choose   Enter show   1-9 A-Z or click: show at once   Esc quit"_cp437,
               Video::kColumns));
  }
  // Copies, because drawWindowFrame writes these three back and the layout is const.
  std::int16_t width = layout.width, height = layout.height, style = 2;
  toolkit::drawWindowFrame(15, 1, layout.top, layout.left, width, height, style);
  toolkit::PointerHidden drawing(/*hideCursor=*/true);
  for (std::size_t i = 0; i < layout.entries; ++i) {
    console::locate(layout.rowOf(i), layout.columnOf(i));
    const bool quit = i + 1 == layout.entries;
    // Both forms of hot are three characters, so the titles line up. The quit test also guards
    // screens[i], which has no element for the last entry.
    const std::string hot = quit ? "Esc" : std::string(1, hotKey(i)) + "  ";
    const std::string title = quit ? "Quit" : screens[i].title;
    console::printText(" " + hot + " " + padded(title, kEntryWidth - 6));
  }
}

void highlight(const MenuLayout& layout, std::size_t i, bool on) {
  const auto row = static_cast<std::int16_t>(layout.rowOf(i));
  const auto col = static_cast<std::int16_t>(layout.columnOf(i));
  toolkit::PointerHidden drawing;
  // 30h is black on cyan; 1Fh is white on blue, the colours the window frame was drawn in, so an
  // entry switched off blends in again.
  toolkit::paintAttributes(row, col, row, static_cast<std::int16_t>(col + kEntryWidth - 2),
                           on ? 0x30 : 0x1F);
}

// The entry a key picks, or `entries` for none.
std::size_t entryOfKey(std::int16_t code, const MenuLayout& layout) {
  // Without this check the cast below would fold a large code onto a letter, 321 onto 'A' for
  // instance. It also turns away the 0 of a click.
  if (code < 32 || code > 255) return layout.entries;
  char c = static_cast<char>(code);
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  // Stops short of the last entry: "Quit" has no letter of its own.
  for (std::size_t i = 0; i + 1 < layout.entries; ++i) {
    if (hotKey(i) == c) return i;
  }
  return layout.entries;
}

void waitForRelease() {
  for (;;) {
    std::int16_t column = 0, row = 0, buttons = 0;
    toolkit::mouseStatus(column, row, buttons);
    if (buttons == 0) return;
    console::idleWait(0.2);
  }
}
}  // namespace

std::vector<GalleryScreen> allScreens() {
  auto screens = screenToolkitScreens();
  for (auto& s : dialogScreens()) screens.push_back(std::move(s));
  for (auto& s : fileScreens()) screens.push_back(std::move(s));
  for (auto& s : floppyScreens()) screens.push_back(std::move(s));
  return screens;
}

void beginScreen(const std::string& title, const std::string& help) {
  console::setScreenSize(Video::kColumns, Video::kRows);
  toolkit::PointerHidden drawing(/*hideCursor=*/true);
  console::setColor(7, 0);
  console::clearScreen();
  console::setColor(0, 7);
  console::locate(1, 1);
  console::printText(padded(" " + title, Video::kColumns));
  console::locate(Video::kRows, 1);
  console::printText(padded(" " + help, Video::kColumns));  // the last cell: no scrolling
  console::setColor(7, 0);
}

std::int16_t waitEvent(std::int16_t& column, std::int16_t& row) {
  std::int16_t code = 0, buttons = 0;
  toolkit::readEvent(code, column, row, buttons, kClickDelay_cs);
  // The release is polled into waitForRelease's own variables, so column and row keep the cell of
  // the click even if the pointer is dragged before the button comes up.
  if (code == 0) waitForRelease();  // one click, however long the button is held
  return code;
}

std::int16_t waitEvent() {
  std::int16_t column = 0, row = 0;
  return waitEvent(column, row);
}

void waitToLeave() {
  for (;;) {
    const std::int16_t code = waitEvent();
    if (code == key::kEscape || code == key::kEnter || code == 0) return;
  }
}

void runGallery(const std::vector<GalleryScreen>& screens) {
  const MenuLayout layout(screens.size());
  toolkit::mouseShow();
  // Declared outside the loop, so the menu comes back with the screen just left still highlighted.
  std::size_t selected = 0;
  for (;;) {
    drawMenu(screens, layout);
    highlight(layout, selected, true);
    // The value `entries` means nothing chosen yet. A click beside the entries yields it too, and
    // the inner loop goes on waiting.
    std::size_t chosen = layout.entries;
    while (chosen == layout.entries) {
      std::int16_t column = 0, row = 0;
      const std::int16_t code = waitEvent(column, row);
      std::size_t next = selected;
      if (code == key::kEscape) return;
      if (code == key::kUp) next = selected == 0 ? layout.entries - 1 : selected - 1;
      if (code == key::kDown) next = (selected + 1) % layout.entries;
      if (code == key::kHome) next = 0;
      if (code == key::kEnd) next = layout.entries - 1;
      if (code == key::kEnter) chosen = selected;
      if (code == 0) chosen = layout.entryAt(column, row);
      // Assigned only on a match; otherwise the "none" result would wipe out a choice just made by
      // Enter or a click.
      if (const auto hot = entryOfKey(code, layout); hot != layout.entries) chosen = hot;
      // A hot key or click moves the highlight as well, so `selected` follows the choice.
      if (chosen != layout.entries) next = chosen;
      if (next != selected) {
        highlight(layout, selected, false);
        highlight(layout, next, true);
        selected = next;
      }
    }
    if (chosen + 1 == layout.entries) return;  // "Quit"
    screens[chosen].show();
    // A screen may leave other colours or a 43-line display behind, while the menu is laid out for
    // the standard size.
    console::setScreenSize(Video::kColumns, Video::kRows);
    console::setColor(7, 0);
  }
}

void tell(const std::string& text) {
  // Takes the box's answer, which is dropped.
  std::int16_t choice = 0;
  toolkit::messageBox(8, 10, text, "OK", "", "", choice);
}

void put(int row, int column, const std::string& text, int foreground, int background) {
  toolkit::PointerHidden drawing;
  // The colour stays set after the call; put does not bring back the earlier one.
  console::setColor(foreground, background);
  console::locate(row, column);
  console::printText(text);
}

void paintPattern(int row1, int row2, const std::string& word, int foreground, int background) {
  // `word` must not be empty, or the line would never grow and the loop never end. A word of 7
  // characters is added 12 times, to 84, and then cut to 80.
  std::string line;
  while (line.size() < Video::kColumns) line += word;
  line.resize(Video::kColumns);
  for (int r = row1; r <= row2; ++r) put(r, 1, line, foreground, background);
}

}  // namespace torvane::gallery
