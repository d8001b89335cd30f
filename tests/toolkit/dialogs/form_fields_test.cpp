#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/toolkit_fixture.hpp"
#include "torvane/console/console.hpp"
#include "torvane/console/errors.hpp"
#include "torvane/console/files.hpp"
#include "torvane/platform/devices/bios_keys.hpp"
#include "torvane/platform/headless/headless.hpp"
#include "torvane/toolkit/dialogs/form_fields.hpp"
#include "torvane/toolkit/dialogs/records.hpp"
#include "torvane/toolkit/screen/mouse.hpp"

namespace torvane::toolkit {
namespace {

FieldRecord field(std::int16_t row, std::int16_t column, std::int16_t length, std::string label,
                  char place = 'l', char type = ' ') {
  FieldRecord f;
  f.row = row;
  f.column = column;
  f.length = length;
  f.label = std::move(label);
  f.type = type;
  f.clickDelay = 20;
  f.foreground = 15;
  f.background = 1;
  f.labelPosition = place;
  return f;
}

constexpr char kGrey = '\x70', kField = '\x1F';

// A form file in a directory of the test's own; the machine comes after the directory, so
// that its current directory is that one.
class Form : public ::testing::Test {
 protected:
  void write(const std::vector<FieldRecord>& fields, std::size_t extraBytes = 0) {
    std::string bytes;
    for (const auto& f : fields) bytes += encodeFieldRecord(f);
    writeBytes(bytes + std::string(extraBytes, 'z'));
  }
  void writeBytes(const std::string& bytes) {
    std::ofstream(dir_.path() / "EINFELD.DAT", std::ios::binary) << bytes;
  }
  // Number 252 is free again: opening it raises nothing.
  void expectFileClosed() {
    console::openFile("probe.dat", console::FileMode::Random, kFieldFileNumber, 36);
    console::closeFile(kFieldFileNumber);
  }

  TempWorkDir dir_;
  Headless pc_;
};

TEST_F(Form, OneFieldWithItsLabelAbove) {
  write({field(3, 3, 10, "Name", 'o')});
  paintPattern(pc_.machine());
  showForm();
  // The frame on rows 2..6, columns 1..13, the separator over its bottom line, the label
  // on row 3 and the input area on row 4, columns 3..12.
  const std::vector<std::string> expected = {
      "┌───────────┐", "│ Name      │", "│           │", "│           │", "├───────────┤",
  };
  for (int r = 2; r <= 6; ++r) expectTextAt(pc_, r, 1, expected[static_cast<std::size_t>(r - 2)]);
  EXPECT_EQ(attrsAt(pc_, 3, 3, 6), std::string(4, kGrey));
  EXPECT_EQ(attrsAt(pc_, 4, 3, 12), std::string(10, kField));
  EXPECT_EQ(pc_.attrAt(4, 13), kGrey);
  EXPECT_EQ(pc_.attrAt(7, 3), 0x07);  // the frame's shadow row
  EXPECT_EQ(console::currentForeground(), 0);
  EXPECT_EQ(console::currentBackground(), 7);
  expectFileClosed();
}

TEST_F(Form, LabelOnTheLeftIsTrimmedAndTheInputAreaFollowsIt) {
  write({field(5, 3, 6, "  Name  "), field(7, 3, 4, "Ort", 'o')});
  drawFormField(1);
  expectTextAt(pc_, 5, 3, "Name:       ");
  EXPECT_EQ(attrsAt(pc_, 5, 3, 8), std::string(6, kGrey));
  EXPECT_EQ(attrsAt(pc_, 5, 9, 14), std::string(6, kField));
  EXPECT_EQ(console::currentForeground(), 15);  // the field's colours stay set
  EXPECT_EQ(console::currentBackground(), 1);

  showFieldText(1, "Max");
  expectTextAt(pc_, 5, 9, "Max   ");
  EXPECT_EQ(attrsAt(pc_, 5, 9, 14), std::string(6, kField));
  showFieldText(1, "Maximilian");  // longer than the field: written whole
  expectTextAt(pc_, 5, 9, "Maximilian");
  blankFormField(1);
  expectTextAt(pc_, 5, 9, std::string(6, ' '));
  EXPECT_EQ(attrsAt(pc_, 5, 9, 14), std::string(6, kGrey));

  drawFormField(2);  // label above: the input area one row below, at the label's column
  showFieldText(2, "Bonn");
  expectTextAt(pc_, 7, 3, "Ort");
  expectTextAt(pc_, 8, 3, "Bonn");
  EXPECT_EQ(attrsAt(pc_, 8, 3, 6), std::string(4, kField));
  expectFileClosed();
}

TEST_F(Form, EditsInTheInputAreaWithTheFieldsSettings) {
  write({field(5, 3, 8, "  Name  ", 'l', 'Z'), field(7, 3, 6, "Ort", 'o')});
  drawFormField(1);
  std::string screen;
  pc_.type("12ab3").run([&](Headless& h) { screen = textAt(h, 5, 9, 8); }).key(keys::kEnter);
  std::string text;
  std::int16_t key = -1, button = -1, col = -1, row = -1;
  editFormField(1, text, key, button, col, row);
  EXPECT_EQ(text, "123 ");  // type "Z": digits only; Enter hands back one blank after it
  EXPECT_EQ(key, 399);
  EXPECT_EQ((std::vector<int>{button, col, row}), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(screen, "123     ");

  // A click ends the edit and is handed back.
  pc_.type("Rom").click(20, 30);
  text.clear();
  editFormField(2, text, key, button, col, row);
  EXPECT_EQ(text, "Rom   ");  // a click hands back the whole field
  expectTextAt(pc_, 8, 3, "Rom");
  EXPECT_EQ(key, 399);
  EXPECT_EQ((std::vector<int>{button, col, row}), (std::vector<int>{1, 30, 20}));
  expectFileClosed();
}

TEST_F(Form, ExtentsMakeTheFrameAndSeparator) {
  // Fields on rows 3..9, the lowest one with its label above: the frame gets two more rows
  // and the separator stands two rows above its bottom line.
  write({field(3, 3, 10, "Name"), field(5, 20, 30, "Ort"), field(9, 3, 20, "Notiz", 'o')});
  showForm();
  // top 3, bottom 9, left 3, right 50, extra 2: frame rows 2..14, columns 1..50.
  expectTextAt(pc_, 2, 1, "┌");
  expectTextAt(pc_, 2, 50, "┐");
  expectTextAt(pc_, 14, 1, "└");
  expectTextAt(pc_, 12, 1, "├" + repeated("─", 48) + "┤");
  expectTextAt(pc_, 13, 1, "│");
  expectTextAt(pc_, 10, 3, std::string(20, ' '));
  EXPECT_EQ(attrsAt(pc_, 10, 3, 22), std::string(20, kField));
  expectTextAt(pc_, 5, 20, "Ort: ");
}

TEST_F(Form, SeparatorKeepsToAFrameThatDoesNotStartOnRowThree) {
  write({field(10, 40, 30, "Name", 'o'), field(12, 40, 30, "Ort", 'o')});
  paintPattern(pc_.machine());
  showForm();
  // top 10, bottom 12, left 40, right 70, extra 2: the frame on rows 9..17 from column 38,
  // its width of 70 cut to 39 by the frame's limit, so columns 38..76.
  expectTextAt(pc_, 9, 38, "┌");
  expectTextAt(pc_, 17, 76, "┘");
  // The separator three rows below the lowest field, as wide as the frame.
  expectTextAt(pc_, 15, 38, "├" + repeated("─", 37) + "┤");
  EXPECT_EQ(attrsAt(pc_, 15, 79, 80), "\x1E\x1E");  // nothing past the frame and its shadow
  EXPECT_EQ(attrsAt(pc_, 16, 1, 5), std::string(5, '\x1E'));
  EXPECT_EQ(attrsAt(pc_, 8, 1, 80), std::string(80, '\x1E'));  // nothing above the frame
  EXPECT_EQ(attrsAt(pc_, 11, 40, 69), std::string(30, kField));
}

struct StopCase {
  std::int16_t row, column;
  bool stops;
};

TEST_F(Form, BadPositionStopsTheProgramWithARedBanner) {
  const StopCase kCases[] = {
      {2, 10, true}, {22, 10, true}, {10, 2, true}, {10, 77, true}, {3, 3, false}, {21, 76, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE("row " + std::to_string(c.row) + ", column " + std::to_string(c.column));
    write({field(5, 5, 2, "A"), field(c.row, c.column, 2, "B", 'l')});
    if (!c.stops) {
      EXPECT_NO_THROW(showForm());
      continue;
    }
    try {
      showForm();
      ADD_FAILURE() << "showForm returned";
    } catch (const console::ProgramEnd& end) {
      EXPECT_NE(end.status, 0);
      EXPECT_NE(end.message.find("Falsche Zeile/Spalte!!!"), std::string::npos);
    }
    expectTextAt(pc_, 12, 28, " Falsche Zeile/Spalte!!! ");
    EXPECT_EQ(pc_.attrAt(1, 1), 0x4E);  // yellow on red
    EXPECT_EQ(pc_.attrAt(25, 80), 0x4E);
    expectTextAt(pc_, 5, 5, "  ");  // nothing of the form was drawn
    expectFileClosed();
  }
}

TEST_F(Form, FileWithoutARecordStopsAfterTheMessageBox) {
  const std::string expectedLines[] = {
      "SCHWERER FEHLER!!!",
      "Die Datei 'EINFELD.DAT' ist nicht vorhanden oder leer.",
      "Bitte kopieren Sie diese Datei von den Installations-",
      "Disketten in das Arbeitsverzeichnis und starten dann das Programm neu.",
      "Das Programm wird gestoppt, nachdem RETURN gedrückt wurde.",
  };
  struct Case {
    const char* name;
    std::string bytes;  // empty: no file at all
    bool drawField;
  };
  const Case kCases[] = {
      {"missing file", "", false},
      {"35 bytes", std::string(35, 'x'), false},
      {"empty file, drawFormField", std::string(), true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(dir_.path() / "EINFELD.DAT");
    if (!c.bytes.empty() || c.drawField) writeBytes(c.bytes);
    console::openFile("other.txt", console::FileMode::Output, 3);
    std::string shown;
    pc_.run([&](Headless& h) { shown = h.text(); }).key(keys::kEnter);
    try {
      if (c.drawField) {
        drawFormField(1);
      } else {
        showForm();
      }
      ADD_FAILURE() << "returned";
    } catch (const console::ProgramEnd& end) {
      EXPECT_NE(end.status, 0);
      EXPECT_NE(end.message.find("EINFELD.DAT"), std::string::npos);
    }
    for (const auto& line : expectedLines) EXPECT_NE(shown.find(line), std::string::npos) << line;
    EXPECT_NE(shown.find("< OK >"), std::string::npos);
    // Every file was closed.
    console::openFile("other.txt", console::FileMode::Output, 3);
    console::closeFile(3);
    expectFileClosed();
  }
}

TEST_F(Form, TrailingBytesMakeNoRecord) {
  write({field(5, 5, 3, "A")}, 35);  // 71 bytes: one field
  showForm();
  expectTextAt(pc_, 5, 5, "A: ");
}

TEST_F(Form, OtherLabelPositionsArePlacedLikeLeft) {
  write({field(5, 3, 4, "Typ", 'x')});
  drawFormField(1);
  showFieldText(1, "ab");
  expectTextAt(pc_, 5, 3, "Typ: ab ");
  pc_.type("z").key(keys::kEnter);
  std::string text = "ab";
  std::int16_t key = 0, b = 0, c = 0, r = 0;
  editFormField(1, text, key, b, c, r);
  EXPECT_EQ(text, "z ");  // the first key replaces the old content
  expectTextAt(pc_, 5, 8, "z");
  blankFormField(1);
  expectTextAt(pc_, 5, 3, "Typ:      ");
}

TEST_F(Form, FieldTableHoldsPositionsAndColours) {
  EXPECT_TRUE(fieldTable().empty());
  FieldRecord second = field(9, 40, 12, "Ort", 'o');
  second.foreground = 14;
  second.background = 4;
  write({field(5, 3, 6, "Name"), second});
  loadFieldTable();
  const FieldTable& t = fieldTable();
  ASSERT_EQ(t.lastRow(), 2);
  const std::vector<std::vector<int>> expected = {
      {0, 0, 0, 0, 0, 0}, {0, 5, 3, 6, 15, 1}, {0, 9, 40, 12, 14, 4}};
  for (int i = 0; i <= 2; ++i) {
    for (int j = 0; j < FieldTable::kColumns; ++j) {
      EXPECT_EQ(t.at(i, j), expected[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)])
          << "(" << i << ", " << j << ")";
    }
  }
  int seen = 0;
  console::ErrorScope scope([&] {
    seen = console::number(console::errorNumber());
    return console::Resolution::ResumeNext;
  });
  EXPECT_EQ(t.at(3, 1), 0);
  EXPECT_EQ(seen, 9);
  seen = 0;
  fieldTable().at(0, 6) = 5;
  EXPECT_EQ(seen, 9);

  write({field(5, 3, 6, "Name")});  // loading again re-creates the table
  loadFieldTable();
  EXPECT_EQ(fieldTable().lastRow(), 1);
  expectFileClosed();
}

// Every drawing operation gives the pointer back when an error leaves it early.
TEST_F(Form, LeavingAnOperationShowsThePointerAgain) {
  struct Case {
    const char* name;
    std::function<void()> operation;
  };
  const Case kCases[] = {
      {"showForm", [] { showForm(); }},
      {"drawFormField", [] { drawFormField(1); }},
      {"blankFormField", [] { blankFormField(1); }},
      {"showFieldText", [] { showFieldText(1, "x"); }},
  };
  std::filesystem::create_directory(dir_.path() / "EINFELD.DAT");  // cannot be opened: 75
  mouseShow();
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(pc_.machine().mouse.visibility(), 0);
    std::vector<int> seen;
    console::ErrorScope scope([&] {
      seen.push_back(console::number(console::errorNumber()));
      return console::Resolution::Leave;
    });
    EXPECT_TRUE(scope.run(c.operation));
    EXPECT_EQ(seen, std::vector<int>{75});
    EXPECT_EQ(pc_.machine().mouse.visibility(), 0);
    expectFileClosed();
  }
}

// A failed open that the handler lets pass stands for an empty file: no second error about
// a number that is not open, and a file that holds the number already is left alone.
TEST_F(Form, ResumedFailedOpenReadsNothingAndClosesNothing) {
  write({field(5, 3, 6, "Name")});
  std::vector<int> seen;
  console::ErrorScope scope([&] {
    seen.push_back(console::number(console::errorNumber()));
    return console::Resolution::ResumeNext;
  });
  console::openFile("mine.dat", console::FileMode::Random, kFieldFileNumber, 36);
  console::putRecord(kFieldFileNumber, 1, encodeFieldRecord(field(9, 9, 9, "Mine")));
  loadFieldTable();
  EXPECT_EQ(seen, std::vector<int>{55});  // the number is in use
  EXPECT_EQ(fieldTable().lastRow(), 0) << "nothing of the other file was read as fields";
  seen.clear();
  EXPECT_EQ(console::fileLength(kFieldFileNumber), 36) << "the other file is still open";
  EXPECT_TRUE(seen.empty());
  console::closeFile(kFieldFileNumber);

  std::filesystem::remove(dir_.path() / "EINFELD.DAT");
  std::filesystem::create_directory(dir_.path() / "EINFELD.DAT");
  loadFieldTable();
  EXPECT_EQ(seen, std::vector<int>{75});  // and no 52 for reading a number not open
  EXPECT_EQ(fieldTable().lastRow(), 0);
  expectFileClosed();
}

// Closes, behind the console's back, the host descriptor that has `path` open, so that
// the console's own close of it fails.
void closeHostDescriptorOf(const std::filesystem::path& path) {
  const auto target = std::filesystem::canonical(path);
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code ec;
    if (std::filesystem::read_symlink(entry.path(), ec) == target) {
      ::close(std::stoi(entry.path().filename().string()));
      return;
    }
  }
  FAIL() << path << " is not open";
}

// The file is closed on the way out; a close that fails then is not raised again into the
// handler whose Leave is under way, which could only end the program by a throw that
// nobody may see.
TEST_F(Form, LeavingClosesTheFileWithoutRaisingAgain) {
  write({field(0, 3, 6, "Name")});  // row 0: writing the label raises 5 with the file open
  std::vector<int> seen;
  console::ErrorScope scope([&]() -> console::Resolution {
    seen.push_back(console::number(console::errorNumber()));
    if (seen.size() > 1) console::endProgram(1, "a second error");
    closeHostDescriptorOf(dir_.path() / "EINFELD.DAT");
    return console::Resolution::Leave;
  });
  mouseShow();
  EXPECT_TRUE(scope.run([] { drawFormField(1); }));
  EXPECT_EQ(seen, std::vector<int>{5});
  EXPECT_EQ(pc_.machine().mouse.visibility(), 0);
  expectFileClosed();
}

}  // namespace
}  // namespace torvane::toolkit
