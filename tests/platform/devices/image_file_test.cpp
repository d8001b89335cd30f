// Replacing an image file's whole content: between any two of its changes the file holds
// the old disk, a disk without a boot sector or the new disk complete, and a change that
// fails puts the old disk back byte for byte.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/platform/dos/fat12_test_support.hpp"
#include "tests/support/temp_files.hpp"
#include "torvane/platform/devices/image_file_internal.hpp"

namespace torvane::platform {
namespace {

using namespace fat12_test;
using test_support::readAll;
using test_support::TempDir;
using test_support::writeAll;

bool zeros(std::string_view s) { return s.find_first_not_of('\0') == std::string_view::npos; }

// A formatted disk of `format` holding a few files (or nothing but the file system).
std::string diskWithFiles(FloppyFormat format, bool files) {
  test_support::MemoryDisk disk = formattedDisk(format, "OLD");
  if (files) {
    Fat12FileSystem fs(disk);
    EXPECT_EQ(writeFile(fs, "\\A.TXT", pattern(30000, 1)), 0);
    EXPECT_EQ(fs.makeDirectory("\\SUB"), 0);
    EXPECT_EQ(writeFile(fs, "\\SUB\\B.BIN", pattern(200000, 2)), 0);
  }
  return disk.bytes();
}

struct Transition {
  const char* what;
  std::string old;      // the image file before
  FloppyFormat format;  // the new disk
};

std::vector<Transition> transitions() {
  return {
      {"an empty file becomes 1.44 MB", "", FloppyFormat::Mb1_44},
      {"720 KB with files becomes 1.44 MB", diskWithFiles(FloppyFormat::Kb720, true),
       FloppyFormat::Mb1_44},
      {"1.44 MB with files becomes 720 KB", diskWithFiles(FloppyFormat::Mb1_44, true),
       FloppyFormat::Kb720},
      {"1.44 MB with files anew", diskWithFiles(FloppyFormat::Mb1_44, true), FloppyFormat::Mb1_44},
      {"an empty 1.44 MB disk anew", diskWithFiles(FloppyFormat::Mb1_44, false),
       FloppyFormat::Mb1_44},
      {"3 MB that are no disk become 360 KB", pattern(3 << 20, 5), FloppyFormat::Kb360},
  };
}

// The new disk, and its sectors up to the last one that holds anything (the head).
struct NewDisk {
  std::string bytes;
  std::vector<std::uint8_t> head;
};
NewDisk newDisk(FloppyFormat format) {
  NewDisk d;
  d.bytes = formattedDisk(format, "NEW").bytes();
  const std::size_t last = d.bytes.find_last_not_of('\0');
  const std::size_t headBytes = (last / kSectorBytes + 1) * kSectorBytes;
  d.head.assign(d.bytes.begin(), d.bytes.begin() + static_cast<std::ptrdiff_t>(headBytes));
  return d;
}

enum class Seen { Old, Unformatted, New, Mixed };
const char* text(Seen s) {
  switch (s) {
    case Seen::Old:
      return "old disk";
    case Seen::Unformatted:
      return "no boot sector";
    case Seen::New:
      return "new disk";
    case Seen::Mixed:
      break;
  }
  return "MIXED";
}

// The old disk (perhaps with zeros after it, as room made for the new one), the new one
// complete (perhaps with the old disk's tail after it, not cut yet), or a disk whose
// sector 0 holds nothing.
Seen seen(const std::string& file, const std::string& old, const std::string& fresh) {
  const std::string_view f(file);
  if (f.size() >= old.size() && f.substr(0, old.size()) == old && zeros(f.substr(old.size()))) {
    return Seen::Old;
  }
  const std::string_view oldTail = std::string_view(old).substr(std::min(old.size(), fresh.size()));
  if (f.size() >= fresh.size() && f.substr(0, fresh.size()) == fresh &&
      (f.size() == fresh.size() || f.substr(fresh.size()) == oldTail)) {
    return Seen::New;
  }
  if (f.size() >= kSectorBytes && zeros(f.substr(0, kSectorBytes))) return Seen::Unformatted;
  return Seen::Mixed;
}

struct OpenImage {
  int fd;
  explicit OpenImage(const std::string& path) : fd(::open(path.c_str(), O_RDWR | O_CLOEXEC)) {}
  ~OpenImage() { ::close(fd); }
};

TEST(ImageFile, EveryMomentOfAReplaceShowsTheOldDiskNoBootSectorOrTheNewDisk) {
  TempDir dir;
  const std::string path = dir / "disk.img";
  for (const Transition& t : transitions()) {
    const NewDisk fresh = newDisk(t.format);
    writeAll(path, t.old);
    std::vector<Seen> states;
    ReplaceStatus status;
    {
      OpenImage image(path);
      ASSERT_GE(image.fd, 0);
      status =
          image_file::replace(image.fd, static_cast<off_t>(fresh.bytes.size()), fresh.head, [&] {
            states.push_back(seen(readAll(path), t.old, fresh.bytes));
            return true;
          });
    }
    EXPECT_EQ(status, ReplaceStatus::Done) << t.what;
    EXPECT_TRUE(readAll(path) == fresh.bytes) << t.what;
    states.push_back(seen(readAll(path), t.old, fresh.bytes));
    std::string order;
    for (std::size_t i = 0; i < states.size(); ++i) {
      order += std::string(i ? ", " : "") + text(states[i]);
      if (i > 0) {
        EXPECT_LE(states[i - 1], states[i]) << t.what << ": never back";
      }
      EXPECT_NE(states[i], Seen::Mixed) << t.what << ": " << order;
    }
    EXPECT_LE(states.size(), 7u) << t.what << ": a few large changes, " << order;
  }
}

TEST(ImageFile, AFailedChangePutsTheOldDiskBackByteForByte) {
  TempDir dir;
  const std::string path = dir / "disk.img";
  for (const Transition& t : transitions()) {
    const NewDisk fresh = newDisk(t.format);
    for (int failAt = 0;; ++failAt) {
      writeAll(path, t.old);
      int step = 0;
      ReplaceStatus status;
      {
        OpenImage image(path);
        status = image_file::replace(image.fd, static_cast<off_t>(fresh.bytes.size()), fresh.head,
                                     [&] { return step++ != failAt; });
      }
      if (status == ReplaceStatus::Done) break;  // every change has failed once
      EXPECT_EQ(status, ReplaceStatus::Failed) << t.what << ", change " << failAt << " failed";
      EXPECT_TRUE(readAll(path) == t.old) << t.what << ", change " << failAt << " failed";
    }
    // A failure that lasts: putting back fails too, and the disk is left whole or without
    // a boot sector, never half of each.
    for (int failFrom = 0;; ++failFrom) {
      writeAll(path, t.old);
      int step = 0;
      ReplaceStatus status;
      {
        OpenImage image(path);
        status = image_file::replace(image.fd, static_cast<off_t>(fresh.bytes.size()), fresh.head,
                                     [&] { return step++ < failFrom; });
      }
      if (status == ReplaceStatus::Done) break;
      EXPECT_EQ(status, ReplaceStatus::Lost) << t.what << ", from change " << failFrom;
      EXPECT_NE(seen(readAll(path), t.old, fresh.bytes), Seen::Mixed)
          << t.what << ", from change " << failFrom;
    }
  }
}

// Where blocks cannot be allocated ahead, holes and the tail are filled with zeros: the
// content reads as before, and no hole is left to fill later.
TEST(ImageFile, RoomReservedByWritingKeepsTheContent) {
  TempDir dir;
  const std::string path = dir / "sparse.img";
  {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, "head", 4, 0), 4);
    ASSERT_EQ(::pwrite(fd, "tail", 4, 1 << 20), 4);  // a hole between
    ::close(fd);
  }
  const std::string before = readAll(path);
  OpenImage image(path);
  ASSERT_EQ(image_file::reserveByWriting(image.fd, static_cast<off_t>(before.size()), 1474560), 0);
  const std::string after = readAll(path);
  ASSERT_EQ(after.size(), 1474560u);
  EXPECT_TRUE(after.substr(0, before.size()) == before);
  EXPECT_TRUE(zeros(std::string_view(after).substr(before.size())));
  EXPECT_EQ(::lseek(image.fd, 0, SEEK_HOLE), static_cast<off_t>(after.size())) << "no hole left";
}

}  // namespace
}  // namespace torvane::platform
