/*
 * Tests three dialog helpers: text scrambling, setting a file's DOS attributes, and turning an
 * error number into its German message. Errors raised along the way are caught by a
 * console::ErrorScope, whose answer decides whether the call resumes or is left. The attribute
 * call is seen from two sides, as the registers and bytes that reach interrupt 21h and as the mode
 * bits of a real file.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/support/toolkit_fixture.hpp"
#include "torvane/console/errors.hpp"
#include "torvane/platform/headless/headless.hpp"
#include "torvane/platform/text/cp437.hpp"
#include "torvane/toolkit/dialogs/error_messages.hpp"
#include "torvane/toolkit/dialogs/file_attributes.hpp"
#include "torvane/toolkit/dialogs/scrambler.hpp"

namespace torvane::toolkit {
namespace {

// Takes ints because codes such as 194 do not fit a signed char, and goes by the length of the
// list, so a 0 in the middle is kept.
std::string bytes(std::initializer_list<int> codes) {
  std::string out;
  for (int c : codes) out.push_back(static_cast<char>(c));
  return out;
}

// Codes 1 to 127 are doubled, so 'a' (97) becomes 194. The German letters lie above 127 in code
// page 437 and would overflow a byte, so each gets an odd code from 1 to 17 instead. Doubled codes
// are even, which keeps the way back unambiguous.
TEST(Scrambler, ScramblesAndUnscramblesInPlace) {
  struct Case {
    const char* name;
    std::string plain, scrambled;
  };
  // In the third case the 0 ends the work: 'b' stays 98, and the 200 behind it, which would raise
  // an error if reached, is never looked at.
  const Case kCases[] = {
      {"letters doubled", "abc", bytes({194, 196, 198})},
      {"empty", "", ""},
      {"stops at code 0", bytes({'a', 0, 'b', 200}), bytes({194, 0, 'b', 200})},
      {"German letters as control codes", "äöüÄÖÜß"_cp437, bytes({1, 3, 5, 7, 11, 15, 17})},
      {"mixed", "Größe 1"_cp437, bytes({142, 228, 3, 17, 202, 64, 98})},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Headless pc;
    std::string text = c.plain;
    scrambleText(text);
    EXPECT_EQ(text, c.scrambled);
    unscrambleText(text);
    EXPECT_EQ(text, c.plain);
  }
}

TEST(Scrambler, EveryCodeUpTo127AndEachLetterComesBack) {
  Headless pc;
  std::string all;
  // Starts at 1 because a 0 would end the scrambling at once.
  for (int c = 1; c <= 127; ++c) all.push_back(static_cast<char>(c));
  all += "äöüÄÖÜß"_cp437;
  std::string text = all;
  scrambleText(text);
  ASSERT_EQ(text.size(), all.size());
  // Stops before the German letters at the end, whose codes are odd. The last one checked is 127,
  // which gives 254.
  for (std::size_t i = 0; i < 127; ++i) {
    EXPECT_EQ(static_cast<std::uint8_t>(text[i]) % 2, 0) << "code " << i + 1;
  }
  unscrambleText(text);
  EXPECT_EQ(text, all);
}

TEST(Scrambler, CodeAbove127RaisesErrorFiveWithTheStartDone) {
  Headless pc;
  std::vector<int> seen;
  console::ErrorScope scope([&] {
    seen.push_back(console::number(console::errorNumber()));
    return console::Resolution::ResumeNext;
  });
  std::string text = bytes({'a', 200, 'b'});
  scrambleText(text);
  EXPECT_EQ(seen, std::vector<int>{5});
  EXPECT_EQ(text, bytes({194, 200, 196}));  // resumed: the character stays, the rest goes on

  // Leave ends the call at the first error: 'a' and 'b' are already doubled in place, 233 raises
  // the error, and 'c' is never reached. run() returns true because the block was left.
  console::ErrorScope leave([&] { return console::Resolution::Leave; });
  text = bytes({'a', 'b', 233, 'c'});
  EXPECT_TRUE(leave.run([&] { scrambleText(text); }));
  EXPECT_EQ(text, bytes({194, 196, 233, 'c'}));
}

// Stands in for interrupt 21h and keeps what reaches it.
struct DosCall {
  Registers r;
  std::string name;  // the 66 bytes at DS:DX
  int calls = 0;
};

TEST(FileAttributes, HandsTheNameToDosInSixtyFiveBytes) {
  struct Case {
    std::string name, expected;  // expected: the 65 bytes DOS finds, then our NUL
  };
  const std::string seventy(70, 'n');
  // Short names are padded with blanks to 65 bytes, 5 + 60 for a.txt. A NUL at the end of the name
  // counts as one of its bytes, so b.txt gets 6 + 59. Of the 70 bytes in the last case, five are
  // cut.
  const Case kCases[] = {
      {"a.txt", "a.txt" + std::string(60, ' ') + '\0'},
      {std::string("b.txt\0", 6), std::string("b.txt\0", 6) + std::string(59, ' ') + '\0'},
      {seventy, std::string(65, 'n') + '\0'},
  };
  for (const auto& c : kCases) {
    Headless pc;
    Machine& m = pc.machine();
    DosCall seen;
    VectorGuard guard(m, 0x21, m.installService([&](Machine& mm, Registers& r) {
      ++seen.calls;
      // Has to be copied before ax is overwritten below, or the check for 4301h would see the
      // answer 2.
      seen.r = r;
      seen.name = mm.memory.readString(r.ds, r.dx, 66);
      r.ax = 2;  // file not found: not looked at
      r.setCarry(true);
    }));
    setFileAttributes(c.name, 0x21);
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.r.ax, 0x4301);
    EXPECT_EQ(seen.r.cx, 0x21);
    EXPECT_EQ(seen.r.ds, kAttributeNameBuffer.segment);
    EXPECT_EQ(seen.r.dx, kAttributeNameBuffer.offset);
    EXPECT_EQ(seen.name, c.expected) << "name of " << c.name.size() << " bytes";
  }
}

TEST(FileAttributes, SetsReadOnlyOnARealFileAndIgnoresAMissingOne) {
  TempWorkDir dir;
  Headless pc;
  std::ofstream(dir.path() / "daten.txt") << "x";
  setFileAttributes("daten.txt", 1);
  struct stat st {};
  ASSERT_EQ(stat((dir.path() / "daten.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0222, 0u);
  // Without bit 01h the file becomes writable again. Just the owner's bit is checked then, since
  // those of group and others can depend on the umask.
  setFileAttributes("daten.txt", 0x20);
  ASSERT_EQ(stat((dir.path() / "daten.txt").c_str(), &st), 0);
  EXPECT_NE(st.st_mode & 0200, 0u);

  int errors = 0;
  console::ErrorScope scope([&] {
    ++errors;
    return console::Resolution::ResumeNext;
  });
  setFileAttributes("fehlt.txt", 1);
  setFileAttributes("", 1);
  EXPECT_EQ(errors, 0);
}

TEST(ErrorMessages, ListedNumbersGiveTheirTextAndMarker) {
  struct Case {
    std::int16_t number;
    std::string text;
    std::int16_t marker;
  };
  const Case kCases[] = {
      {1, "NEXT ohne FOR.", 0},
      {4, "Außerhalb des DATA-Bereiches.", 0},
      {5, "Unzulässiger Funktionsaufruf.", 0},
      {17, "Programm kann nicht fortgeführt werden.", 0},
      {27, "Papier zu Ende! Bitte beheben.", 1},
      {40, "Variable benötigt.", 0},
      {50, "FIELD-Überlauf.", 0},
      {53, "Datei nicht gefunden!", 0},
      {68, "Gerät nicht verfügbar. Anderes Gerät wählen.", 1},
      {70, "Zugriff nicht gestattet! Schreibschutz entfernen.", 1},
      {71, "Diskette / Platte nicht bereit. Diskette einlegen.", 1},
      {72, "Datenträgerfehler!", 1},
      {73, "Unterstützung nicht verfügbar.", 1},
      {75, "Pfad/Datei-Zugriffsfehler.", 0},
      {76, "Pfad nicht gefunden!", 1},
      {80, "Unterstützung entfernt.", 1},
      {82, "ISAM-Table nicht gefunden.", 1},
      {84, "Ungültige Typ-Definition in TYPE.", 1},
      {85, "Kein Satz im Zugriff.", 1},
      {88, "Datenbank muß repariert werden mit ISAMREPR.EXE!", 0},
      {89, "Ungenügende Anzahl von ISAM-Puffern.", 0},
  };
  for (const auto& c : kCases) {
    std::string message;
    // Neither 0 nor 1, so a call that leaves the marker unset is noticed.
    std::int16_t marker = 7;
    errorMessageText(c.number, message, marker);
    EXPECT_EQ(platform::cp437ToUtf8(message), c.text) << "error " << c.number;
    EXPECT_EQ(marker, c.marker) << "error " << c.number;
  }
}

TEST(ErrorMessages, MarkerOneExactlyForTheErrorsAUserCanMend) {
  const std::vector<int> mendable = {27, 68, 70, 71, 72, 73, 76, 80, 82, 84, 85};
  const std::vector<int> unlisted = {15, 21, 22, 23, 28, 31, 32, 34, 36, 39, 41, 42, 43,
                                     44, 45, 46, 47, 48, 49, 60, 65, 66, 77, 78, 79};
  std::vector<int> ones, general;
  for (int n = 1; n <= 89; ++n) {
    std::string message;
    // A preset to recognise the general text by: that text leaves the marker alone, so a number
    // still showing -5 after the call is an unlisted one.
    std::int16_t marker = -5;
    errorMessageText(static_cast<std::int16_t>(n), message, marker);
    if (marker == 1) ones.push_back(n);
    if (marker == -5) general.push_back(n);
    if (marker != -5) {
      EXPECT_EQ(message.find('|'), std::string::npos) << "error " << n;
    }
  }
  EXPECT_EQ(ones, mendable);
  EXPECT_EQ(general, unlisted);
}

TEST(ErrorMessages, OtherNumbersGiveTheGeneralTextAndKeepTheMarker) {
  const std::string head = "Es ist ein Fehler mit der Nummer|";
  const std::string tail =
      "|aufgetreten.|Bitte notieren Sie diese Nummer|und setzen sich mit Fa. Velmora GmbH "
      "in|Verbindung.||Bitte wählen Sie jetzt Abbruch.";
  struct Case {
    std::int16_t number;
    std::string written;
  };
  // The number keeps a place for its sign, a blank from 0 upwards and a minus below. 15 is a gap
  // inside the list, 90 the first number past it, and the last two are the limits of int16_t.
  for (const auto& c : {Case{99, " 99"}, Case{15, " 15"}, Case{0, " 0"}, Case{-3, "-3"},
                        Case{90, " 90"}, Case{-32768, "-32768"}, Case{32767, " 32767"}}) {
    std::string message;
    std::int16_t marker = 42;
    errorMessageText(c.number, message, marker);
    EXPECT_EQ(platform::cp437ToUtf8(message), head + c.written + tail) << "error " << c.number;
    EXPECT_EQ(marker, 42);
  }
}

}  // namespace
}  // namespace torvane::toolkit
