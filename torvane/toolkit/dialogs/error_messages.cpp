/*
 * Turns a run-time error number into German text for a message box, where "|" cuts the lines: the
 * table's text for a number it holds, otherwise a general one naming the number.
 */
#include "torvane/toolkit/dialogs/error_messages.hpp"

#include "torvane/console/console.hpp"
#include "torvane/console/error_texts.hpp"

namespace torvane::toolkit {

using namespace torvane::platform::literals;

void errorMessageText(std::int16_t errorNumber, std::string& message, std::int16_t& errorMarker) {
  if (const auto* e = console::findErrorEntry(errorNumber)) {
    message = e->text;
    errorMarker = e->marker;
    return;
  }
  // The run time writes numbers with a leading blank unless they are negative.
  const std::string number =
      (errorNumber >= 0 ? " " : "") + std::to_string(errorNumber);
  // Number 7 gives the line " 7" and -7 gives "-7".
  message = "Es ist ein Fehler mit der Nummer|"_cp437 + number + "|" +
            "aufgetreten.|Bitte notieren Sie diese Nummer|"_cp437 +
            "und setzen sich mit Fa. Velmora GmbH in|"_cp437 + "Verbindung.|"_cp437 +
            "|Bitte wählen Sie jetzt Abbruch."_cp437;
}

}  // namespace torvane::toolkit
