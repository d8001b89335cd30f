#include "torvane/console/files.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

#include "tests/support/faulty_file_system.hpp"
#include "tests/support/temp_files.hpp"
#include "torvane/console/errors.hpp"
#include "torvane/platform/dos/drives.hpp"
#include "torvane/platform/headless/headless.hpp"
#include "torvane/platform/machine/interrupt_hook.hpp"

namespace torvane::console {
namespace {

using test_support::FileSizeLimit;
using test_support::readAll;
using test_support::TempDir;
using test_support::writeAll;

namespace fs = std::filesystem;
using platform::Headless;

// Records every error raised while it lives and answers each with `answer`.
class ErrorLog {
 public:
  explicit ErrorLog(Resolution answer = Resolution::ResumeNext)
      : scope_([this, answer] {
          numbers.push_back(number(errorNumber()));
          return answer;
        }) {}
  std::vector<int> numbers;

 private:
  ErrorScope scope_;
};

class Files : public ::testing::Test {
 protected:
  TempDir dir;
  Headless pc;
  ~Files() override {
    ErrorLog quiet;
    closeAll();
  }
};

TEST_F(Files, SequentialModesWriteCrLfAndReadBack) {
  ErrorLog log;
  const std::string name = dir / "lines.txt";
  openFile(name, FileMode::Output, 3);
  writeLine(3, "erste Zeile");
  writeLine(3, "");
  closeFile(3);
  openFile(name, FileMode::Append, 3);
  writeLine(3, "dritte");
  closeFile(3);
  EXPECT_EQ(readAll(name), "erste Zeile\r\n\r\ndritte\r\n");

  openFile(name, FileMode::Input, 3);
  EXPECT_EQ(fileLength(3), 23);
  EXPECT_EQ(readLine(3), "erste Zeile");
  EXPECT_EQ(readLine(3), "");
  EXPECT_FALSE(endOfFile(3));
  EXPECT_EQ(readLine(3), "dritte");
  EXPECT_TRUE(endOfFile(3));
  closeFile(3);

  openFile(name, FileMode::Output, 3);  // Output empties an existing file
  closeFile(3);
  EXPECT_EQ(readAll(name), "");
  EXPECT_TRUE(log.numbers.empty());
}

TEST_F(Files, LinesAndItemsAcceptCrLfAndLfAndMix) {
  ErrorLog log;
  const std::string name = dir / "items.txt";
  writeAll(name, "  alpha, beta\r\n   gamma\n\r\n\nx,\r\nno end");
  openFile(name, FileMode::Input, 250);
  EXPECT_EQ(readItem(250), "alpha");  // leading blanks skipped, the comma consumed
  EXPECT_EQ(readItem(250), "beta");   // ends at CR LF
  EXPECT_EQ(readItem(250), "gamma");  // ends at LF
  EXPECT_EQ(readItem(250), "");       // an empty CR LF line is an empty item
  EXPECT_EQ(readLine(250), "");       // an empty LF line
  EXPECT_EQ(readItem(250), "x");
  EXPECT_EQ(readLine(250), "");        // the rest of that line after the comma
  EXPECT_EQ(readLine(250), "no end");  // the last line needs no line end
  EXPECT_TRUE(endOfFile(250));
  EXPECT_TRUE(log.numbers.empty());
  EXPECT_EQ(readLine(250), "");
  EXPECT_EQ(readItem(250), "");
  EXPECT_EQ(log.numbers, (std::vector<int>{62, 62}));
}

TEST_F(Files, LongLinesCrossTheReadBuffer) {
  const std::string name = dir / "long.txt";
  const std::string longLine(200000, 'x');
  writeAll(name, longLine + "\r\nnext\n");
  openFile(name, FileMode::Input, 1);
  EXPECT_EQ(readLine(1), longLine);
  EXPECT_EQ(readLine(1), "next");
  EXPECT_TRUE(endOfFile(1));
}

TEST_F(Files, BinaryWritesAtPositionsFromOneAndLengthensTheFile) {
  ErrorLog log;
  const std::string name = dir / "game.sav";
  writeAll(name, "0123456789");
  openFile(name, FileMode::Binary, 1);
  putRecord(1, 1, "A");
  putRecord(1, 10, "Z");
  putRecord(1, 14, "\xFF\xFF");
  EXPECT_EQ(fileLength(1), 15);
  std::string four(4, '?');
  getRecord(1, 9, four);
  EXPECT_EQ(four, std::string("8Z\0\0", 4));
  EXPECT_FALSE(endOfFile(1));
  getRecord(1, 14, four);  // two bytes left: the rest reads as NUL, the end is reached
  EXPECT_EQ(four, std::string("\xFF\xFF\0\0", 4));
  EXPECT_TRUE(endOfFile(1));
  putRecord(1, 0, "x");
  putRecord(1, -5, "x");
  closeFile(1);
  EXPECT_EQ(readAll(name), std::string("A12345678Z\0\0\0\xFF\xFF", 15));
  EXPECT_EQ(log.numbers, (std::vector<int>{63, 63}));
}

TEST_F(Files, RandomRecordsRoundTripAndPastTheEndReadsNul) {
  ErrorLog log;
  const std::string name = dir / "einknopf.dat";
  openFile(name, FileMode::Random, 253, 4);  // created when missing
  putRecord(253, 2, "BBBB");
  putRecord(253, 1, "AAAA");
  putRecord(253, 3, "CC");       // a short record: the rest of it stays as it was
  putRecord(253, 4, "TOOLONG");  // 59, nothing written
  std::string record;
  getRecord(253, 2, record);
  EXPECT_EQ(record, "BBBB");
  EXPECT_FALSE(endOfFile(253));
  getRecord(253, 5, record);
  EXPECT_EQ(record, std::string(4, '\0'));
  EXPECT_TRUE(endOfFile(253));
  getRecord(253, 0, record);
  closeFile(253);
  EXPECT_EQ(readAll(name), "AAAABBBBCC");
  EXPECT_EQ(log.numbers, (std::vector<int>{59, 63}));

  openFile(name, FileMode::Random, 253);  // the default record length is 128
  getRecord(253, 1, record);
  EXPECT_EQ(record.size(), 128u);
  EXPECT_EQ(record.substr(0, 10), "AAAABBBBCC");
  EXPECT_TRUE(endOfFile(253));
}

TEST_F(Files, NumberAndModeErrors) {
  const std::string name = dir / "f.txt";
  writeAll(name, "x\n");
  openFile(name, FileMode::Input, 7);
  openFile(dir / "o.txt", FileMode::Output, 8);
  struct Case {
    const char* what;
    std::function<void()> run;
    int expected;
  };
  const Case cases[] = {
      {"open number 0", [&] { openFile(name, FileMode::Input, 0); }, 52},
      {"open number 256", [&] { openFile(name, FileMode::Input, 256); }, 52},
      {"open a number in use", [&] { openFile(name, FileMode::Input, 7); }, 55},
      {"read a number not open", [] { (void)readLine(9); }, 52},
      {"write a number not open", [] { writeLine(9, "x"); }, 52},
      {"length of a number not open", [] { (void)fileLength(9); }, 52},
      {"close number 300", [] { closeFile(300); }, 52},
      {"write to Input", [] { writeLine(7, "x"); }, 54},
      {"put to Input", [] { putRecord(7, 1, "x"); }, 54},
      {"read from Output", [] { (void)readItem(8); }, 54},
      {"end of Output", [] { (void)endOfFile(8); }, 54},
      {"get from Output",
       [] {
         std::string b(1, ' ');
         getRecord(8, 1, b);
       },
       54},
      {"negative record length", [&] { openFile(dir / "r", FileMode::Random, 9, -1); }, 5},
  };
  for (const auto& c : cases) {
    ErrorLog log;
    c.run();
    EXPECT_EQ(log.numbers, std::vector<int>{c.expected}) << c.what;
  }
  ErrorLog log;
  closeFile(9);  // closing a number that is not open is no error
  EXPECT_TRUE(log.numbers.empty());
}

TEST_F(Files, HostFailuresMapToTheirNumbersAndNeverBlock) {
  fs::create_directory(dir.path() / "sub");
  ASSERT_EQ(mkfifo((dir.path() / "fifo").c_str(), 0644), 0);
  writeAll(dir.path() / "plain", "p");
  fs::create_symlink(dir.path() / "plain", dir.path() / "link");
  fs::create_symlink(dir.path() / "sub", dir.path() / "dirlink");
  const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string sockPath = dir / "sock";
  sockPath.copy(address.sun_path, sizeof address.sun_path - 1);
  ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  struct Case {
    std::string name;
    FileMode mode;
    int expected;  // 0: opens
  };
  const Case cases[] = {
      {dir / "missing.sav", FileMode::Input, 53},
      {dir / "nodir/missing.sav", FileMode::Input, 76},
      {dir / "nodir/new.sav", FileMode::Output, 76},
      {dir / "plain/inside", FileMode::Output, 76},  // a file where a directory should be
      {dir / "sub", FileMode::Input, 75},
      {dir / "sub", FileMode::Binary, 75},
      {dir / "dirlink", FileMode::Output, 75},
      {dir / "fifo", FileMode::Input, 75},   // no writer: a blocking open would hang here
      {dir / "fifo", FileMode::Output, 75},  // no reader
      {dir / "fifo", FileMode::Binary, 75},
      {sockPath, FileMode::Input, 75},
      {"/dev/null", FileMode::Output, 75},
      {"/dev/zero", FileMode::Input, 75},
      {dir / "link", FileMode::Input, 0},  // a link to a regular file is fine
      {"", FileMode::Input, 64},
      {dir / "*.sav", FileMode::Input, 64},
      {"Q:\\GAMES\\Q.SAV", FileMode::Input, 68},
      {"A:\\Q.SAV", FileMode::Input, 71},  // an empty floppy drive
      {"b:q.sav", FileMode::Binary, 71},
  };
  for (const auto& c : cases) {
    ErrorLog log;
    openFile(c.name, c.mode, 1);
    const std::vector<int> expected =
        c.expected ? std::vector<int>{c.expected} : std::vector<int>{};
    EXPECT_EQ(log.numbers, expected) << c.name;
    closeFile(1);
  }
  EXPECT_FALSE(fs::exists(dir.path() / "nodir"));
  EXPECT_EQ(fs::status(dir.path() / "fifo").type(), fs::file_type::fifo);
  close(sock);
}

// A non-root user opening a read-only file for writing: run in a child that gives up root.
int errorOpeningAsNobody(const std::string& name, FileMode mode) {
  const pid_t child = fork();
  if (child == 0) {
    if (setresgid(65534, 65534, 65534) != 0 || setresuid(65534, 65534, 65534) != 0) _exit(200);
    Headless pc;
    int seen = 0;
    ErrorScope scope([&] {
      seen = number(errorNumber());
      return Resolution::ResumeNext;
    });
    openFile(name, mode, 1);
    // Binary opens for reading when writing is refused; the first write says why.
    if (seen == 0 && mode == FileMode::Binary) putRecord(1, 1, "x");
    _exit(seen);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(Files, OpenExistingFileNeverCreates) {
  writeAll(dir.path() / "plain", "p");
  fs::create_symlink("target", dir.path() / "dangling");
  for (const FileMode mode :
       {FileMode::Input, FileMode::Output, FileMode::Append, FileMode::Random, FileMode::Binary}) {
    for (const char* name : {"missing", "dangling"}) {
      ErrorLog log;
      openExistingFile(dir / name, mode, 1);
      EXPECT_EQ(log.numbers, std::vector<int>{53}) << name;
    }
    EXPECT_FALSE(fs::exists(dir.path() / "missing"));
    EXPECT_FALSE(fs::exists(dir.path() / "target")) << "not created through the link";
  }
  openExistingFile(dir / "plain", FileMode::Binary, 1);
  putRecord(1, 2, "q");
  closeFile(1);
  EXPECT_EQ(readAll(dir.path() / "plain"), "pq");
}

TEST_F(Files, ReadOnlyFileRefusesWritingToAnOrdinaryUser) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to switch to an ordinary user";
  fs::permissions(dir.path(),
                  fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  const auto file = dir.path() / "ro.sav";
  writeAll(file, "keep");
  fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_EQ(errorOpeningAsNobody(file.string(), FileMode::Output), 75);
  EXPECT_EQ(errorOpeningAsNobody(file.string(), FileMode::Append), 75);
  EXPECT_EQ(errorOpeningAsNobody(file.string(), FileMode::Binary), 75);
  EXPECT_EQ(errorOpeningAsNobody(file.string(), FileMode::Input), 0);
  EXPECT_EQ(errorOpeningAsNobody((dir.path() / "new.txt").string(), FileMode::Output), 75);
  EXPECT_EQ(readAll(file), "keep");
  // A file that may be written but not read takes Output and Append: they only write.
  const auto writeOnly = dir.path() / "wo.log";
  writeAll(writeOnly, "old");
  fs::permissions(writeOnly,
                  fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write);
  EXPECT_EQ(errorOpeningAsNobody(writeOnly.string(), FileMode::Append), 0);
  EXPECT_EQ(errorOpeningAsNobody(writeOnly.string(), FileMode::Output), 0);
  EXPECT_EQ(errorOpeningAsNobody(writeOnly.string(), FileMode::Input), 75);
}

TEST_F(Files, FailedWritesRaiseDiskFullAndRetryGoesOn) {
  const std::string name = dir / "big.sav";
  writeAll(name, std::string(200, 'a'));
  openFile(name, FileMode::Binary, 1);
  {
    FileSizeLimit limit(300);
    ErrorLog log;
    putRecord(1, 368, "\xFF");
    writeLine(1, "x");  // the wrong mode still comes first
    EXPECT_EQ(log.numbers, (std::vector<int>{61, 54}));
  }
  // The limit goes away in the handler: Retry writes the byte after all.
  auto limit = std::make_unique<FileSizeLimit>(300);
  int calls = 0;
  {
    ErrorScope scope([&] {
      ++calls;
      limit.reset();
      return Resolution::Retry;
    });
    putRecord(1, 368, "\xFF");
  }
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(fileLength(1), 368);
  closeFile(1);
  EXPECT_EQ(readAll(name).substr(367), "\xFF");
}

// Faults of the disk reach the caller as run-time errors, through the numbered files: an
// I/O error or a full disk on writing (a retry goes on where the write stopped), a sync
// or a close that fails. The data a failed close could not store is never reported as
// stored.
TEST_F(Files, DiskFaultsRaiseTheirErrors) {
  using platform::DosError;
  struct Case {
    const char* name;
    test_support::Faults faults;
    std::vector<int> raised;
  };
  // clang-format off
  const Case kCases[] = {
      {"I/O error on write", {.write = DosError::GeneralFailure},            {57, 57}},
      {"disk full",          {.write = DosError::DiskFull, .writeAfterBytes = 3}, {61, 61}},
      {"failing sync",       {.sync = DosError::GeneralFailure},             {57, 57}},
      {"failing close",      {.close = DosError::GeneralFailure},            {57, 57}},
  };
  // clang-format on
  for (const auto& c : kCases) {
    auto faults = std::make_shared<test_support::Faults>(c.faults);
    platform::drives().mount('F',
                             std::make_unique<test_support::FaultyFileSystem>(dir.str(), faults));
    {
      ErrorLog log;
      openFile("F:\\OUT.TXT", FileMode::Output, 1);
      writeLine(1, "one");
      openFile("F:\\DATA.BIN", FileMode::Binary, 2);
      putRecord(2, 1, "abcdef");
      closeFile(1);
      closeFile(2);
      EXPECT_EQ(log.numbers, c.raised) << c.name;
    }
  }
  // Retry after a partial write goes on where it stopped: nothing is written twice.
  auto faults = std::make_shared<test_support::Faults>(
      test_support::Faults{.write = DosError::DiskFull, .writeAfterBytes = 2, .writesFailing = 1});
  platform::drives().mount('F',
                           std::make_unique<test_support::FaultyFileSystem>(dir.str(), faults));
  {
    ErrorScope retry([] { return Resolution::Retry; });
    openFile("F:\\PART.BIN", FileMode::Binary, 3);
    putRecord(3, 1, "abcdef");
    closeFile(3);
  }
  EXPECT_EQ(readAll(dir / "PART.BIN"), "abcdef");
}

TEST_F(Files, HandlerAnswers) {
  const std::string name = dir / "late.txt";
  // Retry: the handler creates the missing file and the open runs again.
  int calls = 0;
  {
    ErrorScope scope([&] {
      ++calls;
      writeAll(name, "da\n");
      return Resolution::Retry;
    });
    openFile(name, FileMode::Input, 1);
  }
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(readLine(1), "da");
  // ResumeNext: the operation returns as if done, and the program goes on after it.
  {
    ErrorLog log;
    EXPECT_EQ(readLine(1), "");
    EXPECT_TRUE(endOfFile(1));
    EXPECT_EQ(log.numbers, std::vector<int>{62});
  }
  // Leave: the procedure that installed the handler is left.
  bool after = false;
  ErrorScope leave([] { return Resolution::Leave; });
  EXPECT_TRUE(leave.run([&] {
    openFile(dir / "none", FileMode::Input, 2);
    after = true;
  }));
  EXPECT_FALSE(after);
}

TEST_F(Files, DescriptorsAreNotInheritedAndCloseGivesThemBack) {
  const std::string name = dir / "cloexec.txt";
  openFile(name, FileMode::Output, 1);
  int found = -1;
  for (const auto& e : fs::directory_iterator("/proc/self/fd")) {
    std::error_code ec;
    if (fs::read_symlink(e.path(), ec) == fs::path(name)) found = std::stoi(e.path().filename());
  }
  ASSERT_GE(found, 0);
  EXPECT_TRUE(fcntl(found, F_GETFD) & FD_CLOEXEC);
  EXPECT_FALSE(fcntl(found, F_GETFL) & O_NONBLOCK);
  closeFile(1);
  EXPECT_EQ(fcntl(found, F_GETFD), -1);
}

TEST_F(Files, CloseAllClosesEveryNumber) {
  openFile(dir / "a", FileMode::Output, 1);
  openFile(dir / "b", FileMode::Append, 255);
  writeLine(255, "b");
  closeAll();
  ErrorLog log;
  writeLine(1, "x");
  writeLine(255, "x");
  EXPECT_EQ(log.numbers, (std::vector<int>{52, 52}));
  EXPECT_EQ(readAll(dir / "b"), "b\r\n");
}

TEST_F(Files, DeleteFilesMatchesStarAndQuestionMark) {
  for (const char* n : {"liste.lst", "a.lst", "ab.lst", "keep.txt", "noext"}) writeAll(dir / n, n);
  fs::create_directory(dir.path() / "d.lst");
  ASSERT_EQ(mkfifo((dir.path() / "p.lst").c_str(), 0644), 0);
  ErrorLog log;
  deleteFiles(dir / "?.lst");
  EXPECT_FALSE(fs::exists(dir.path() / "a.lst"));
  EXPECT_TRUE(fs::exists(dir.path() / "ab.lst"));
  deleteFiles(dir / "*.LST");  // case is ignored; directories are not files
  EXPECT_FALSE(fs::exists(dir.path() / "ab.lst"));
  EXPECT_FALSE(fs::exists(dir.path() / "liste.lst"));
  EXPECT_TRUE(fs::is_directory(dir.path() / "d.lst"));
  EXPECT_EQ(fs::status(dir.path() / "p.lst").type(), fs::file_type::fifo) << "not a file";
  deleteFiles(dir / "*");  // no extension only, as a DOS search matches
  EXPECT_FALSE(fs::exists(dir.path() / "noext"));
  EXPECT_TRUE(fs::exists(dir.path() / "keep.txt"));
  EXPECT_TRUE(log.numbers.empty());

  deleteFiles(dir / "*.lst");
  deleteFiles(dir / "nodir/*.*");
  fs::permissions(dir.path() / "keep.txt", fs::perms::owner_read);
  deleteFiles(dir / "keep.txt");
  EXPECT_TRUE(fs::exists(dir.path() / "keep.txt"));
  EXPECT_EQ(log.numbers, (std::vector<int>{53, 76, 75}));
}

TEST_F(Files, DrivesAndDirectories) {
  fs::create_directories(dir.path() / "Games" / "TQ");
  writeAll(dir.path() / "Games" / "TQ" / "Quebec-1.sav", "q");
  const std::string start = currentDirectory();
  ASSERT_EQ(start.substr(0, 3), "C:\\");

  ErrorLog log;
  changeDirectory(dir / "games");  // the case-insensitive fallback
  std::string expected = "C:" + (dir.path() / "Games").string();
  std::replace(expected.begin(), expected.end(), '/', '\\');
  for (auto& c : expected) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_EQ(currentDirectory(), expected);
  openFile("tq\\QUEBEC-1.SAV", FileMode::Input, 1);  // relative to the new directory
  EXPECT_EQ(readLine(1), "q");
  changeDirectory("..\\Games\\TQ\\..\\..");
  EXPECT_EQ(currentDirectory(), "C:" + expected.substr(2, expected.size() - 8));

  changeDrive("");  // nothing
  changeDrive("a:");
  EXPECT_EQ(currentDirectory(), "A:\\");
  changeDrive("c");
  EXPECT_EQ(currentDirectory().substr(0, 3), "C:\\");
  EXPECT_TRUE(log.numbers.empty());

  changeDrive("1");
  changeDrive("Q");
  changeDirectory(dir / "none");
  changeDirectory(dir / "Games/TQ/Quebec-1.sav");
  changeDirectory("A:\\");
  EXPECT_EQ(log.numbers, (std::vector<int>{5, 68, 76, 76, 71}));
  EXPECT_EQ(currentDirectory().substr(0, 2), "C:");
}

// The files are DOS calls: what a hook on interrupt 21h answers is what the operation
// raises, as DOS's own error would be, and what the refused call would have done is not
// done.
TEST_F(Files, AHookThatRefusesADosCallMakesTheOperationFailAsDosSaid) {
  const std::string name = dir / "data.txt";
  struct Case {
    const char* what;
    std::uint16_t function;  // AH, or AX for 71xxh
    std::uint16_t error;
    std::function<void()> run;
    int raised;
    std::string after = "line\r\n";  // the file's bytes afterwards
  };
  const Case cases[] = {
      {"open", 0x3D, 0x05, [&] { openFile(name, FileMode::Input, 1); }, 75},
      {"create", 0x6C, 0x13, [&] { openFile(dir / "new.txt", FileMode::Output, 1); }, 70},
      {"read", 0x3F, 0x1E,
       [&] {
         openFile(name, FileMode::Input, 1);
         (void)readLine(1);
       },
       57},
      {"write", 0x40, 0x1D,
       [&] {
         openFile(name, FileMode::Append, 1);
         writeLine(1, "x");
       },
       57},
      {"commit", 0x68, 0x1F,
       [&] {
         openFile(name, FileMode::Append, 1);
         writeLine(1, "x");
         closeFile(1);
       },
       57, "line\r\nx\r\n"},  // written, but not made durable: the close says so
      {"length", 0x7142, 0x06,
       [&] {
         openFile(name, FileMode::Input, 1);
         (void)fileLength(1);
       },
       52},
      {"delete", 0x7141, 0x05, [&] { deleteFiles(dir / "*.txt"); }, 75},
  };
  for (const auto& c : cases) {
    writeAll(name, "line\r\n");
    {
      platform::InterruptHook refuse(pc.machine(), 0x21,
                                     [&](platform::Registers& r, const auto& previous) {
                                       if ((r.ah() == 0x71 ? r.ax : r.ah()) != c.function)
                                         return previous(r);
                                       r.ax = c.error;
                                       r.setCarry(true);
                                     });
      ErrorLog log;
      c.run();
      EXPECT_EQ(log.numbers, std::vector<int>{c.raised}) << c.what;
    }
    closeFile(1);
    EXPECT_EQ(readAll(name), c.after) << c.what;
    EXPECT_FALSE(fs::exists(dir.path() / "new.txt")) << c.what;
  }
}

TEST_F(Files, NamesReachDosWhole) {
  // Longer than the 127 bytes of the classic name functions: never cut.
  const fs::path deep = dir.path() / std::string(120, 'd') / std::string(120, 'e');
  fs::create_directories(deep);
  const std::string name = (deep / "game.sav").string();
  ErrorLog log;
  openFile(name, FileMode::Output, 1);
  writeLine(1, "deep");
  closeFile(1);
  EXPECT_EQ(readAll(name), "deep\r\n");
  EXPECT_TRUE(fileExists(name));
  deleteFiles((deep / "*.sav").string());
  EXPECT_FALSE(fs::exists(name));
  EXPECT_TRUE(log.numbers.empty());
  // A NUL would end the name early at DOS: refused, and nothing else is opened.
  writeAll(dir.path() / "cut", "c");
  openFile(dir / "cut" + std::string("\0.txt", 5), FileMode::Input, 2);
  EXPECT_FALSE(fileExists(dir / "cut" + std::string("\0", 1)));
  EXPECT_EQ(log.numbers, std::vector<int>{64});
}

TEST_F(Files, BinaryPositionsPast4GiB) {
  const std::string name = dir / "huge.sav";
  writeAll(name, "start");
  const std::int64_t kFar = (std::int64_t{5} << 30) + 1;  // a position from 1
  ErrorLog log;
  openFile(name, FileMode::Binary, 1);
  putRecord(1, kFar, "far");
  EXPECT_EQ(fileLength(1), kFar + 2);
  std::string three(3, '?');
  getRecord(1, kFar, three);
  EXPECT_EQ(three, "far");
  getRecord(1, 1, three);
  EXPECT_EQ(three, "sta");
  closeFile(1);
  EXPECT_TRUE(log.numbers.empty());
  EXPECT_EQ(fs::file_size(name), static_cast<std::uintmax_t>(kFar + 2));
}

// Whatever the files did, well or not, every DOS handle they took is given back: the next
// open gets the first handle again.
TEST_F(Files, EveryDosHandleIsGivenBack) {
  writeAll(dir.path() / "in.txt", "a\r\n");
  fs::create_directory(dir.path() / "sub");
  {
    ErrorLog log;
    openFile(dir / "in.txt", FileMode::Input, 1);
    openFile(dir / "out.txt", FileMode::Output, 2);
    openFile(dir / "sub", FileMode::Binary, 3);     // refused
    openFile(dir / "missing", FileMode::Input, 4);  // refused
    openFile(dir / "in.txt", FileMode::Input, 1);   // number in use
    const std::string work = createWorkFile(dir / "", "liste", "lst");
    openWorkFile(work, FileMode::Append, 5);
    writeLine(5, "w");
    removeWorkFile(work);
    (void)fileExists(dir / "in.txt");
    (void)fileLength(1);
    closeAll();
    removeWorkFile(work);
    EXPECT_FALSE(fs::exists(work));
  }
  const std::string name = dir / "in.txt";
  platform::Machine& m = pc.machine();
  m.memory.write(0x2000, 0, name.c_str(), name.size() + 1);
  platform::Registers r;
  r.ax = 0x3D00;
  r.ds = 0x2000;
  m.interrupt(0x21, r);
  ASSERT_FALSE(r.carry());
  EXPECT_EQ(r.ax, 5);
}

}  // namespace
}  // namespace torvane::console
