/*
 * Runs a mouse-driven dialog that turns clicks into a FormatChoices and hands its command line to
 * the shell. Each cycle draws the whole screen, then loops: readEvent delivers a click or key,
 * areaAt maps the position to an Area, the switch updates the choices and drawControls shows them.
 * The start button leaves the inner loop, clears the screen, runs the command and begins a new
 * cycle with default choices. Only a confirmed question in reallyEnd returns to the caller.
 */
#include "torvane/toolkit/files/format_dialog.hpp"

#include "torvane/console/console.hpp"
#include "torvane/console/shell/shell.hpp"
#include "torvane/platform/text/cp437.hpp"
#include "torvane/toolkit/dialogs/buttons.hpp"
#include "torvane/toolkit/dialogs/message_box.hpp"
#include "torvane/toolkit/input/event_reader.hpp"
#include "torvane/toolkit/input/key_codes.hpp"
#include "torvane/toolkit/screen/frames.hpp"
#include "torvane/toolkit/screen/mouse.hpp"
#include "torvane/toolkit/screen/pointer_hidden.hpp"
#include "torvane/toolkit/screen/screen_utilities.hpp"

namespace torvane::toolkit {

namespace {

using namespace platform::literals;
namespace kind = button_kind;

// Hundredths of a second, so 0.2 s. readEvent reports a button that is still held as a new click;
// without the wait one press could flip the check box many times.
constexpr std::int16_t kClickDelay_cs = 20;
constexpr std::int16_t kBannerColour = 12;
constexpr int kEmptyLines = 20;

struct Option {
  const char* label;
  std::int16_t row, col;
};
// The order matters: the index here is matched with "AB" and, for kCapacities, with the value of
// FormatChoices::capacity.
constexpr Option kDrives[] = {{"A:", 6, 25}, {"B:", 6, 38}};
constexpr Option kCapacities[] = {
    {"1,44 MB", 8, 25}, {"1,2 MB", 8, 38}, {"720 KB", 9, 25}, {"360 KB", 9, 38}};
const std::string& systemFilesLabel() {
  static const std::string label = "Systemdateien übertragen"_cp437;
  return label;
}

// What a click on (row, column) does.
enum class Area { None, DriveA, DriveB, Capacity0, Capacity1, Capacity2, Capacity3, System,
                  Start, End };

// A clickable stretch of one screen row; both end columns belong to it. The table repeats the
// positions at which the controls are drawn, so moving a control means changing both.
struct ClickArea {
  std::int16_t row, first, last;
  Area area;
};
// clang-format off
constexpr ClickArea kAreas[] = {
    {6,  25, 30, Area::DriveA},    {6,  38, 43, Area::DriveB},
    {8,  25, 35, Area::Capacity0}, {8,  38, 47, Area::Capacity1},
    {9,  25, 34, Area::Capacity2}, {9,  38, 47, Area::Capacity3},
    {11, 12, 39, Area::System},
    {14, 12, 22, Area::Start},     {14, 60, 67, Area::End},
};
// clang-format on

Area areaAt(std::int16_t row, std::int16_t column) {
  for (const auto& a : kAreas) {
    if (row == a.row && column >= a.first && column <= a.last) return a.area;
  }
  return Area::None;
}

// Draws both option groups in full each time, so that the option chosen before loses its mark.
void drawControls(const FormatChoices& c) {
  for (std::size_t i = 0; i < 2; ++i) {
    const Option& o = kDrives[i];
    drawButtonState(o.label, o.row, o.col, kind::kOption, c.drive == "AB"[i] ? 1 : 0);
  }
  for (std::size_t i = 0; i < 4; ++i) {
    const Option& o = kCapacities[i];
    drawButtonState(o.label, o.row, o.col, kind::kOption,
                    c.capacity == static_cast<std::int16_t>(i) ? 1 : 0);
  }
  drawButtonState(systemFilesLabel(), 11, 12, kind::kCheck, c.systemFiles ? 1 : 0);
}

void drawDialog(const FormatChoices& c) {
  console::setColor(7, 0);
  console::clearScreen();
  paintDesktop(1);
  console::setColor(0, 7);
  printCentered(1, "Formatieren");
  printCentered(25, "Laufwerk und Kapazität mit der Maus wählen - Esc beendet"_cp437);
  std::int16_t width = 60, height = 13, style = 2;
  drawWindowFrame(0, 7, 4, 10, width, height, style);
  {
    PointerHidden drawing;
    console::setColor(0, 7);
    console::locate(6, 12);
    console::printText("Laufwerk: ");
    console::locate(8, 12);
    console::printText("Kapazität: "_cp437);
  }
  drawControls(c);
  drawButtonState("Starten", 14, 12, kind::kPush, 1);
  drawButton("Ende", 14, 60, kind::kPush);
  {
    PointerHidden drawing(/*hideCursor=*/true);
    console::setColor(0, 7);
    console::locate(13, 10);
    // One joint, 58 line characters and one joint make 60 columns, the window's width from column
    // 10.
    console::printText("╟"_cp437 + std::string(58, "─"_cp437[0]) + "╢"_cp437, true);
  }
  mouseShow();  // the pointer of this cycle, taken back by what ends it
}

bool reallyEnd() {
  std::int16_t choice = 0;
  messageBox(7, 20, "Wirklich beenden?", "Ja", "", "Nein", choice);
  return choice == 1;
}

}  // namespace

// Capacities 0 and 1 add no switch. Drive B with 720 KB and system files gives "format B: /N:09
// /T:80 /s".
std::string FormatChoices::commandLine() const {
  std::string line = "format ";
  line += drive == 'B' ? "B:" : "A:";
  if (capacity == 2) line += " /N:09 /T:80";
  if (capacity == 3) line += " /4";
  if (systemFiles) line += " /s";
  return line;
}

void formatDialog() {
  for (;;) {
    FormatChoices choices;  // every cycle starts from A:, 1,44 MB and no system files
    drawDialog(choices);
    bool start = false;
    while (!start) {
      // A key press leaves row and column at 0, which lies in no click area, so keys end up at
      // Area::None.
      std::int16_t key = 0, column = 0, row = 0, buttons = 0;
      readEvent(key, column, row, buttons, kClickDelay_cs);
      if (key == key::kEscape) {
        if (reallyEnd()) return;  // the pointer stays shown
        row = column = 0;
      }
      switch (areaAt(row, column)) {
        case Area::None: break;
        case Area::DriveA: choices.drive = 'A'; break;
        case Area::DriveB: choices.drive = 'B'; break;
        case Area::Capacity0: choices.capacity = 0; break;
        case Area::Capacity1: choices.capacity = 1; break;
        case Area::Capacity2: choices.capacity = 2; break;
        case Area::Capacity3: choices.capacity = 3; break;
        case Area::System: choices.systemFiles = !choices.systemFiles; break;
        case Area::Start: start = true; break;
        case Area::End:
          if (reallyEnd()) {
            mouseHide();
            return;
          }
          break;
      }
      if (!start) drawControls(choices);
    }
    // Takes back the pointer shown by drawDialog before the screen is given to the command.
    mouseHide();
    console::setColor(7, 0);
    console::clearScreen();
    showBanner(kBannerColour, " Abbruch mit CTRL-C / STRG-C ");
    // From row 13 on, the line ends scroll the banner up to rows 3 to 5.
    for (int i = 0; i < kEmptyLines; ++i) console::printText("", true);
    console::runShell(choices.commandLine());
  }
}

}  // namespace torvane::toolkit
