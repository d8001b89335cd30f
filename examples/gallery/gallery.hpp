#pragma once
// The toolkit gallery: a menu of screens, each showing one group of toolkit operations
// live. Each group of screens lives in its own file and hands its screens to the menu.
#include <cstdint>
#include <cstdio>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace torvane::gallery {

struct GalleryScreen {
  std::string title;           // code page 437, as the menu shows it
  std::function<void()> show;  // runs the screen until the user leaves it
  // For exportScreens: keys (BIOS key words) that lead to further views of the screen;
  // the view after each one is an image of its own.
  std::vector<std::uint16_t> exportKeys = {};
};

// Boxes, scrolling, frames, banner, character table, desktops, mouse, keyboard routines
// and the print-screen redirect (screen_toolkit_screens.cpp).
std::vector<GalleryScreen> screenToolkitScreens();
// The dialogs and forms (dialog_screens.cpp).
std::vector<GalleryScreen> dialogScreens();
// The directory listings, the scan and number conversion (file_screens.cpp).
std::vector<GalleryScreen> fileScreens();
// The floppy drives, the disk check and the format dialog (floppy_screens.cpp).
std::vector<GalleryScreen> floppyScreens();

// Every screen, in menu order.
std::vector<GalleryScreen> allScreens();

// The menu: shows the screens' titles, runs the one chosen (digit or letter, arrows and
// Enter, or a click), and returns when the user presses Escape or picks "Quit".
void runGallery(const std::vector<GalleryScreen>& screens);

// Writes the menu and every screen as SVG images into `directory` (made when missing),
// each run headless as it shows itself before its first wait for input: "00-menu.svg",
// then one file per screen named after its number and title ("06-desktops-25-and-43-
// lines.svg"), and "-2", "-3", ... for the views after its exportKeys. False, with the
// reason in `whyNot`, when a file cannot be written.
bool exportScreens(const std::vector<GalleryScreen>& screens, const std::string& directory,
                   std::string& whyNot);

// ---- Helpers for the screens -----------------------------------------------------------

// Clears a 25-line screen to grey on black and shows `title` in the top bar and `help`
// in the bottom bar (both code page 437). The cursor is hidden.
void beginScreen(const std::string& title, const std::string& help);

// Waits (without using the CPU) for a key or a click and returns the toolkit key code, 0
// for a click (its cell in column and row).
std::int16_t waitEvent(std::int16_t& column, std::int16_t& row);
std::int16_t waitEvent();

// Waits until Escape or Enter, or a click; for screens that only show something.
void waitToLeave();

// Writes `text` at (row, column) in foreground on background, with the pointer hidden.
void put(int row, int column, const std::string& text, int foreground = 7, int background = 0);

// Rows row1..row2 filled with `word` repeated, in foreground on background.
void paintPattern(int row1, int row2, const std::string& word, int foreground, int background);

// printf into a std::string (at most 255 bytes).
template <class... Args>
std::string format(const char* pattern, Args... args) {
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, pattern, args...);
  return buffer;
}

// `text` cut or filled with blanks to `width` characters.
inline std::string padded(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

// `text` without the blanks at its end, as a field gives back what was typed.
inline std::string withoutTrailingBlanks(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// A message box at row 8, column 10 with `text` (lines split by "|") and an OK button.
void tell(const std::string& text);

}  // namespace torvane::gallery
