#include "torvane/console/errors.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <stdexcept>

#include "tests/support/temp_files.hpp"
#include "torvane/console/console.hpp"
#include "torvane/console/files.hpp"
#include "torvane/console/program.hpp"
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

TEST(ErrorsDeathTest, AToolkitCallWithoutAMachineSaysHowToMakeOne) {
  EXPECT_EXIT(printText("x"), ::testing::ExitedWithCode(1),
              "no emulated machine: .*runProgram.*Headless");
}

}  // namespace
}  // namespace torvane::console
