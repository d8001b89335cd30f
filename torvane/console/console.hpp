#pragma once
/// \file
/// \ingroup console
/// The text console: screen, cursor, colours, keyboard and clock, over the emulated PC's
/// video memory and BIOS services. Texts are code page 437 bytes. Bad arguments raise
/// run-time error 5 (see errors.hpp).
#include <cstdint>
#include <optional>
#include <string>

#include "torvane/platform/text/cp437.hpp"

namespace torvane::console {
/// \addtogroup console
/// @{

using namespace torvane::platform::literals;  // "..."_cp437

/// Flags handed between toolkit operations: -1 true, 0 false.
using Flag = std::int16_t;
/// The flag for true.
inline constexpr Flag kTrue = -1;
/// The flag for false.
inline constexpr Flag kFalse = 0;

/// Every cell blank in the current colours; cursor to row 1, column 1.
void clearScreen();
/// Colours for all later output: foreground 0..31 (16 and up blink), background 0..15
/// (only its low three bits reach the cells).
void setColor(int foreground, int background);
/// 80 columns by 25 or 43 lines; nothing happens when the size is unchanged.
void setScreenSize(int columns, int lines);
/// The text lines of the screen: 25 or 43.
int screenLines();
/// Moves the cursor to (row, column), 1-based; `visible` 0 or 1 hides or shows it, `start`
/// and `stop` (0..31) set its shape as scan lines of the cell.
void locate(int row, int column, std::optional<int> visible = std::nullopt,
            std::optional<int> start = std::nullopt, std::optional<int> stop = std::nullopt);
/// Shows or hides the text cursor; its place and shape stay.
void setCursorVisible(bool visible);
/// Writes the text from the cursor in the current colours; the cursor follows. Text past
/// column 80 goes on at column 1 of the next row; a line end moves to column 1 of the next
/// row. Either scrolls the screen up by one row when it leaves the last row; writing the
/// last cell of the last row without a line end does not scroll.
void printText(const std::string& text, bool lineEnd = false);
/// Never waits; removes the key it returns: "" when none is waiting, one character for an
/// ordinary key, NUL and the scan code for an extended key.
std::string readKey();
/// Never waits: when the keys waiting start with a whole bracketed paste, its text (code
/// page 437, a line end as CR, NUL for a character the code page lacks) with its keys
/// removed; nullopt otherwise, and the keys stay.
std::optional<std::string> takePaste();
/// True when a key waits in the keyboard buffer (interrupt 16h); never waits and removes
/// nothing.
bool keyWaiting();
/// Waits, without using the CPU, until a key is pressed, and removes it. Mouse clicks do not
/// end the wait.
void waitForKey();
/// The character (code page 437) of the cell at (row, column), 1-based; a cell off the
/// screen raises run-time error 5 and reads 0 when resumed.
int screenChar(int row, int column);
/// The attribute byte of the cell at (row, column), as screenChar reads its character.
int screenAttr(int row, int column);
/// The cursor's row, 1-based.
int cursorRow();
/// The cursor's column, 1-based.
int cursorColumn();
/// The foreground setColor set for the output that follows (0..31).
int currentForeground();
/// The background setColor set for the output that follows (0..15).
int currentBackground();
/// Returns after `seconds` or as soon as a key is pressed; the key stays for readKey.
void sleepSeconds(double seconds);
/// Seconds since midnight, to the hundredth.
double timerSeconds();
/// Seeds the random source / draws from it: uniform in [0, 1).
void randomize(double seed);
/// The next number of the random source, uniform in [0, 1).
double randomNumber();

/// Waits without using the CPU until input arrives or `seconds` have passed (none: until
/// input). The screen is brought up to date first. Every polling loop calls this when a
/// pass found nothing.
void idleWait(std::optional<double> seconds = std::nullopt);

/// @}
}  // namespace torvane::console
