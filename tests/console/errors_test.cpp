#include "torvane/console/errors.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <stdexcept>

#include "tests/support/temp_files.hpp"
#include "torvane/console/console.hpp"
#include "torvane/console/files.hpp"
#include "torvane/program/program.hpp"
#include "torvane/platform/headless/headless.hpp"

namespace torvane::console {
namespace {

using platform::Headless;
using test_support::readAll;
using test_support::TempWorkDir;

TEST(Errors, LeaveUnwindsToTheRunOfItsScopeAndNoFurther) {
  Headless pc;
  TempWorkDir dir;
  int after = 0;
  ErrorScope scope([] { return Resolution::Leave; });
  const bool left = scope.run([&] {
    openFile("missing.txt", FileMode::Input, 1);
    ++after;  // never reached
  });
  EXPECT_TRUE(left);
  EXPECT_EQ(after, 0);
  EXPECT_FALSE(scope.run([&] { ++after; }));
  EXPECT_EQ(after, 1);
}

// A Leave with no run() to go back to ends the program as an unhandled error would: its
// number and text, files closed, nothing thrown past the program's frame.
TEST(Errors, LeaveWithoutRunEndsTheProgramWithItsMessage) {
  Headless pc;
  TempWorkDir dir;
  const ProgramOutcome out = runProgramBody([] {
    openFile("kept.txt", FileMode::Output, 2);
    writeLine(2, "written");
    ErrorScope scope([] { return Resolution::Leave; });
    openFile("missing.txt", FileMode::Input, 1);
  });
  EXPECT_EQ(out.status, 1);
  EXPECT_EQ(out.message, "run-time error 53: Datei nicht gefunden!");
  EXPECT_EQ(readAll(dir.path() / "kept.txt"), "written\r\n");
}

TEST(Errors, TheProgramFrameTakesEveryWayAProgramEnds) {
  Headless pc;
  struct Case {
    const char* name;
    std::function<void()> body;
    int status, signal;
    std::string message;
  };
  const Case kCases[] = {
      {"returns", [] {}, 0, 0, ""},
      {"endProgram", [] { endProgram(3, "bye"); }, 3, 0, "bye"},
      {"stop signal", [] { throw platform::StopSignal(15); }, 0, 15, ""},
      {"exception", [] { throw std::runtime_error("broken"); }, 1, 0,
       std::string(program_invocation_short_name) + ": broken"},
      {"unhandled error", [] { (void)raiseError(RunError::DiskNotReady); }, 1, 0,
       "run-time error 71: Diskette / Platte nicht bereit. Diskette einlegen."},
  };
  for (const auto& c : kCases) {
    const ProgramOutcome out = runProgramBody(c.body);
    EXPECT_EQ(out.status, c.status) << c.name;
    EXPECT_EQ(out.signal, c.signal) << c.name;
    EXPECT_EQ(out.message, c.message) << c.name;
  }
}

// An inner handler that does not take the error hands it on with passOn, and the outer
// handler's answer decides: Retry runs the failing operation again, ResumeNext lets it
// return as if done, Leave unwinds to the outer scope, past the inner one.
TEST(Errors, PassOnAnswersAsTheOuterHandlerDoes) {
  Headless pc;
  TempWorkDir dir;
  struct Case {
    Resolution outer;
    int innerCalls, outerCalls;
    bool innerRan, leftOuter;
  };
  const Case cases[] = {
      {Resolution::Retry, 1, 1, true, false},  // the outer handler made the file: found now
      {Resolution::ResumeNext, 1, 1, true, false},
      {Resolution::Leave, 1, 1, false, true},
  };
  for (const auto& c : cases) {
    int inner = 0, outer = 0;
    bool innerRan = false;
    ErrorScope outerScope([&] {
      ++outer;
      if (c.outer == Resolution::Retry) test_support::writeAll(dir.path() / "late.txt", "x");
      return c.outer;
    });
    const bool left = outerScope.run([&] {
      ErrorScope innerScope([&] {
        ++inner;
        EXPECT_EQ(errorNumber(), RunError::FileNotFound);
        return passOn();
      });
      innerScope.run([&] {
        openFile("late.txt", FileMode::Input, 1);
        closeFile(1);
        innerRan = true;
      });
    });
    std::filesystem::remove(dir.path() / "late.txt");
    EXPECT_EQ(inner, c.innerCalls) << static_cast<int>(c.outer);
    EXPECT_EQ(outer, c.outerCalls) << static_cast<int>(c.outer);
    EXPECT_EQ(innerRan, c.innerRan) << static_cast<int>(c.outer);
    EXPECT_EQ(left, c.leftOuter) << static_cast<int>(c.outer);
    EXPECT_EQ(errorNumber(), RunError::None);
  }
}

// Every host error the system knows, through both tables: errno to the DOS error code,
// and that to the run-time error number a program sees.
TEST(Errors, HostErrorsBecomeDosCodesAndRunTimeErrorsCaseByCase) {
  using platform::DosError;
  struct Case {
    int host;
    DosError dos;
    int runTime;
  };
  // clang-format off
  const Case cases[] = {
      {0,            DosError::None,             0},
      {ENOENT,       DosError::FileNotFound,     53},
      {ENOTDIR,      DosError::PathNotFound,     76},
      {EACCES,       DosError::AccessDenied,     75},
      {EPERM,        DosError::AccessDenied,     75},
      {EISDIR,       DosError::AccessDenied,     75},
      {ETXTBSY,      DosError::AccessDenied,     75},
      {EBUSY,        DosError::AccessDenied,     75},
      {EAGAIN,       DosError::AccessDenied,     75},
      {ELOOP,        DosError::AccessDenied,     75},
      {ENOTEMPTY,    DosError::AccessDenied,     75},
      {EEXIST,       DosError::FileExists,       58},
      {EROFS,        DosError::WriteProtected,   70},
      {ENOSPC,       DosError::DiskFull,         61},
      {EDQUOT,       DosError::DiskFull,         61},
      {EFBIG,        DosError::DiskFull,         61},
      {EIO,          DosError::GeneralFailure,   57},
      {ESTALE,       DosError::GeneralFailure,   57},
      {ENXIO,        DosError::InvalidDrive,     68},
      {ENODEV,       DosError::InvalidDrive,     68},
      {ENOMEDIUM,    DosError::NotReady,         71},
      {ENAMETOOLONG, DosError::InvalidName,      64},
      {EMFILE,       DosError::TooManyOpenFiles, 67},
      {ENFILE,       DosError::TooManyOpenFiles, 67},
      {ENOMEM,       DosError::OutOfMemory,      7},
      {EBADF,        DosError::InvalidHandle,    52},
      {EINVAL,       DosError::InvalidParameter, 5},
      {EPROTO,       DosError::AccessDenied,     75},  // one the table does not know
  };
  // clang-format on
  for (const auto& c : cases) {
    EXPECT_EQ(platform::dosErrorFromErrno(c.host), c.dos) << "errno " << c.host;
    EXPECT_EQ(number(runErrorFromDos(c.dos)), c.runTime) << "errno " << c.host;
  }
}

// Handlers belong to the machine they were installed on: another machine's errors never
// reach them.
TEST(Errors, EachMachineHasItsOwnHandlers) {
  Headless first;
  int firstCalls = 0;
  ErrorScope scope([&] {
    ++firstCalls;
    return Resolution::ResumeNext;
  });
  {
    Headless second;  // current while it lives
    const ProgramOutcome out = runProgramBody([] { (void)raiseError(RunError::DiskNotReady); });
    EXPECT_EQ(out.status, 1) << "no handler of its own: the program ends";
  }
  EXPECT_EQ(firstCalls, 0);
  EXPECT_FALSE(raiseError(RunError::DiskNotReady));  // the first machine again
  EXPECT_EQ(firstCalls, 1);
}

TEST(ErrorsDeathTest, AToolkitCallWithoutAMachineSaysHowToMakeOne) {
  EXPECT_EXIT(printText("x"), ::testing::ExitedWithCode(1),
              "no emulated machine: .*runProgram.*Headless");
}

}  // namespace
}  // namespace torvane::console
