// Formatting an image whose host disk lacks the room: the format stops before it writes,
// says so (61), and the old disk stays as it was, files and all. The host disk is made
// full for real: a file-size limit, and a small tmpfs where one can be mounted.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

#include "tests/platform/dos/fat12_test_support.hpp"
#include "tests/support/error_printing.hpp"
#include "tests/support/dos_tools.hpp"
#include "tests/support/temp_files.hpp"

namespace torvane::platform {
namespace {

using namespace fat12_test;
using test_support::readAll;
using test_support::TempDir;
using test_support::writeAll;

constexpr std::size_t kHostRoom = 1 << 20;  // room for a 720 KB image, not for 1.44 MB

// A 720 KB disk with a file goes into a drive at `path`; formatting it as 1.44 MB must
// fail for want of room and leave it whole, while formatting it as 720 KB again fits.
// Returns what went wrong, or nothing. `full` makes the host disk full around the format.
std::string formatWithoutRoom(const std::string& path, const std::function<void()>& full,
                              const std::function<void()>& notFull) {
  writeAll(path);
  FloppyDrive drive(FloppyFormat::Mb1_44);
  if (drive.insert(path) != DeviceError{}) return "cannot insert";
  FormatOptions options;
  options.label = "OLD";
  if (formatFloppy(drive, FloppyFormat::Kb720, options).error != DosError::None) {
    return "cannot make the old disk";
  }
  {
    Fat12FileSystem fs(drive);
    if (writeFile(fs, "\\KEEP.TXT", pattern(50000)) != DosError::None) return "cannot fill it";
  }
  const std::string before = readAll(path);
  std::string wrong;
  full();
  const FormatResult r = formatFloppy(drive, FloppyFormat::Mb1_44, {});
  notFull();
  if (r.error != DosError::DiskFull) wrong += "error " + to_string(r.error) + " instead of 61; ";
  if (!r.diskUnchanged) wrong += "the disk is said to have changed; ";
  if (readAll(path) != before) wrong += "the image changed; ";
  Fat12FileSystem fs(drive);
  if (readFile(fs, "\\KEEP.TXT") != pattern(50000)) wrong += "the file is gone; ";
  if (fs.label() != "OLD") wrong += "the label is gone; ";
  full();
  const FormatResult again = formatFloppy(drive, FloppyFormat::Kb720, {});
  notFull();
  if (again.error != DosError::None) wrong += "a format that fits failed; ";
  if (readAll(path).size() != floppyGeometry(FloppyFormat::Kb720).bytes()) wrong += "bad size; ";
  return wrong;
}

TEST(Fat12Format, AFileSizeLimitLeavesTheOldDisk) {
  TempDir dir;
  const std::string path = dir / "disk.img";
  std::unique_ptr<test_support::FileSizeLimit> limit;
  EXPECT_EQ(formatWithoutRoom(
                path, [&] { limit = std::make_unique<test_support::FileSizeLimit>(kHostRoom); },
                [&] { limit.reset(); }),
            "");
  if (test_support::dos_tools::haveTools()) {
    const auto check = test_support::dos_tools::fsck(path);
    EXPECT_EQ(check.status, 0) << check.output;
  }
}

// In a child with a mount namespace of its own (and a user namespace where it is not
// root), a tmpfs of kHostRoom bytes on `dir`; the child's exit status is `body`'s.
// -1 when no tmpfs can be mounted here.
int inSmallTmpfs(const std::string& dir, const std::function<int()>& body) {
  const pid_t child = ::fork();
  if (child == 0) {
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    if (uid != 0) {
      if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) _exit(77);
      auto put = [](const char* file, const std::string& text) { std::ofstream(file) << text; };
      put("/proc/self/setgroups", "deny");
      put("/proc/self/uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1");
      put("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1");
    } else if (::unshare(CLONE_NEWNS) != 0) {
      _exit(77);
    }
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) _exit(77);
    const std::string size = "size=" + std::to_string(kHostRoom);
    if (::mount("tmpfs", dir.c_str(), "tmpfs", 0, size.c_str()) != 0) _exit(77);
    _exit(body());
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return 1;
  return WEXITSTATUS(status) == 77 ? -1 : WEXITSTATUS(status);
}

TEST(Fat12Format, AFullTmpfsLeavesTheOldDisk) {
  TempDir dir;
  const int status = inSmallTmpfs(dir.str(), [&] {
    const std::string wrong = formatWithoutRoom(
        dir / "disk.img", [] {}, [] {});
    if (wrong.empty()) return 0;
    std::fprintf(stderr, "%s\n", wrong.c_str());
    return 1;
  });
  if (status < 0) GTEST_SKIP() << "no tmpfs can be mounted here";
  EXPECT_EQ(status, 0) << "see the line above";
}

}  // namespace
}  // namespace torvane::platform
