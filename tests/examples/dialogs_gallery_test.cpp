/*
 * Drives the gallery's dialog screens with scripted keys and clicks on a headless machine and
 * checks the text they leave on the screen. Each test first queues its whole script on pc_, with
 * snap steps that keep the screen's text under a name, and then calls show with a screen's title.
 * The queued input is used up while that screen runs, so a script has to end with the key that
 * leaves it. Only after show returns do the named texts in seen_ exist for the checks.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "gallery.hpp"
#include "screen_script.hpp"
#include "tests/support/toolkit_fixture.hpp"
#include "tools/records/record_text.hpp"
#include "torvane/platform/devices/bios_keys.hpp"
#include "torvane/platform/headless/headless.hpp"

namespace torvane::gallery {
namespace {

using platform::Headless;
namespace keys = platform::keys;

// A file that cannot be opened gives an empty string, not an error, so a wrong path shows up only
// later as a form or buttons missing from the screen.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The example files, made from their descriptions in a directory of the test's own.
class DialogScreens : public ::testing::Test, protected testing::ScreenScript {
 protected:
  DialogScreens() {
    const std::string examples = std::string(TORVANE_SOURCE_DIR) + "/examples/forms/";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // a test opens the file.
    std::ofstream(dir_.path() / "EINFELD.DAT", std::ios::binary)
        << tools::buildRecords(readFile(examples + "example_form.txt")).bytes;
    std::ofstream(dir_.path() / "einknopf.dat", std::ios::binary)
        << tools::buildRecords(readFile(examples + "example_buttons.txt")).bytes;
  }

  // Declared before pc_, so the directory is there first and outlives the machine.
  toolkit::testing::TempWorkDir dir_;
  Headless pc_;

  platform::Headless& headless() override { return pc_; }
  std::vector<GalleryScreen> screens() const override { return dialogScreens(); }
};

TEST_F(DialogScreens, MessageBoxesWithOneTwoAndThreeButtons) {
  pc_.type("1").run(snap("one")).key(keys::kEnter);
  pc_.type("2").run(snap("two")).type("n").run(snap("after two"));
  // Focus starts on the first button, so two Tabs reach the third and Enter reports button 3,
  // Abbruch.
  pc_.type("3").run(snap("three")).key(keys::kTab).key(keys::kTab).key(keys::kEnter);
  pc_.run(snap("after three")).key(keys::kEscape);
  show("Message box");
  expectShown("one", "│ < OK >");
  expectShown("two", "< Ja >");
  expectShown("two", "gespeichert werden?");
  expectShown("after two", "chose button 2: Nein");
  expectShown("three", "< Wiederholen >   < Ignorieren >        < Abbruch >");
  expectShown("after three", "chose button 3: Abbruch");
}

TEST_F(DialogScreens, SelectionListOverThirtyEntries) {
  pc_.key(keys::kPageDown).wait(1).run(snap("paged"));
  // The page now runs from KAPITEL12 on, so the click on row 7 lands on entry 14 and not on one of
  // the first page; the click on row 18 confirms it.
  pc_.click(7, 35).wait(1).click(18, 32).wait(1).run(snap("chosen")).key(keys::kEnter);
  pc_.type("a").run(snap("cancelled")).key(keys::kEscape);
  show("Selection list");
  expectShown("paged", "│ │ KAPITEL12.TXT");
  expectShown("paged", "│ │ KAPITEL22.TXT");
  expectShown("chosen", "selectFromList returned 14: KAPITEL14.TXT");
  expectShown("cancelled", "selectFromList returned 0: nothing chosen");
}

TEST_F(DialogScreens, ButtonKindsAndStates) {
  // t and n each flip a check box, while s and m each choose a radio button and so unmark its
  // neighbour.
  pc_.run(snap("start")).type("t").type("s").type("n").type("m").run(snap("changed"));
  pc_.type("e").run(snap("erased")).type("d").run(snap("drawn")).key(keys::kEscape);
  show("Buttons");
  expectShown("start", "< Abbruch >   < OK >");
  expectShown("start", "[ ] Ton");
  expectShown("start", "(♦) Farbe");
  expectShown("start", "[X] Newsletter");
  expectShown("start", "(♦) Per Post");
  expectShown("changed", "[X] Ton");
  expectShown("changed", "(♦) Schwarzweiß");
  expectShown("changed", "[ ] Newsletter");
  expectShown("changed", "(♦) Per E-Mail");
  EXPECT_EQ(seen_["erased"].find("Newsletter"), std::string::npos) << seen_["erased"];
  // Per Post lost its mark to Per E-Mail before the erase, so this shows that drawing again keeps
  // the changed state.
  expectShown("drawn", "( ) Per Post");
}

TEST_F(DialogScreens, FormEditedFieldByField) {
  // The letter in 12a345 is refused by the PLZ field, which leaves 12345 both on the form and in
  // the saved values.
  pc_.type("Erika").key(keys::kTab).type("Hauptstr. 1").key(keys::kEnter).type("12a345");
  pc_.key(keys::kEnter).run(snap("typed"));
  pc_.click(17, 10).wait(1).run(snap("saved")).key(keys::kEnter);
  pc_.click(3, 12).wait(1).key(platform::keys::fKey(2)).run(snap("blanked"));
  pc_.key(keys::kEscape);
  show("Form from EINFELD.DAT");
  expectShown("typed", "│ Name: Erika");
  expectShown("typed", "│ Straße: Hauptstr. 1");
  expectShown("typed", "│ PLZ: 12345   Ort:");
  expectShown("typed", "< Speichern      >");
  expectShown("saved", "Feld 1: Erika");
  expectShown("saved", "Feld 3: 12345");
  EXPECT_EQ(seen_["blanked"].find("Erika"), std::string::npos) << seen_["blanked"];
}

TEST_F(DialogScreens, ErrorTextsInAMessageBox) {
  pc_.run(snap("first"));
  // Each w goes on to the next number; six of them lead from 53 to 99, which has only the general
  // text and marker -1.
  for (int i = 0; i < 6; ++i) pc_.type("w");
  pc_.run(snap("general")).type("a");
  show("Error texts");
  expectShown("first", "errorMessageText(53): marker 0");
  expectShown("first", "Datei nicht gefunden!");
  expectShown("general", "errorMessageText(99): marker -1");
  expectShown("general", "Es ist ein Fehler mit der Nummer");
  expectShown("general", "Bitte wählen Sie jetzt Abbruch.");
}

TEST_F(DialogScreens, ErrorTextsFooterNamesTheKeysTheBoxTakes) {
  // Escape leaves the box standing at 53, so the script needs the a to get out, and the footer
  // must not offer Esc.
  pc_.run(snap("first")).key(keys::kEscape).run(snap("after Escape")).type("a");
  show("Error texts");
  expectShown("first", "W or Enter: Weiter, the next number   A: Abbruch, back to the menu");
  EXPECT_EQ(seen_["first"].find("Esc"), std::string::npos) << "the box takes no Escape";
  expectShown("after Escape", "errorMessageText(53)");
}

}  // namespace
}  // namespace torvane::gallery
