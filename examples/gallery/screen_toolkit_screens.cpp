// The gallery's screens for the screen toolkit: boxes, scrolling, frames, banner and
// centred text, the character table, the desktops, the mouse, the keyboard routines and
// the print-screen redirect.
#include <cstdio>
#include <filesystem>
#include <string>

#include "gallery.hpp"
#include "torvane/console/console.hpp"
#include "torvane/platform/devices/bios_keys.hpp"
#include "torvane/platform/devices/video.hpp"
#include "torvane/platform/dos/drives.hpp"
#include "torvane/platform/devices/machine.hpp"
#include "torvane/toolkit/input/key_codes.hpp"
#include "torvane/toolkit/screen/boxes.hpp"
#include "torvane/toolkit/screen/frames.hpp"
#include "torvane/toolkit/screen/keyboard_routines.hpp"
#include "torvane/toolkit/screen/mouse_operations.hpp"
#include "torvane/toolkit/screen/print_screen.hpp"
#include "torvane/toolkit/screen/screen_utilities.hpp"

namespace torvane::gallery {

namespace {
using namespace platform::literals;
namespace key = toolkit::key;
using platform::Video;
using std::int16_t;

// Rows row1..row2 patterned, so that what a routine leaves alone (an unfilled box, a
// shadow) can be seen.
void paintPattern(int row1, int row2, int foreground = 8, int background = 0) {
  // The qualifier is needed: inside the unnamed namespace the bare name finds this four-parameter
  // function and hides the shared one. The word has 8 characters and so fits the 80 columns
  // exactly ten times.
  gallery::paintPattern(row1, row2, "Torvane ", foreground, background);
}

// ---- Boxes ------------------------------------------------------------------------------

void showBoxes() {
  // The pattern goes down before the boxes; an unfilled box lets it show through, a filled one
  // covers it.
  beginScreen("Boxes and fill: drawBox with border strings", "Esc or Enter: back to the menu");
  paintPattern(2, 24);
  struct Box {
    int16_t row1, col1, row2, col2, fg, bg;
    std::string border;
    console::Flag fill;
    std::string label;
  };
  // A full border string has nine characters: three for the top edge, then left side, fill and
  // right side, then three for the bottom edge. The fifth is thus the fill, '.' or the shaded
  // block here. The flag `fill` is -1 for yes and 0 for no.
  const Box boxes[] = {
      {3, 2, 9, 25, 15, 1, "", -1, "default, filled"},
      {3, 28, 9, 51, 14, 0, "╔═╗║ ║╚═╝"_cp437, 0, "double, not filled"},
      {3, 54, 9, 79, 0, 7, "+-+|.|+-+", -1, "\"+-+|.|+-+\", filled"},
      {12, 2, 14, 4, 15, 4, "", -1, ""},
      {12, 8, 20, 38, 10, 0, "▄▄▄█░█▀▀▀"_cp437, -1, "blocks, fill ░"_cp437},
      {12, 42, 20, 79, 11, 0, "########", 0, "8 characters: the default"},
  };
  for (const auto& b : boxes) {
    toolkit::drawBox(b.row1, b.col1, b.row2, b.col2, b.fg, b.bg, b.border, b.fill);
    // An unfilled box keeps the black background of the pattern, so its label is written on 0 and
    // not on the box's own background. The box without a label is the 3 x 3 one, whose inside is a
    // single cell; its caption goes below it.
    if (!b.label.empty()) put(b.row1 + 2, b.col1 + 2, b.label, b.fg, b.fill ? b.bg : 0);
  }
  put(15, 2, "3 x 3", 15, 0);
  toolkit::drawBox(1, 10, 5, 30, 12, 0, "", -1);  // row 1 is never used: draws nothing
  put(22, 2, padded(" drawBox(1, 10, 5, 30, ...) drew nothing: a box never uses row 1.", 78), 15,
      0);
  put(23, 2, padded(" A box may end in row 25, column 80 without scrolling the screen:", 78), 15,
      0);
  // Drawn after the note on row 23, whose padding runs to column 79 and would otherwise wipe out
  // the top edge from column 70 on.
  toolkit::drawBox(23, 70, Video::kRows, Video::kColumns, 0, 3, "", -1);
  console::setCursorVisible(false);
  waitToLeave();
}

// ---- Scrolling --------------------------------------------------------------------------

void fillScrollArea() {
  for (int r = 4; r <= 19; ++r) {
    // 61 characters fill columns 10 to 70. The foreground runs from 9 to 15 and the background
    // from 1 to 7, so text and background never share a colour. Row 8 gives 8 % 7 + 9 = 10 on 1,
    // the 1 standing in for the remainder 0, which would be black.
    put(r, 10, padded(format(" line %02d of the rectangle, rows 4..19, columns 10..70", r), 61),
        r % 7 + 9, r % 8 == 0 ? 1 : r % 8);
  }
}

// Each pass writes the two status rows, waits for one event, and either scrolls, changes the
// colour, refills the area or leaves.
void showScrolling() {
  beginScreen("Scrolling: scrollRectangle through the video service",
              "\x18 up  \x19 down  0 blank  C colour  F refill  Esc back");
  fillScrollArea();
  int16_t colour = 1;
  std::string last = "nothing yet";
  for (;;) {
    // The same number serves as background in one direction and foreground in the other: colour 3
    // is shown as 30h for up and 03h for down.
    put(21, 2,
        padded(format(" colour %d: new lines get attribute %02Xh scrolling up (a background),"
                      " %02Xh down",
                      colour, (colour & 7) << 4, colour & 0xFF),
               78),
        15, 0);
    put(22, 2, padded(" " + last, 78), 14, 0);
    const int16_t code = waitEvent();
    // A count of 0 blanks the rectangle. Only the character '0' asks for that; a click, whose code
    // is the number 0, ends in the last branch and is ignored.
    int16_t lines = 0;
    if (code == key::kEscape || code == key::kEnter) return;
    if (code == key::kUp)
      lines = 1;
    else if (code == key::kDown)
      lines = -1;
    else if (code == '0')
      lines = 0;
    else if (code == 'c' || code == 'C') {
      // Wraps from 7 to 0. The `continue` goes back to redraw the status rows without scrolling
      // anything.
      colour = static_cast<int16_t>((colour + 1) % 8);
      continue;
    } else if (code == 'f' || code == 'F') {
      fillScrollArea();
      last = "refilled";
      continue;
    } else {
      continue;
    }
    // The corners are given reversed; scrollRectangle hands them back in order.
    int16_t row1 = 19, col1 = 70, row2 = 4, col2 = 10;
    // The corners are declared anew on each pass because this call overwrites them; kept from the
    // pass before, they would already be in order and the reversal would show only once.
    toolkit::scrollRectangle(row1, col1, row2, col2, lines, colour);
    // Has to follow the call, since it reports the corners as the routine left them.
    last = format("scrollRectangle(19, 70, 4, 10, %d, %d): corners came back as %d, %d, %d, %d",
                  lines, colour, row1, col1, row2, col2);
  }
}

// ---- Frames -----------------------------------------------------------------------------

void showFrames() {
  beginScreen("Window frames with shadow, plain frames", "Esc or Enter: back to the menu");
  paintPattern(2, 24, 7, 1);
  struct Window {
    int16_t fg, bg, top, left, width, height, style;
  };
  const Window windows[] = {
      {15, 1, 3, 3, 24, 9, 1}, {14, 4, 3, 30, 24, 9, 2}, {0, 7, 3, 57, 30, 9, 5}};
  for (const auto& w : windows) {
    // Passed by reference and changed by drawWindowFrame. The copies leave the table's values
    // untouched, so the window can show what was asked for above what was written back.
    int16_t width = w.width, height = w.height, style = w.style;
    toolkit::drawWindowFrame(w.fg, w.bg, w.top, w.left, width, height, style);
    const int x = w.left + 2;
    put(w.top + 1, x, format("style %d, width %d", w.style, w.width), w.fg, w.bg);
    put(w.top + 2, x, format("height %d", w.height), w.fg, w.bg);
    put(w.top + 4, x, "written back:", w.fg, w.bg);
    put(w.top + 5, x, format("style %d, width %d", style, width), w.fg, w.bg);
    put(w.top + 6, x, format("height %d", height), w.fg, w.bg);
  }
  // Plain frames given out-of-order corners, and what came back.
  int16_t row1 = 24, col1 = 3, row2 = 21, col2 = 36;
  // Here the rows are the reversed pair, 24 before 21, while the columns are in order.
  toolkit::drawFrame(row1, col1, row2, col2, 15, 0);
  put(14, 3, " drawFrame(24, 3, 21, 36): row1 > row2 ", 15, 0);
  put(15, 3, format(" came back as %d, %d, %d, %d ", row1, col1, row2, col2), 11, 0);
  // All four are set again because the first call wrote to them. This time the columns are
  // reversed, 79 before 70, and the rows are in order.
  row1 = 13;
  col1 = 79;
  row2 = 23;
  col2 = 70;
  toolkit::drawFrame(row1, col1, row2, col2, 15, 0);
  put(15, col1 + 2, "drawFrame(13, 79,", 15, 0);
  put(16, col1 + 2, "          23, 70)", 15, 0);
  put(18, col1 + 2, "came back as", 11, 0);
  put(19, col1 + 2, format("%d, %d, %d, %d", row1, col1, row2, col2), 11, 0);
  console::setCursorVisible(false);
  waitToLeave();
}

// ---- Banner and centred text ------------------------------------------------------------

void showBannerScreen() {
  // The last text is 29 characters and 49 equals signs, 78 in all, which leaves one column on each
  // side of an 80-column row for the frame.
  const std::string texts[] = {
      " Bitte warten ... ",
      " showBanner: a notice in a double frame on rows 11 to 13 ",
      std::string(" 78 characters fill the row: ") + std::string(49, '='),
  };
  std::size_t which = 0;
  for (;;) {
    // The whole screen is rebuilt on each pass, so that a short banner leaves no rest of a longer
    // one beside it.
    beginScreen("Banner, centred text and the screen frame",
                "B next banner  Esc or Enter: back to the menu");
    // drawScreenFrame and printCentered take no colours of their own, so each setColor here
    // applies to the calls below it.
    console::setColor(11, 1);
    toolkit::drawScreenFrame();
    console::setColor(15, 1);
    toolkit::printCentered(2, "drawScreenFrame: rows 1 to 23, dividers on rows 3 and 21");
    console::setColor(14, 1);
    toolkit::printCentered(6, "printCentered(6, ...): half the spare columns to the left");
    toolkit::printCentered(7, "Ende: Taste drücken..."_cp437);
    toolkit::printCentered(22, format("banner %d of 3: %d characters", static_cast<int>(which + 1),
                                      static_cast<int>(texts[which].size())));
    toolkit::showBanner(15, texts[which]);
    const int16_t code = waitEvent();
    if (code == 'b' || code == 'B' || code == ' ') {
      // Steps 0, 1, 2 and back to 0, one for each text.
      which = (which + 1) % 3;
      continue;
    }
    // Any other key falls through to another pass that draws the same banner again.
    if (code == key::kEscape || code == key::kEnter || code == 0) return;
  }
}

// ---- Character table --------------------------------------------------------------------

void showTable() { toolkit::showCharTable(); }

// ---- Desktops ---------------------------------------------------------------------------

void showDesktops() {
  const char* const kNames[] = {"25 lines, blue", "25 lines, black", "43 lines, blue",
                                "43 lines, black"};
  // The header has no step: `mode` grows only on a blank, Enter or a click, and any other key but
  // Escape repaints the same desktop. Moving on from mode 4 makes it 5 and ends the loop.
  for (int16_t mode = 1; mode <= 4;) {
    toolkit::paintDesktop(mode);
    // Read after paintDesktop, which may have changed the number of lines; the positions below
    // depend on it.
    const int lines = console::screenLines();
    put(1, 2, format("paintDesktop(%d): %s", mode, kNames[mode - 1]), 0, 7);
    put(lines, 2, "Space or Enter: next desktop   Esc: back to the menu", 0, 7);
    // Declared inside the loop because drawWindowFrame writes them back.
    std::int16_t width = 44, height = 6, style = 1;
    // Halving the line count keeps the window near the middle in both sizes: with 25 lines it
    // starts at row 12 - 2 = 10, with 43 at row 21 - 2 = 19, and its two texts stand on the next
    // two rows.
    toolkit::drawWindowFrame(15, 1, static_cast<int16_t>(lines / 2 - 2), 18, width, height, style);
    put(lines / 2 - 1, 20, format("the screen has %d lines now", lines), 15, 1);
    put(lines / 2, 20, format("the last one is row %d", lines), 15, 1);
    console::setCursorVisible(false);
    const int16_t code = waitEvent();
    if (code == key::kEscape) break;
    if (code == ' ' || code == key::kEnter || code == 0) ++mode;
  }
  // Reached by Escape as well as after the last desktop, so a 43-line display is put back either
  // way.
  console::setScreenSize(Video::kColumns, Video::kRows);
}

// ---- Mouse ------------------------------------------------------------------------------

void showMouse() {
  // This screen polls instead of calling waitEvent, since it must follow movement and releases as
  // well as clicks and keys. Each pass reads the mouse, repaints if something changed, and then
  // looks for a key.
  beginScreen("Mouse: position, buttons, press and release counts, limits",
              "L limit  U unlimit  M centre  S ratio  D speed  T cursor  Esc back");
  int16_t present = 0;
  toolkit::mouseReset(present);
  toolkit::mouseShow();  // the reset hid the pointer
  std::int16_t limitTop = 15, limitLeft = 20, limitBottom = 22, limitRight = 60;
  bool limited = false;
  // Running totals: the driver reports presses, releases and motion since it was last asked, so
  // each pass adds its share.
  int presses = 0, releases = 0, mickeysX = 0, mickeysY = 0;
  int16_t ratioX = 8, ratioY = 16, threshold = 64;
  int16_t lastPressColumn = 0, lastPressRow = 0, lastReleaseColumn = 0, lastReleaseRow = 0;
  std::string note =
      std::string("mouseReset: ") + (present ? "a two-button mouse is there" : "no mouse");
  std::string shown;
  for (;;) {
    int16_t column = 0, row = 0, buttons = 0;
    toolkit::mouseStatus(column, row, buttons);
    int16_t pollRow = 0, pollColumn = 0, left = 0, right = 0;
    toolkit::mousePoll(pollRow, pollColumn, left, right);
    int16_t status = 0, count = 0, pressColumn = 0, pressRow = 0;
    toolkit::mousePressInfo(status, count, pressColumn, pressRow);
    presses += count;
    // With no new press the position is not taken over, and the line goes on showing the last real
    // one. Releases are treated the same way below.
    if (count > 0) {
      lastPressColumn = pressColumn;
      lastPressRow = pressRow;
    }
    int16_t releaseColumn = 0, releaseRow = 0;
    toolkit::mouseReleaseInfo(status, count, releaseColumn, releaseRow);
    releases += count;
    if (count > 0) {
      lastReleaseColumn = releaseColumn;
      lastReleaseRow = releaseRow;
    }
    int16_t h = 0, v = 0;
    // Signed distances, so moving back lowers the totals.
    toolkit::mouseMotion(h, v);
    mickeysX += h;
    mickeysY += v;

    const std::string lines[] = {
        format("mouseStatus       column %2d  row %2d  button word %d", column, row, buttons),
        format("mousePoll         column %2d  row %2d  left %2d  right %2d  remembered %d",
               pollColumn, pollRow, left, right, toolkit::mousePollState().buttonWord),
        format("mousePressInfo    left presses %4d, the last at column %2d, row %2d", presses,
               lastPressColumn, lastPressRow),
        format("mouseReleaseInfo  left releases %3d, the last at column %2d, row %2d", releases,
               lastReleaseColumn, lastReleaseRow),
        format("mouseMotion       mickeys %6d across, %6d down", mickeysX, mickeysY),
        format("mouseSetRatio     %d / %d mickeys per 8 pixels   mouseSetDoubleSpeed %d", ratioX,
               ratioY, threshold),
        limited ? format("mouseLimitBox     rows %d..%d, columns %d..%d (the frame below)",
                         limitTop, limitBottom, limitLeft, limitRight)
                : std::string("mouseSetLimits    the whole screen"),
        note,
    };
    // All eight lines joined make one string to compare. Repainting only on a difference matters
    // because put hides the pointer for every line it writes, and doing that on each pass could
    // make it flicker.
    std::string now;
    for (const auto& l : lines) now += l;
    if (now != shown) {
      // Rows 3 to 10, above the area the limit frame uses; the note, the last line, is yellow.
      for (int i = 0; i < 8; ++i) put(3 + i, 3, padded(lines[i], 76), i == 7 ? 14 : 15, 0);
      shown = now;
    }
    const std::string k = console::readKey();
    if (k.empty()) {
      console::idleWait(1.0);  // a mouse report or a key ends the wait early
      continue;
    }
    // Setting bit 20h turns 'L' (4Ch) into 'l' (6Ch), so both cases match. Keys of two characters
    // become 0 and match no letter. Escape and Enter are compared through `k`, because the bit
    // would change them too.
    const char c = static_cast<char>(k.size() == 1 ? k[0] | 0x20 : 0);
    if (k == "\x1b" || k == "\r") break;
    if (c == 'l') {
      toolkit::mouseLimitBox(limitTop, limitLeft, limitBottom, limitRight);
      // One cell outside the limits on each side, rows 14 to 23 and columns 19 to 61, so the
      // pointer can reach every cell within the frame but not the frame itself.
      int16_t r1 = static_cast<int16_t>(limitTop - 1), c1 = static_cast<int16_t>(limitLeft - 1);
      int16_t r2 = static_cast<int16_t>(limitBottom + 1), c2 = static_cast<int16_t>(limitRight + 1);
      toolkit::drawFrame(r1, c1, r2, c2, 10, 0);
      limited = true;
      note = "the pointer stays inside the frame now";
    } else if (c == 'u') {
      // The columns come first here, then the rows, unlike the corner order of mouseLimitBox.
      toolkit::mouseSetLimits(1, Video::kColumns, 1, Video::kRows);
      // Wipes the rows of the frame, its border included, over their full width.
      for (int r = limitTop - 1; r <= limitBottom + 1; ++r) {
        put(r, 1, std::string(Video::kColumns, ' '));
      }
      limited = false;
      note = "limits: the whole screen again";
    } else if (c == 'm') {
      // Scratch variables, since mouseMoveTo replaces the cell with pixels in them.
      int16_t x = 40, y = 13;
      toolkit::mouseMoveTo(x, y);
      note = format("mouseMoveTo(40, 13): the variables came back as pixels %d, %d", x, y);
    } else if (c == 's') {
      // Switches between 8 / 16 and 16 / 32; the second value is kept at twice the first.
      ratioX = ratioX == 8 ? 16 : 8;
      ratioY = static_cast<int16_t>(ratioX * 2);
      toolkit::mouseSetRatio(ratioX, ratioY);
      note = "ratio sent";
    } else if (c == 'd') {
      threshold = threshold == 64 ? 32 : 64;
      toolkit::mouseSetDoubleSpeed(threshold);
      note = "double-speed threshold sent";
    } else if (c == 't') {
      toolkit::mouseSetTextCursor(6, 7);
      note = "mouseSetTextCursor(6, 7): the hardware cursor, scan lines 6..7";
    }
  }
  // The limits would outlast this screen and hold the pointer inside the small box in the menu,
  // leaving entries outside it beyond its reach.
  toolkit::mouseSetLimits(1, Video::kColumns, 1, Video::kRows);
}

// ---- Keyboard routines ------------------------------------------------------------------

void showKeyboard() {
  // The flags are read again on every pass, with or without a key, so pressing Shift alone shows
  // up too.
  beginScreen("Keyboard: shift flags and Alt keys",
              "Press keys, Alt+letters, Insert ...   Esc: back to the menu");
  const char* const kBits[] = {"right Shift", "left Shift", "Ctrl",      "Alt",
                               "Scroll Lock", "Num Lock",   "Caps Lock", "Insert"};
  put(3, 3, "shiftStateBit(bit)", 15, 0);
  put(14, 3, "altKeyChar(the last key)", 15, 0);
  std::string lastKey;
  for (;;) {
    for (int16_t bit = 0; bit <= 7; ++bit) {
      // A set flag is -1, not 1, hence the comparison with 0.
      const bool on = toolkit::shiftStateBit(bit) != 0;
      // Bits 0 to 7 go to rows 4 to 11. The fixed width of 40 lets a shorter text cover a longer
      // one.
      put(4 + bit, 5,
          padded(format("bit %d  %-12s %s", bit, kBits[bit], on ? "-1  set" : " 0"), 40),
          on ? 14 : 7, 0);
    }
    std::string shownKey = "none yet";
    if (!lastKey.empty()) {
      // A key of two characters is a NUL and a second byte, and that byte is the one worth
      // showing. The casts to unsigned char keep bytes from 80h up from turning negative: 84h is
      // shown as 132, not -124.
      shownKey = lastKey.size() == 2
                     ? format("NUL + %02Xh", static_cast<unsigned char>(lastKey[1]))
                     : format("character %d", static_cast<unsigned char>(lastKey[0]));
      const std::string alt = toolkit::altKeyChar(lastKey);
      shownKey += alt.empty() ? "  ->  \"\" (no Alt key)" : "  ->  \"" + alt + "\"";
    }
    put(15, 5, padded(shownKey, 60), 14, 0);
    const std::string k = console::readKey();
    // Only Escape leaves; Enter is shown like any other key.
    if (k == "\x1b") return;
    // No key waiting: lastKey stays as it is, so its line remains while the flags above go on
    // changing.
    if (k.empty()) {
      console::idleWait(0.5);  // Shift, Ctrl and Alt fade a moment after the last key
      continue;
    }
    lastKey = k;
  }
}

// ---- Print screen -----------------------------------------------------------------------

std::string vectorText(std::uint8_t n) {
  const auto v = platform::pc().vector(n);
  return format("%04X:%04X", v.segment, v.offset);
}

void showPrintScreen() {
  beginScreen("Print screen: the redirect over the interrupt vector table",
              "P print screen  D disable  R restore  Esc back");
  auto& drives = platform::drives();
  // Resolved once for the whole visit. The result can be empty, which is why each use of its path
  // tests it first.
  const auto target = drives.resolve("PRN.TXT");
  std::string note = "P raises interrupt 05h as the Print Screen key does";
  for (;;) {
    std::error_code ec;
    // A file that does not exist yet sets `ec` and makes the returned size meaningless, so both
    // the display and the count of printed bytes take 0 in that case.
    const auto size = target ? std::filesystem::file_size(target.path, ec) : 0;
    const std::string lines[] = {
        "vector 05h (print screen)  " + vectorText(0x05),
        "vector 28h (idle)          " + vectorText(0x28),
        std::string("redirect in force         ") +
            (toolkit::printScreenState().redirected ? "yes" : "no"),
        "printer file              " + (target ? target.path : std::string("(none)")),
        format("its size                  %lu bytes", ec ? 0ul : static_cast<unsigned long>(size)),
        note,
    };
    for (int i = 0; i < 6; ++i) put(4 + i, 3, padded(lines[i], 76), i == 5 ? 14 : 15, 0);
    const int16_t code = waitEvent();
    if (code == key::kEscape || code == key::kEnter) break;
    if (code == 'p' || code == 'P') {
      platform::Registers r;
      // The handler has finished when this returns, so the file can be measured right after it.
      platform::pc().interrupt(0x05, r);
      std::error_code after;
      const auto grown = target ? std::filesystem::file_size(target.path, after) : 0;
      // Tested first, because under the redirect the file does not grow and a count would say
      // nothing. After that come the cases of failure, among them the status byte at 0050:0000,
      // where FFh reports an error.
      if (toolkit::printScreenState().redirected) {
        note = "redirected: the idle handler ran, nothing was printed";
      } else if (!target || after || platform::pc().memory.byte(0x50, 0) == 0xFF) {
        note = "the printer file could not be written";
      } else {
        // The growth, not the size: a file going from 2000 to 4000 bytes gives 2000, and one that
        // was not there before counts from 0.
        note = format("printed: %lu bytes appended",
                      static_cast<unsigned long>(grown - (ec ? 0 : size)));
      }
    } else if (code == 'd' || code == 'D') {
      toolkit::disablePrintScreen();
      note = "disablePrintScreen: vector 05h now points at the idle handler";
    } else if (code == 'r' || code == 'R') {
      // Must be read before the restore, which ends the redirect.
      const bool was = toolkit::printScreenState().redirected;
      toolkit::restorePrintScreen();
      note = was ? "restorePrintScreen: vector 05h is back"
                 : "restorePrintScreen: no redirect, nothing changed";
    }
  }
  // Both ways out of the loop pass here, so the redirect cannot outlast the screen. Without a
  // redirect in force the call changes nothing.
  toolkit::restorePrintScreen();
}

}  // namespace

std::vector<GalleryScreen> screenToolkitScreens() {
  // The order gives the menu order, and with it the hot keys and the numbers of the exported
  // images. The three blanks for the desktops press the key that moves from mode 1 to 2, 3 and 4,
  // so the export gets one image of each.
  return {
      {"Boxes and fill", showBoxes},
      {"Scrolling up and down", showScrolling},
      {"Window frames and shadows", showFrames},
      {"Banner and centred text", showBannerScreen},
      {"Character table", showTable},
      {"Desktops, 25 and 43 lines", showDesktops,
       {platform::charKey(' '), platform::charKey(' '), platform::charKey(' ')}},
      {"Mouse", showMouse},
      {"Shift flags and Alt keys", showKeyboard},
      {"Print screen", showPrintScreen},
  };
}

}  // namespace torvane::gallery
