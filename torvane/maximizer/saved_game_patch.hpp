#pragma once
// The program's one real job: writing 255 at fixed positions of a saved game.
#include <string>

#include "torvane/console/errors.hpp"

namespace torvane::maximizer {

// Positions (counted from 1) that choice "3" (missiles and bombs) and "2" (money) write.
inline constexpr int kStockPositions[] = {368, 370, 372, 374, 376, 378, 380, 382, 384};
inline constexpr int kMoneyPositions[] = {394, 395};

struct PatchState {
  bool patchOk = true;  // false once the error handler has run for the current path
};
PatchState& patchState();

// Asks for the saved game's path, probes the file, writes the bytes for `choice` ("2" or
// "3"), makes them durable and confirms. Any failure shows the error line and returns to
// the menu; nothing more is written after a failed step and no confirmation is shown.
void patchSavedGame(const std::string& choice);

// The program's run-time error handler: shows "Error in path / file. Please verify." on
// row 10 for two seconds (a key ends the wait early and stays for the next field), erases
// it, clears patchOk and resumes after the failing statement.
console::Resolution patchErrorHandler();

}  // namespace torvane::maximizer
