#include "torvane/maximizer/saved_game_patch.hpp"

#include <span>

#include "torvane/console/console.hpp"
#include "torvane/console/files.hpp"
#include "torvane/platform/devices/video.hpp"
#include "torvane/platform/devices/machine.hpp"
#include "torvane/toolkit/input/field_editor.hpp"
#include "torvane/toolkit/input/key_codes.hpp"

namespace torvane::maximizer {

namespace {
using namespace console;
using platform::Video;

constexpr int kSavedGameFile = 1;

void drawPatchScreen() {
  setColor(7, 0);
  clearScreen();
  setColor(14, 5);
  locate(1, 1);
  printText(std::string(Video::kColumns, ' '), true);
  locate(1, 25);
  printText("Maximize Missiles, Bombs & Money", true);
  setColor(7, 0);
  locate(5, 2);
  printText("Enter full path & name of saved game with extension", true);
  locate(6, 2);
  printText("(i.e. 'c:\\games\\tq\\quebec-1.sav')", true);
}

// Offers the path field until it ends with Enter or a click; patchOk is set anew before
// every edit.
std::string readPath() {
  std::int16_t endKey = 0;
  std::string text;
  do {
    patchState().patchOk = true;
    text.clear();
    std::int16_t clickColumn = 0, clickRow = 0, buttons = 0;
    toolkit::editField(7, 2, 70, text, endKey, " ", 30, 14, 4, clickColumn, clickRow, buttons);
  } while (endKey != toolkit::key::kEnter);
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Gives file 1 back after a failed write without showing the error line a second time.
void closeQuietly() {
  ErrorScope quiet([] { return Resolution::ResumeNext; });
  closeFile(kSavedGameFile);
}
}  // namespace

PatchState& patchState() { return platform::pc().modules.get<PatchState>(); }

void patchSavedGame(const std::string& choice) {
  drawPatchScreen();
  const std::string path = readPath();

  // One open that never creates: the file checked is the file written, whatever happens
  // to the name meanwhile. A file that refuses writing opens for reading only, and the
  // first write shows the error line.
  openExistingFile(path, FileMode::Binary, kSavedGameFile);
  if (!patchState().patchOk) return;
  const std::string byteBuffer(1, '\xFF');
  std::span<const int> positions;
  if (choice == "3") {
    positions = kStockPositions;
  } else if (choice == "2") {
    positions = kMoneyPositions;
  }
  for (int position : positions) {
    putRecord(kSavedGameFile, position, byteBuffer);
    if (!patchState().patchOk) return closeQuietly();
  }
  // Closing flushes the bytes to the disk; a failure there is a failed patch too.
  closeFile(kSavedGameFile);
  if (!patchState().patchOk) return;

  locate(10, 1);
  printText("Order will be delivered before next mission.", true);
  printText("", true);
  printText("Press space to continue.", true);
  waitForKey();
}

Resolution patchErrorHandler() {
  locate(10, 10);
  setColor(7, 0);
  printText("Error in path / file. Please verify.", true);
  sleepSeconds(2);
  locate(10, 10);
  printText(std::string(40, ' '), true);
  patchState().patchOk = false;
  return Resolution::ResumeNext;
}

}  // namespace torvane::maximizer
