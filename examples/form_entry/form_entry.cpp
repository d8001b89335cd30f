// The form entry: the toolkit's forms, message box and error texts over numbered files.
#include "form_entry.hpp"

#include <cstdint>
#include <string>
#include <vector>

#include "torvane/console/errors.hpp"
#include "torvane/console/files.hpp"
#include "torvane/toolkit/dialogs/error_messages.hpp"
#include "torvane/toolkit/dialogs/form_fields.hpp"
#include "torvane/toolkit/dialogs/message_box.hpp"
#include "torvane/toolkit/input/key_codes.hpp"
#include "torvane/toolkit/screen/screen_utilities.hpp"

namespace torvane::examples {
namespace {

constexpr int kFile = 1;  // the toolkit's own numbers (250 and up) stay free

std::string withoutTrailingBlanks(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Appends the address to kAddressFile; false, after its error text in a box, when that fails.
bool save(const std::vector<std::string>& values) {
  std::string line;
  for (std::size_t i = 1; i < values.size(); ++i) line += (i > 1 ? ";" : "") + values[i];
  console::ErrorScope onError([] {
    std::string text;
    std::int16_t marker = 0, choice = 0;
    toolkit::errorMessageText(static_cast<std::int16_t>(console::number(console::errorNumber())),
                              text, marker);
    toolkit::messageBox(18, 10, text, "OK", "", "", choice);
    return console::Resolution::Leave;
  });
  const bool failed = onError.run([&] {
    console::openFile(kAddressFile, console::FileMode::Append, kFile);
    console::writeLine(kFile, line);
    console::closeFile(kFile);  // written and synced, or the error is raised here
  });
  if (failed) {  // the number is free again, even when closing fails too
    console::ErrorScope quiet([] { return console::Resolution::ResumeNext; });
    console::closeFile(kFile);
  }
  return !failed;
}

}  // namespace

int enterAddresses() {
  namespace key = toolkit::key;
  toolkit::paintDesktop(1);
  toolkit::showForm();
  toolkit::loadFieldTable();
  const auto count = static_cast<std::int16_t>(toolkit::fieldTable().lastRow());
  std::vector<std::string> values(static_cast<std::size_t>(count) + 1);
  int saved = 0;
  std::int16_t n = 1;
  for (;;) {
    std::string& value = values[static_cast<std::size_t>(n)];
    std::int16_t code = 0, buttons = 0, column = 0, row = 0;
    toolkit::editFormField(n, value, code, buttons, column, row);
    value = withoutTrailingBlanks(value);  // Enter hands the text back with one blank
    toolkit::showFieldText(n, value);
    if (code == key::kEscape) return saved;
    if (code == key::kShiftTab || code == key::kUp) {
      n = n == 1 ? count : static_cast<std::int16_t>(n - 1);
      continue;
    }
    if (n < count) {
      ++n;
      continue;
    }
    std::int16_t choice = 0;
    toolkit::messageBox(18, 24, "Adresse speichern?", "Ja", "Nein", "Ende", choice);
    if (choice == 3) return saved;
    if (choice == 1 && !save(values)) continue;  // the address stays on the form
    if (choice == 1) ++saved;
    for (std::int16_t i = 1; i <= count; ++i) {
      values[static_cast<std::size_t>(i)].clear();
      toolkit::showFieldText(i, "");
    }
    n = 1;
  }
}

}  // namespace torvane::examples
