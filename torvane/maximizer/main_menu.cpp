/*
 * Shows the text screens and turns a one-character choice into an action. runMainMenu() draws the
 * main screen once, then reads a choice, dispatches it and draws the screen again after an action
 * that covered it. Its error handler covers the whole loop, so a failed patch comes back to the
 * menu.
 */
#include "torvane/maximizer/main_menu.hpp"

#include <string>

#include "torvane/console/console.hpp"
#include "torvane/console/errors.hpp"
#include "torvane/console/files.hpp"
#include "torvane/maximizer/saved_game_patch.hpp"
#include "torvane/platform/devices/video.hpp"
#include "torvane/toolkit/input/field_editor.hpp"
#include "torvane/toolkit/input/key_codes.hpp"

namespace torvane::maximizer {

namespace {
using namespace console;
using platform::Video;

// 60 characters long: printed from column 13 of the last row it ends at column 72. A text reaching
// past the last column would not fit the bar.
constexpr const char* kCredit = "Free to pass on, with no guarantee. Contact: see the README.";

// These 20 lines are printed from the top of a cleared screen, each with a line end, so they fit
// 25 rows without scrolling. The money figure matches the two bytes written as 255: together they
// make 65535, shown here in thousands.
constexpr const char* kDescription[] = {
    "This little program sets the values of missiles, bombs & money to:",
    "- Missiles: 255",
    "- Bombs   : 255",
    "- Money   : 65.535.000",
    "",
    "It writes the largest value into the stock and money counts of a saved game",
    "and changes nothing else in the file. You may copy it and pass it on to",
    "others free of charge, as long as it stays complete and unchanged and",
    "nobody is asked to pay for it.",
    "",
    "It comes without any guarantee. Nobody promises that it works with your",
    "saved games, and nobody is liable for lost games, lost data or any other",
    "damage that using it may cause. Work on a copy of your saved game and",
    "keep the original in a safe place. You use this program entirely at your",
    "own risk.",
    "",
    "Comments, questions and reports of faults are welcome. Where to send them",
    "is written in the README file that comes with this program.",
    "",
    "And now press any key to continue.",
};

// The one-cell choice field after "Select: ".
std::string readChoice(std::int16_t& endKey) {
  std::string choice;
  std::int16_t clickColumn = 0, clickRow = 0, buttons = 0;
  // Column 38 is the first cell after the prompt, which starts at column 30 and is 8 characters
  // long. The click results are required by the call but not used.
  toolkit::editField(15, 38, 1, choice, endKey, "N", 30, 14, 4, clickColumn, clickRow, buttons);
  return choice;
}
}  // namespace

void drawMainScreen() {
  setColor(7, 0);
  clearScreen();
  setColor(14, 5);
  locate(1, 1);
  printText(std::string(Video::kColumns, ' '), true);
  locate(Video::kRows, 1);
  printText(std::string(Video::kColumns, ' '));  // no line end: the last row must not scroll
  // The title goes over the bar, so the bar's spaces must be printed first or they would erase it.
  locate(1, 25);
  printText("Torvane", true);
  setColor(15, 5);
  locate(Video::kRows, 13);
  printText(kCredit);
  setColor(7, 0);
  locate(8, 30);
  printText("1 - Description", true);
  locate(9, 30);
  printText("2 - Maximize Money", true);
  locate(10, 30);
  printText("3 - Maximize Missiles/Bombs", true);
  locate(12, 30);
  printText("9 - Quit", true);
  locate(15, 30);
  printText("Select: ", true);
}

void showDescription() {
  setColor(7, 0);
  clearScreen();
  for (const char* line : kDescription) printText(line, true);
  waitForKey();
}

void runMainMenu() {
  ErrorScope handler(patchErrorHandler);
  drawMainScreen();
  for (;;) {
    std::int16_t endKey = 0;
    const std::string choice = readChoice(endKey);
    setColor(7, 0);
    // Any other end key starts a new, empty field without redrawing. An unknown choice such as
    // "5", or an empty one, matches no branch below and does the same.
    if (endKey != toolkit::key::kEnter) continue;
    if (choice == "1") {
      showDescription();
      drawMainScreen();
    } else if (choice == "2" || choice == "3") {
      // The choice goes on as text because patchSavedGame() picks the byte positions by it. The
      // menu is redrawn whether the patch worked or not.
      patchSavedGame(choice);
      drawMainScreen();
    } else if (choice == "9") {
      setColor(7, 0);
      clearScreen();
      closeAll();
      return;
    }
  }
}

}  // namespace torvane::maximizer
