/*
 * Checks the binary field and button records of the dialogs, the text descriptions they are built
 * from, and the command that converts between the two. The layout tests pin the byte order with
 * hand-written bytes, and the text tests then use encodeFieldRecord and encodeButtonRecord to
 * state what buildRecords must produce. describeRecords goes the opposite way, and its output is
 * fed back into buildRecords. The last two tests go through files in a temporary directory: one
 * draws the example form on a headless screen, the other runs the program through a shell and
 * reads its captured output.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/toolkit_fixture.hpp"
#include "tools/records/record_text.hpp"
#include "torvane/platform/headless/headless.hpp"
#include "torvane/platform/text/cp437.hpp"
#include "torvane/toolkit/dialogs/buttons.hpp"
#include "torvane/toolkit/dialogs/form_fields.hpp"
#include "torvane/toolkit/dialogs/records.hpp"

namespace torvane::toolkit {
namespace {

using tools::buildRecords;
using tools::describeRecords;
using tools::RecordKind;
using tools::RecordTextError;

// Takes int rather than char so that codes such as 0xFF can stand in a braced list; as a signed
// char they would be a narrowing error. Character literals mix in freely because they widen to
// int.
std::string bytes(std::initializer_list<int> codes) {
  std::string out;
  for (int c : codes) out.push_back(static_cast<char>(c));
  return out;
}

// Binary mode keeps record bytes such as 0x0A unchanged on platforms that translate line ends. A
// file that cannot be opened gives an empty string, not an error.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Words are little-endian: 0x2C, 0x01 is 0x012C, or 300. The one-byte type at offset 28 pushes the
// click delay to offset 29 and the colours to 31 and 33, so the record cannot be read as an array
// of aligned words.
TEST(Records, FieldLayoutHasItsWordsAtOddOffsets) {
  const std::string raw =
      bytes({0x34, 0x12,                          // unused
             0x05, 0x00, 0x03, 0x00, 0x0A, 0x00,  // row 5, column 3, length 10
             'N',  'a',  'm',  'e',  ' ',  ' ',  ' ', ' ', ' ', ' ',
             ' ',  ' ',  ' ',  ' ',  ' ',  ' ',  ' ', ' ', ' ', ' ',  // label, 20 bytes
             'A',                                                     // type
             0x2C, 0x01,                                              // click delay 300
             0x0F, 0x00, 0xFF, 0xFF,                                  // fg 15, bg -1
             'o'});
  ASSERT_EQ(raw.size(), FieldRecord::kBytes);
  const FieldRecord f = decodeFieldRecord(raw);
  EXPECT_EQ(f.unused, 0x1234);
  EXPECT_EQ(f.row, 5);
  EXPECT_EQ(f.column, 3);
  EXPECT_EQ(f.length, 10);
  // The decoder keeps the blanks that fill the label to its 20 bytes.
  EXPECT_EQ(f.label, "Name" + std::string(16, ' '));
  EXPECT_EQ(f.type, 'A');
  EXPECT_EQ(f.clickDelay, 300);
  EXPECT_EQ(f.foreground, 15);
  EXPECT_EQ(f.background, -1);
  EXPECT_EQ(f.labelPosition, 'o');
  // Encoding has to give back the unused word too, so a record survives reading and writing
  // unchanged.
  EXPECT_EQ(encodeFieldRecord(f), raw);
}

TEST(Records, ButtonLayoutAndShortInput) {
  const std::string raw = bytes({0,   0,   'S', 't', 'a', 'r',  't',  'e',  'n',  ' ',  ' ',
                                 ' ', ' ', ' ', ' ', ' ', 0x14, 0x00, 0x05, 0x00, 0x02, 0x00});
  ASSERT_EQ(raw.size(), ButtonRecord::kBytes);
  const ButtonRecord b = decodeButtonRecord(raw);
  EXPECT_EQ(b, (ButtonRecord{0, "Starten       ", 20, 5, 2}));
  EXPECT_EQ(encodeButtonRecord(b), raw);

  // A short record reads as if padded with NUL bytes; a long label is cut.
  const ButtonRecord shortOne = decodeButtonRecord(raw.substr(0, 17));
  // The label ends at offset 15, so 17 bytes hold only the low byte of the row. The high byte
  // reads as 0 and the row is still 20.
  EXPECT_EQ(shortOne.row, 0x14);
  EXPECT_EQ(shortOne.column, 0);
  EXPECT_EQ(shortOne.kind, 0);
  EXPECT_EQ(decodeFieldRecord("").row, 0);
  EXPECT_EQ(encodeButtonRecord({0, std::string(20, 'x'), 1, 1, 1}).substr(2, 14),
            std::string(14, 'x'));
}

// The description mixes CRLF and LF line ends, an empty line, an indented comment, keys in
// different orders and a last line without a line end. None of these may change the records or
// their order.
TEST(RecordText, BuildsRecordsFromADescription) {
  const std::string description =
      "# buttons\r\n"
      "\n"
      "button row=20 column=5 kind=push label=\"Starten\"\r\n"
      "   # indented comment\n"
      "button label=\"Größe\" kind=3 column=63 row=24 unused=-2\n"
      "button row=1 column=1 kind=check label=\"\\\"q\\\" \\\\ \\x04\"";
  const auto built = buildRecords(description);
  EXPECT_EQ(built.kind, RecordKind::Buttons);
  EXPECT_EQ(built.records, 3);
  // The kind can be a name or its number: push is stored as 1, check as 2, and 3 is written as a
  // number here. Labels go from UTF-8 to one byte per character in code page 437, so the ö and ß
  // of the second label take one byte each.
  EXPECT_EQ(built.bytes, encodeButtonRecord({0, "Starten", 20, 5, 1}) +
                             encodeButtonRecord({-2, "Größe"_cp437, 24, 63, 3}) +
                             encodeButtonRecord({0, "\"q\" \\ \x04", 1, 1, 2}));

  const auto fields = buildRecords(
      "field row=3 column=3 length=10 label=\"Name\"\n"
      "field row=21 column=76 length=2 label=\"\" type=\"N\" delay=0 fg=31 bg=15 place=above\n");
  // The first field gives only row, column, length and label, so the values from type onwards are
  // the defaults that buildRecords fills in. The second field sets those keys itself, which shows
  // that a given 0 for the delay is kept and not replaced by 20.
  FieldRecord defaults;
  defaults.row = 3;
  defaults.column = 3;
  defaults.length = 10;
  defaults.label = "Name";
  defaults.type = ' ';
  defaults.clickDelay = 20;
  defaults.foreground = 15;
  defaults.background = 1;
  defaults.labelPosition = 'l';
  FieldRecord full{0, 21, 76, 2, "", 'N', 0, 31, 15, 'o'};
  EXPECT_EQ(fields.kind, RecordKind::Fields);
  EXPECT_EQ(fields.bytes, encodeFieldRecord(defaults) + encodeFieldRecord(full));
}

TEST(RecordText, RefusesWhatTheToolkitCouldNotUse) {
  struct Case {
    std::string text;
    int line;
    std::string reason;  // a part of it
  };
  const Case kCases[] = {
      {"", 0, "no record"},
      {"# only a comment\n\n", 0, "no record"},
      {"knopf row=1\n", 1, "\"button\" or \"field\""},
      {"\nbutton row=1 column=1 kind=push\n", 2, "needs label="},
      {"button row=25 column=1 kind=push label=\"x\"\n", 1, "row 25 is outside 1..24"},
      {"button row=1 column=64 kind=push label=\"x\"\n", 1, "column 64 is outside 1..63"},
      {"button row=1 column=1 kind=round label=\"x\"\n", 1, "kind must be one of"},
      {"button row=1 column=1 kind=4 label=\"x\"\n", 1, "kind must be one of"},
      {"button row=1 column=1 kind=push label=\"fünfzehn Zeichen\"\n", 1, "longer than 14"},
      {"button row=1 column=1 kind=push label=x\n", 1, "double quotes"},
      {"button row=1 column=1 kind=push label=\"x\n", 1, "closing quote"},
      {"button row=1 column=1 kind=push label=\"\\q\"\n", 1, "unknown escape"},
      {"button row=1 column=1 kind=push label=\"\\x4\"\n", 1, "unknown escape"},
      {"button row=1 column=1 kind=push label=\"€\"\n", 1, "code page 437"},
      {"button row=1 column=1 kind=push label=\"\xC3\"\n", 1, "not UTF-8"},
      {"button row=1 column=1 kind=push label=\"a\tb\"\n", 1, "control character"},
      {"button row=1 row=2 column=1 kind=push label=\"x\"\n", 1, "row given twice"},
      {"button row=1 column=1 kind=push label=\"x\" colour=3\n", 1, "unknown key colour"},
      {"button row=x1 column=1 kind=push label=\"x\"\n", 1, "whole number"},
      {"button row=99999 column=1 kind=push label=\"x\"\n", 1, "outside 1..24"},
      {"button row=99999999999 column=1 kind=push label=\"x\"\n", 1, "whole number"},
      {"button row=1 column=1 kind=push label=\"x\"y\n", 1, "blank must follow"},
      {"button row=1 column=1 kind=push label=\"x\" junk\n", 1, "key=value"},
      {"button row=1 column=1 kind=push label=\"x\"\nfield row=3 column=3 length=1 label=\"a\"\n",
       2, "different files"},
      {"field row=2 column=3 length=1 label=\"a\"\n", 1, "row 2 is outside 3..21"},
      {"field row=3 column=77 length=1 label=\"a\"\n", 1, "column 77 is outside 3..76"},
      {"field row=3 column=3 length=0 label=\"a\"\n", 1, "length 0 is outside"},
      // "Name: " takes columns 60..65, so the input area may be 14 cells long.
      {"field row=3 column=60 length=15 label=\"Name\"\n", 1, "length 15 is outside 1..14"},
      {"field row=3 column=3 length=1 label=\"a\" type=\"AB\"\n", 1, "longer than 1"},
      {"field row=3 column=3 length=1 label=\"a\" type=\"\"\n", 1, "one character"},
      {"field row=3 column=3 length=1 label=\"a\" place=right\n", 1, "left, above"},
      {"field row=3 column=3 length=1 label=\"a\" fg=32\n", 1, "fg 32 is outside 0..31"},
      {"field row=3 column=3 length=1 label=\"a\" delay=-1\n", 1, "delay -1 is outside"},
      {"field row=3 column=3 length=1 label=\"123456789012345678901\"\n", 1, "longer than 20"},
  };
  // The loop catches the exception itself because both its line and its reason are compared.
  // ADD_FAILURE does not stop the test, so one description that builds by mistake does not hide
  // the results of the later cases.
  for (const auto& c : kCases) {
    try {
      buildRecords(c.text);
      ADD_FAILURE() << "built: " << c.text;
    } catch (const RecordTextError& e) {
      EXPECT_EQ(e.line(), c.line) << c.text;
      EXPECT_NE(e.reason().find(c.reason), std::string::npos) << c.text << " -> " << e.reason();
    }
  }
  // The accepted side of the limit: the label fills columns 60..65 and 14 input cells fill 66..79.
  // With 15 cells the field would reach column 80.
  EXPECT_TRUE(buildRecords("field row=3 column=60 length=14 label=\"Name\"\n").records == 1);
}

// The labels and types are chosen to be hard to write as text: leading blanks, a control byte, a
// quote, a backslash, and a type byte above 0x7F, which has to become UTF-8 and then a single byte
// again.
TEST(RecordText, DescriptionBuildsTheSameBytesAgain) {
  FieldRecord odd{-7, 4, 5, 6, "  Lücke\x01\"\\", 'Z', 150, 4, 14, 'o'};
  const std::string fieldBytes =
      encodeFieldRecord(odd) + encodeFieldRecord({0, 21, 76, 1, "", '\xE1', 0, 0, 0, 'l'});
  const std::string text = describeRecords(RecordKind::Fields, fieldBytes);
  EXPECT_EQ(text.substr(0, 1), "#");
  EXPECT_EQ(buildRecords(text).bytes, fieldBytes) << text;

  const std::string buttonBytes =
      encodeButtonRecord({3, "Größe"_cp437, 2, 3, 1}) + encodeButtonRecord({0, "", 24, 63, 3});
  const std::string buttons = describeRecords(RecordKind::Buttons, buttonBytes);
  // The blanks or NULs that fill up the stored label do not appear between the quotes, and a
  // nonzero unused word is written out so that it is not lost.
  EXPECT_NE(buttons.find("kind=push label=\"Größe\" unused=3"), std::string::npos) << buttons;
  EXPECT_EQ(buildRecords(buttons).bytes, buttonBytes);
}

TEST(RecordText, DescribesAnyBytesAndNotesAPartialRecord) {
  EXPECT_EQ(describeRecords(RecordKind::Buttons, ""),
            "# Buttons (einknopf.dat), one per line; made with torvane-records.\n");
  // 71 bytes are one field record of 36 and a rest of 35. Words of 0xFF bytes read as -1, and the
  // byte 0xFF is the no-break space in code page 437.
  const std::string text = describeRecords(RecordKind::Fields, std::string(71, '\xFF'));
  EXPECT_NE(text.find("field row=-1 column=-1 length=-1"), std::string::npos) << text;
  EXPECT_NE(text.find("place=\"\u00A0\""), std::string::npos) << text;
  EXPECT_NE(text.find("# 35 trailing bytes"), std::string::npos) << text;
  // A dump shows values outside the permitted ranges as they are, but buildRecords still refuses
  // them, here because row -1 is not within 3..21.
  EXPECT_THROW(buildRecords(text), RecordTextError);
}

TEST(RecordText, ExampleFormIsAFormTheToolkitDraws) {
  testing::TempWorkDir dir;
  const std::string examples = std::string(TORVANE_SOURCE_DIR) + "/examples/forms/";
  const auto form = buildRecords(readFile(examples + "example_form.txt"));
  const auto buttons = buildRecords(readFile(examples + "example_buttons.txt"));
  ASSERT_EQ(form.kind, RecordKind::Fields);
  ASSERT_EQ(buttons.kind, RecordKind::Buttons);
  // The stream is a temporary, so it is closed and its data written by the end of the statement,
  // before the form is drawn.
  std::ofstream(dir.path() / "EINFELD.DAT", std::ios::binary) << form.bytes;
  std::ofstream(dir.path() / "einknopf.dat", std::ios::binary) << buttons.bytes;

  platform::Headless pc;
  showForm();
  drawStoredButton(1);
  drawStoredButton(2);
  EXPECT_NE(pc.text().find("Straße: "), std::string::npos) << pc.text();
  // The label is padded to its 14 cells between "< " and " >", which leaves six blanks after the
  // nine letters.
  EXPECT_NE(pc.text().find("< Speichern      >"), std::string::npos) << pc.text();
  // The buttons lie inside the frame, below its separator.
  expectTextAt(pc, 16, 1, "├");
  // With the separator on row 16 and the lower border on row 18, row 17 is the one left for the
  // buttons.
  expectTextAt(pc, 18, 1, "└");
}

// The command itself, as a user runs it.
class Tool : public ::testing::Test {
 protected:
  // Returns the exit code, or -1 if the command did not exit normally. The shell splits the
  // arguments at blanks. Both output files are overwritten by each run, so out() and err()
  // describe the latest run only and must be read before the next one.
  int run(const std::string& arguments) {
    const std::string command = std::string(TORVANE_BINARY_DIR) + "/torvane-records " + arguments +
                                " >" + (dir_.path() / "out").string() + " 2>" +
                                (dir_.path() / "err").string();
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string path(const char* name) const { return (dir_.path() / name).string(); }
  std::string out() const { return readFile(path("out")); }
  std::string err() const { return readFile(path("err")); }

  // The test framework makes a new fixture object for each test, so files are not shared between
  // tests.
  testing::TempWorkDir dir_;
};

// Exit code 1 means that a well-formed command failed, for example on a bad description or a
// missing input file; 2 means that the command line itself was wrong.
TEST_F(Tool, BuildsDumpsAndReportsWhereADescriptionIsWrong) {
  std::ofstream(path("form.txt")) << "# Form\nfield row=5 column=3 length=8 label=\"Straße\"\n";
  ASSERT_EQ(run("build " + path("form.txt") + " " + path("EINFELD.DAT")), 0) << err();
  EXPECT_EQ(readFile(path("EINFELD.DAT")).size(), 36u);
  ASSERT_EQ(run("dump fields " + path("EINFELD.DAT")), 0) << err();
  EXPECT_NE(out().find("field row=5 column=3 length=8 label=\"Straße\" type=\" \""),
            std::string::npos)
      << out();

  std::ofstream(path("bad.txt")) << "\n\nbutton row=1 column=1 kind=push\n";
  EXPECT_EQ(run("build " + path("bad.txt") + " " + path("einknopf.dat")), 1);
  EXPECT_EQ(err(), "torvane-records: " + path("bad.txt") + ":3: a button needs label=\n");
  // A failed build must leave neither the target nor its .partial file, so a toolkit program does
  // not find an incomplete record file.
  EXPECT_FALSE(std::filesystem::exists(path("einknopf.dat")));
  EXPECT_FALSE(std::filesystem::exists(path("einknopf.dat.partial")));

  EXPECT_EQ(run("build " + path("missing.txt") + " " + path("x.dat")), 1);
  EXPECT_EQ(run("dump widgets " + path("EINFELD.DAT")), 2);
  EXPECT_EQ(run(""), 2);
  EXPECT_NE(err().find("usage: torvane-records build"), std::string::npos);
}

}  // namespace
}  // namespace torvane::toolkit
