// The toolkit's dialogs, whole screens, against the golden files in tests/golden/.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/golden.hpp"
#include "tests/support/toolkit_fixture.hpp"
#include "torvane/console/console.hpp"
#include "torvane/toolkit/dialogs/buttons.hpp"
#include "torvane/toolkit/dialogs/form_fields.hpp"
#include "torvane/toolkit/dialogs/message_box.hpp"
#include "torvane/toolkit/dialogs/records.hpp"
#include "torvane/toolkit/dialogs/selection_list.hpp"

namespace torvane::toolkit {
namespace {

using test_support::expectScreenMatchesGolden;

// messageBox does not return until it is answered, so the keys and the snapshot are queued
// beforehand. The snapshot stands between Tab and Enter because the box is gone once the call
// returns.
TEST(GoldenDialog, MessageBoxWithThreeButtonsOverAPattern) {
  Headless pc;
  paintPattern(pc.machine());
  pc.key(keys::kTab)  // the focus on button 2
      .run([](Headless& h) { expectScreenMatchesGolden(h, "message_box"); })
      .key(keys::kEnter);
  std::int16_t choice = 0;
  messageBox(6, 12, "Die Datei ist schon da.|Überschreiben?"_cp437, "Ja", "Nein", "Abbruch",
             choice);
  EXPECT_EQ(choice, 2);
}

// The list starts at row 4 with its border, so the entries begin on row 5 and a click on row 7
// hits the third. Enter then confirms it and 3 comes back.
TEST(GoldenDialog, SelectionListWithAnEntrySelected) {
  Headless pc;
  paintPattern(pc.machine());
  std::vector<std::string> items = {"", "AUTOEXEC.BAT", "CONFIG.SYS", "SPIEL.EXE", "README.TXT"};
  pc.click(7, 40)  // the third entry
      .wait(1)
      .run([](Headless& h) { expectScreenMatchesGolden(h, "selection_list"); })
      .key(keys::kEnter);
  EXPECT_EQ(selectFromList(items, 4, 14, 4), 3);
}

// Fixes type, click delay and colours, so that the form below varies in position, length, label
// and label placement alone: 'l' puts the label left of the input area, 'o' above it.
FieldRecord field(std::int16_t row, std::int16_t column, std::int16_t length, std::string label,
                  char place) {
  FieldRecord f;
  f.row = row;
  f.column = column;
  f.length = length;
  f.label = std::move(label);
  f.type = ' ';
  f.clickDelay = 20;
  f.foreground = 15;
  f.background = 1;
  f.labelPosition = place;
  return f;
}

TEST(GoldenDialog, FormWithButtons) {
  // Set up before the machine, so that EINFELD.DAT is found in the current directory.
  TempWorkDir dir;
  test_support::writeAll(dir.path() / "EINFELD.DAT",
                         encodeFieldRecord(field(4, 5, 30, "Name", 'l')) +
                             encodeFieldRecord(field(6, 5, 20, "Straße"_cp437, 'l')) +
                             encodeFieldRecord(field(8, 5, 40, "Bemerkung", 'o')));
  Headless pc;
  paintPattern(pc.machine());
  showForm();
  showFieldText(1, "Erika Mustermann");
  // The form has to be on the screen already, since its frame would cover the buttons. The
  // separator stands three rows below the lowest field, 8 + 3 = 11, which puts the buttons just
  // under it.
  drawButtonState("Speichern", 12, 5, button_kind::kPush, 1);
  drawButton("Abbruch", 12, 20, button_kind::kPush);
  drawButtonState("Drucken", 12, 33, button_kind::kCheck, 1);
  expectScreenMatchesGolden(pc, "form");
}

}  // namespace
}  // namespace torvane::toolkit
