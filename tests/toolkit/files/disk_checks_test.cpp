/*
 * Tests reading a floppy's type and checking that a disk can be written, using image files in the
 * machine's drives A and B. Both calls show a message box when a disk will not do and try again
 * after the answer. The tests therefore queue a script beforehand whose steps record the box,
 * change the disk and press a key, in that order. An empty script that is still done afterwards
 * shows that no box came.
 */
#include "torvane/toolkit/files/disk_checks.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/error_printing.hpp"
#include "tests/support/temp_files.hpp"
#include "tests/support/toolkit_fixture.hpp"
#include "torvane/console/files.hpp"
#include "torvane/console/program_body.hpp"
#include "torvane/platform/dos/fat12_format.hpp"
#include "torvane/platform/machine/interrupt_hook.hpp"

namespace torvane::toolkit {
namespace {

namespace fs = std::filesystem;
using platform::FloppyFormat;
using test_support::readAll;
using test_support::TempDir;
using test_support::writeAll;

// Image files in a folder of the test's own: formatted ones, an empty one (an unformatted
// disk) and one whose boot sector is foreign.
class DiskChecks : public ::testing::Test {
 protected:
  // Formats the image in a scratch drive of its own, so the machine's drives are untouched. That
  // drive is gone on return, before a test inserts the image elsewhere.
  std::string formatted(const std::string& name, FloppyFormat format) {
    const std::string path = dir / name;
    writeAll(path);
    platform::FloppyDrive scratch(format);
    EXPECT_EQ(scratch.insert(path), platform::DeviceError{});
    EXPECT_EQ(platform::formatFloppy(scratch, format, {}).error, platform::DosError::None);
    return path;
  }
  std::string foreign() {
    // Starts from a properly formatted disk, so the media byte at offset 21 (15h) is the one thing
    // that differs.
    const std::string path = formatted("foreign.img", FloppyFormat::Mb1_44);
    std::string bytes = readAll(path);
    bytes[21] = '\xF8';  // a hard disk's media byte
    writeAll(path, bytes);
    return path;
  }
  std::string empty() {
    writeAll(dir / "empty.img");
    return dir / "empty.img";
  }
  platform::FloppyDrive& drive(int i) { return pc.machine().floppies.drive(i); }
  // Inserts `image` into drive i at the point of the script where it stands.
  std::function<void(Headless&)> inserting(int i, std::string image, bool writeProtected = false) {
    // Captures by value because the step runs later from the script, when the parameters of this
    // function no longer exist.
    return [i, image, writeProtected](Headless& h) {
      platform::FloppyDrive::InsertOptions o;
      o.writeProtected = writeProtected;
      EXPECT_EQ(h.machine().floppies.drive(i).insert(image, o), platform::DeviceError{});
    };
  }
  TempDir dir;
  Headless pc;
};

TEST_F(DiskChecks, FloppyTypeFromTheBootSector) {
  struct Case {
    const char* name;
    std::string image;
    int drive;
    const char* text;
    std::int16_t code;  // from 99
  };
  // The code follows the disk and not the drive: 1 for 360 KB, 2 for 1.2 MB, 3 for 720 KB, 4 for
  // 1.44 MB. A foreign disk leaves the caller's 99 in place.
  const Case kCases[] = {
      {"720 KB in B", formatted("720.img", FloppyFormat::Kb720), 1, "b", 3},
      {"1.44 MB in A", formatted("144.img", FloppyFormat::Mb1_44), 0, "A", 4},
      {"1.2 MB", formatted("12.img", FloppyFormat::Mb1_2), 0, "a", 2},
      {"360 KB", formatted("360.img", FloppyFormat::Kb360), 0, "A", 1},
      {"a hard-disk media byte keeps the code", foreign(), 0, "A", 99},
      {"drive text C reads A", formatted("c.img", FloppyFormat::Mb1_44), 0, "C", 4},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(drive(c.drive).insert(c.image), platform::DeviceError{});
    std::int16_t code = 99;
    readFloppyType(c.text, code);
    EXPECT_EQ(code, c.code) << c.name;
    EXPECT_TRUE(pc.scriptDone()) << c.name << ": no message box";
  }
}

// No disk and an unreadable disk ask for one, and read again after each OK.
TEST_F(DiskChecks, FloppyTypeAsksUntilADiskCanBeRead) {
  const std::string good = formatted("good.img", FloppyFormat::Kb720);
  std::vector<std::string> boxes;
  auto seeBox = [&](Headless& h) { boxes.push_back(h.text()); };
  // The first Enter changes nothing, so the same box comes again. The disk is always swapped
  // before the key, because the key starts the next read.
  pc.run(seeBox).key(keys::kEnter)                   // no disk
      .run(seeBox).run(inserting(0, empty())).key(keys::kEnter)  // then an unformatted one
      .run(seeBox).run(inserting(0, good)).key(keys::kEnter);
  std::int16_t code = 0;
  readFloppyType("A", code);
  EXPECT_EQ(code, 3);
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_NE(boxes[0].find("Bitte Diskette einlegen"), std::string::npos) << boxes[0];
  // The write check words its request with an exclamation mark, so this tells the two boxes apart.
  EXPECT_EQ(boxes[0].find("einlegen!"), std::string::npos) << "no exclamation mark";
  EXPECT_NE(boxes[1].find("Bitte Diskette einlegen"), std::string::npos) << boxes[1];
  EXPECT_NE(boxes[2].find("Fremdformat. Kann nicht gelesen werden."), std::string::npos) << boxes[2];
}

TEST_F(DiskChecks, AnUnknownDiskStatusEndsTheProgram) {
  // Answers disk interrupt 13h with carry set and status 0Ch, which is none of the cases that lead
  // to a box. The message shows the status as a hex digit followed by h.
  platform::InterruptHook failing(pc.machine(), 0x13, [](platform::Registers& r, const auto&) {
    r.setAh(0x0C);
    r.setCarry(true);
  });
  const auto out = console::runProgramBody([] {
    std::int16_t code = 0;
    readFloppyType("A", code);
  });
  EXPECT_EQ(out.status, 1);
  EXPECT_EQ(out.message, "Mit Fehlercode AH=Ch beendet.");
  expectTextAt(pc, 1, 1, "Mit Fehlercode AH=Ch beendet.");
}

TEST_F(DiskChecks, WritableDiskNamesAreWrittenBack) {
  EXPECT_EQ(drive(0).insert(formatted("a.img", FloppyFormat::Mb1_44)), platform::DeviceError{});
  EXPECT_EQ(drive(1).insert(formatted("b.img", FloppyFormat::Mb1_2)), platform::DeviceError{});
  for (const auto& [in, out] : std::vector<std::pair<std::string, std::string>>{
           {"a", "a:"}, {"A:", "A:"}, {"B:\\DATEN", "B:"}}) {
    // The name is both input and output: it comes back cut to the letter and a colon, with the
    // letter's case kept, so B:\DATEN becomes B:.
    std::string d = in;
    checkDiskWritable(d);
    EXPECT_EQ(d, out);
  }
  EXPECT_TRUE(pc.scriptDone());
}

// Each answer tries again: no disk, then a write-protected one, then an unformatted one
// ("Nein" asks again), until a disk can be written. The user's own TEST file stays, and no
// probe is left.
TEST_F(DiskChecks, WritableAsksUntilTheDiskCanBeWritten) {
  const std::string good = formatted("good.img", FloppyFormat::Mb1_44);
  {
    // Drive B serves to put the user's file on the image. It is ejected afterwards because the
    // same image goes into drive A later.
    auto& scratch = drive(1);
    ASSERT_EQ(scratch.insert(good), platform::DeviceError{});
    console::openFile("B:\\TEST", console::FileMode::Output, 9);
    console::writeLine(9, "the user's");
    console::closeFile(9);
    scratch.eject();
  }
  std::vector<std::string> boxes;
  auto seeBox = [&](Headless& h) { boxes.push_back(h.text()); };
  // After the first "n" the disk is still unformatted, so the question comes a second time. Before
  // the second "n" the good disk goes in, and the retry that follows the answer succeeds without
  // formatting it.
  pc.run(seeBox).run(inserting(0, good, /*writeProtected=*/true)).key(keys::kEnter)
      .run(seeBox).run(inserting(0, empty())).key(keys::kEnter)
      .run(seeBox).type("n")
      .run(seeBox).run(inserting(0, good)).type("n");
  std::string d = "A";
  checkDiskWritable(d);
  ASSERT_EQ(boxes.size(), 4u);
  EXPECT_NE(boxes[0].find("Bitte Diskette einlegen!"), std::string::npos);
  EXPECT_NE(boxes[1].find("Schreibschutz entfernen!"), std::string::npos);
  EXPECT_NE(boxes[2].find("Diskette nicht formatiert. Formatieren?"), std::string::npos);
  EXPECT_NE(boxes[3].find("Diskette nicht formatiert. Formatieren?"), std::string::npos);
  console::openFile("A:\\TEST", console::FileMode::Input, 9);
  EXPECT_EQ(console::readLine(9), "the user's");
  console::closeFile(9);
  // With the name TEST taken by the user's file, TEST1 is where a leftover probe would show.
  EXPECT_FALSE(console::fileExists("A:\\TEST1"));
}

}  // namespace
}  // namespace torvane::toolkit
