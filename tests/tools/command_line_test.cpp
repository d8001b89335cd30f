#include "torvane/program/command_line.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "torvane/platform/dos/drives.hpp"
#include "torvane/platform/headless/headless.hpp"

namespace torvane::program {
namespace {

TEST(PrintableArgument, LeavesNoControlCharacterForTheTerminal) {
  struct Case {
    std::string argument, shown;
  };
  const Case kCases[] = {
      {"--verbose", "--verbose"},
      {"a b~", "a b~"},
      {"\x1b[31mred", "\\x1b[31mred"},
      {"\x1b]0;title\x07", "\\x1b]0;title\\x07"},
      {std::string("a\0b", 3), "a\\x00b"},
      {"tab\there\n", "tab\\x09here\\x0a"},
      {"\x7f", "\\x7f"},
      {std::string("\xc2\x9b") + "2J", "\\xc2\\x9b2J"},  // a C1 control in UTF-8
      {"\xff", "\\xff"},
      {"back\\slash", "back\\\\slash"},  // so that an escape shown is never ambiguous
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(printableArgument(c.argument), c.shown) << c.shown;
  }
}

// The machine's environment variables, set for one case and cleared afterwards.
class MachineEnvironment {
 public:
  static constexpr const char* kVariables[] = {"TORVANE_FLOPPY_A", "TORVANE_FLOPPY_B",
                                               "TORVANE_DRIVE_D", "TORVANE_DRIVE_Z"};
  MachineEnvironment() { clear(); }
  ~MachineEnvironment() { clear(); }
  MachineEnvironment(const MachineEnvironment&) = delete;
  MachineEnvironment& operator=(const MachineEnvironment&) = delete;
  static void clear() {
    for (const char* v : kVariables) ::unsetenv(v);
  }
};

struct Outcome {
  std::optional<int> status;
  std::string message;  // standard error
  ProgramOptions options;
};

Outcome takeMachineOptionsOf(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "prog");
  std::vector<char*> argv;
  for (auto& a : arguments) argv.push_back(a.data());
  int argc = static_cast<int>(argv.size());
  ProgramOptions options;
  testing::internal::CaptureStderr();
  const auto status = takeMachineOptions(argc, argv.data(), "prog", options);
  return {status, testing::internal::GetCapturedStderr(), options};
}

// A variable the platform would drop without a word is refused at the program's start,
// with the very message and status of the option that stands for it; a good value, an
// empty one and an option that replaces the variable pass.
TEST(MachineOptions, RefuseABadVariableAsItsOption) {
  const auto folder = std::filesystem::temp_directory_path() /
                      ("torvane-machine-options-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string dir = folder.string(), image = (folder / "disk.img").string();
  std::ofstream(image) << "";
  const std::string missing = dir + "/missing";
  struct Case {
    const char* variable;
    std::string value;
    std::vector<std::string> options;    // the same refusal as the variable, or none
    std::vector<std::string> replacing;  // an option that makes the variable harmless
  };
  const Case kCases[] = {
      {"TORVANE_DRIVE_D", missing, {"--drive", "D:=" + missing}, {"--drive", "d:=" + dir}},
      {"TORVANE_DRIVE_Z", image, {"--drive", "Z:=" + image}, {"--drive", "Z:=" + dir}},
      {"TORVANE_DRIVE_D", dir + "/[2J", {"--drive", "D:=" + dir + "/[2J"}, {}},
      {"TORVANE_FLOPPY_A", missing, {"--floppy-a", missing}, {"--floppy-a", image}},
      {"TORVANE_FLOPPY_B", dir, {"--floppy-b", dir}, {"--floppy-b", image}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.variable) + "=" + c.value);
    MachineEnvironment environment;
    const Outcome byOption = takeMachineOptionsOf(c.options);
    EXPECT_EQ(byOption.status, 2);
    EXPECT_TRUE(byOption.message.starts_with("prog: no ")) << byOption.message;
    EXPECT_EQ(byOption.message.find('\x1b'), std::string::npos) << byOption.message;

    ::setenv(c.variable, c.value.c_str(), 1);
    const Outcome byVariable = takeMachineOptionsOf({});
    EXPECT_EQ(byVariable.status, 2);
    EXPECT_EQ(byVariable.message, byOption.message);
    if (!c.replacing.empty()) {
      const Outcome replaced = takeMachineOptionsOf(c.replacing);
      EXPECT_EQ(replaced.status, std::nullopt) << replaced.message;
    }
  }
  for (const auto& [variable, value] : {std::pair{"TORVANE_DRIVE_D", dir},
                                        {"TORVANE_DRIVE_D", ""},
                                        {"TORVANE_FLOPPY_A", image},
                                        {"TORVANE_FLOPPY_B", ""}}) {
    MachineEnvironment environment;
    ::setenv(variable, value.c_str(), 1);
    const Outcome accepted = takeMachineOptionsOf({});
    EXPECT_EQ(accepted.status, std::nullopt)
        << variable << "=" << value << ": " << accepted.message;
    EXPECT_EQ(accepted.message, "");
  }
  std::filesystem::remove_all(folder);
}

// The command line and the environment, read once, end up in the machine's options: an
// option wins over its variable, and the rest of the arguments stay.
TEST(MachineOptions, OptionsAndVariablesBecomeTheMachinesOptions) {
  const auto folder = std::filesystem::temp_directory_path() /
                      ("torvane-machine-data-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder / "e");
  const std::string dir = folder.string(), image = (folder / "disk.img").string();
  std::ofstream(image) << "";
  MachineEnvironment environment;
  ::setenv("TORVANE_DRIVE_D", (folder / "e").c_str(), 1);
  ::setenv("TORVANE_DRIVE_Z", dir.c_str(), 1);
  ::setenv("TORVANE_FLOPPY_B", image.c_str(), 1);
  ::setenv("TORVANE_FLOPPY_B_RO", "1", 1);
  const Outcome out = takeMachineOptionsOf({"--drive", "D:=" + dir, "--no-pointer", "--floppy-a", image});
  ::unsetenv("TORVANE_FLOPPY_B_RO");
  ASSERT_EQ(out.status, std::nullopt) << out.message;
  const auto& m = out.options.machine;
  ASSERT_EQ(m.folderDrives.size(), 2u);
  EXPECT_EQ(m.folderDrives[0].letter, 'D');
  EXPECT_EQ(m.folderDrives[0].hostFolder, dir) << "the option, not the variable";
  EXPECT_EQ(m.folderDrives[1].letter, 'Z');
  EXPECT_EQ(m.folderDrives[1].hostFolder, dir);
  ASSERT_TRUE(m.floppyA && m.floppyB);
  EXPECT_EQ(m.floppyA->path, image);
  EXPECT_FALSE(m.floppyA->writeProtected);
  EXPECT_TRUE(m.floppyB->writeProtected);
  EXPECT_FALSE(out.options.mousePointer);
  std::filesystem::remove_all(folder);
}

// A folder given relative to the directory the program starts in becomes the absolute
// folder the machine mounts (the platform mounts none other), by option and by variable.
TEST(MachineOptions, ARelativeFolderIsMountedFromTheStartingDirectory) {
  const auto folder = std::filesystem::temp_directory_path() /
                      ("torvane-machine-relative-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder / "d");
  std::filesystem::create_directories(folder / "z");
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(folder);
  MachineEnvironment environment;
  ::setenv("TORVANE_DRIVE_Z", "z", 1);
  const Outcome out = takeMachineOptionsOf({"--drive", "D:=d"});
  std::filesystem::current_path(previous);
  ASSERT_EQ(out.status, std::nullopt) << out.message;
  const auto& drives = out.options.machine.folderDrives;
  ASSERT_EQ(drives.size(), 2u);
  EXPECT_EQ(drives[0].hostFolder, (folder / "d").string());
  EXPECT_EQ(drives[1].hostFolder, (folder / "z").string());
  {
    platform::Headless pc({.machine = out.options.machine});  // elsewhere now: still mounted
    EXPECT_NE(platform::drives(pc.machine()).fileSystem('D'), nullptr);
    EXPECT_NE(platform::drives(pc.machine()).fileSystem('Z'), nullptr);
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace torvane::program
