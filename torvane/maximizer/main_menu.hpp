#pragma once
// The program as the user meets it: the title screen with its main menu, the description
// screen, and the dispatch to the saved-game patch.

namespace torvane::maximizer {

// The program's entry: installs the error handler, draws the main screen and runs the
// choice loop. Returns when the user chooses "9" (screen cleared, all files closed).
void runMainMenu();

// Draws the description screen and waits for a key (clicks do not end the wait).
void showDescription();

// Draws the main screen: bars on rows 1 and 25, the title, the credit line, the menu.
void drawMainScreen();

}  // namespace torvane::maximizer
