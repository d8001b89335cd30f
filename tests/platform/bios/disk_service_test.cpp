/*
 * Exercises the floppy disk services at two levels: INT 13h calls on a headless machine, and the
 * drive classes called directly. Each test that needs a disk builds image files in its own
 * temporary directory, inserts them and checks statuses, registers, memory or the file's bytes.
 * diskCall() packs the registers for a transfer, and readBoot() is its short form for the first
 * sector. The first call after an insert reports a disk change, so tests spend one readBoot() on
 * it before the calls they are about.
 */
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include <gtest/gtest.h>

#include "tests/support/error_printing.hpp"
#include "tests/support/temp_files.hpp"
#include "torvane/platform/dos/fat12_format.hpp"
#include "torvane/platform/headless/headless.hpp"
#include "torvane/platform/devices/machine.hpp"

namespace torvane::platform {
namespace {

using test_support::readAll;
using test_support::TempDir;
using test_support::writeAll;

// Transfers start at offset 0 of this segment, linear address 0x10000, and the tests look for the
// sectors there.
constexpr std::uint16_t kBufferSegment = 0x1000;

// A formatted image file of `format`, made with our own formatter.
std::string formattedImage(const TempDir& dir, const std::string& name, FloppyFormat format) {
  const std::string path = dir / name;
  // The file has to exist before insert(), which refuses a missing path; formatting then fills it.
  writeAll(path);
  FloppyDrive drive(format);
  // EXPECT rather than ASSERT, because ASSERT can only return from a function without a result.
  EXPECT_EQ(drive.insert(path), 0);
  EXPECT_EQ(formatFloppy(drive, format, {}).error, 0);
  return path;
}

// What a call leaves behind: AH, the carry flag, and AL as the number of sectors moved.
struct Transfer {
  std::uint8_t status;
  bool carry;
  std::uint8_t moved;
};

Transfer diskCall(Machine& m, std::uint8_t function, std::uint8_t drive, std::uint16_t cylinder,
                  std::uint8_t head, std::uint8_t sector, std::uint8_t count = 1) {
  Registers r;
  r.setAh(function);
  r.setAl(count);
  r.setCh(static_cast<std::uint8_t>(cylinder & 0xFF));
  // The cylinder has ten bits: the low eight go in CH, the top two in bits 6 and 7 of CL above the
  // sector. Cylinder 300 with sector 5 gives CH 0x2C and CL 0x45.
  r.setCl(static_cast<std::uint8_t>(sector | ((cylinder >> 2) & 0xC0)));
  r.setDh(head);
  r.setDl(drive);
  r.es = kBufferSegment;
  r.bx = 0;
  m.interrupt(0x13, r);
  return {r.ah(), r.carry(), r.al()};
}
// Sectors count from 1, cylinders and heads from 0, so this is the first sector of the disk.
Transfer readBoot(Machine& m, std::uint8_t drive) { return diskCall(m, 0x02, drive, 0, 0, 1); }

// While it lives, the file cannot be opened for writing, even by root (immutable flag),
// as a read-only image on a real system.
class ReadOnlyFile {
 public:
  explicit ReadOnlyFile(std::string path) : path_(std::move(path)) {
    // Permission bits are enough for an ordinary user, but root passes over them and needs the
    // immutable flag. Not every file system has that flag, so callers must check ok().
    if (geteuid() != 0) {
      ok_ = ::chmod(path_.c_str(), 0444) == 0;
      return;
    }
    ok_ = setImmutable(true);
  }
  ~ReadOnlyFile() {
    // An immutable file cannot be deleted, so the flag has to come off before the directory is
    // cleaned up. Declare this object after the TempDir, so that it is destroyed first.
    if (geteuid() == 0 && ok_) setImmutable(false);
  }
  bool ok() const { return ok_; }

 private:
  bool setImmutable(bool on) {
    // Opened for reading even to clear the flag, since an immutable file refuses to open for
    // writing.
    const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    // The other flags are read first and written back unchanged.
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return done;
  }
  std::string path_;
  bool ok_ = false;
};

TEST(DiskService, ReadsTheBootSectorWithTheFirmwaresStatuses) {
  TempDir dir;
  const std::string kb720 = formattedImage(dir, "720.img", FloppyFormat::Kb720);
  const std::string mb144 = formattedImage(dir, "144.img", FloppyFormat::Mb1_44);
  const std::string empty = dir / "empty.img";
  writeAll(empty);
  std::string foreign = readAll(mb144);
  // The sector stays readable and the call succeeds; only the recognition of its format has to
  // fail.
  foreign[21] = static_cast<char>(0xF8);  // a hard disk's media byte
  writeAll(dir / "foreign.img", foreign);

  struct Case {
    const char* what;
    std::string image;  // empty: no disk
    std::uint8_t drive;
    std::uint8_t status;
    // Checked only when the read succeeds; nullopt then means a boot sector that matches no known
    // format.
    std::optional<FloppyFormat> format;
  };
  const Case cases[] = {
      {"no disk", "", 0, 0x80, std::nullopt},
      {"empty image", empty, 0, 0x02, std::nullopt},
      {"720 KB in B:", kb720, 1, 0x00, FloppyFormat::Kb720},
      {"1.44 MB in A:", mb144, 0, 0x00, FloppyFormat::Mb1_44},
      {"1.44 MB in B:", mb144, 1, 0x00, FloppyFormat::Mb1_44},
      {"foreign boot sector", dir / "foreign.img", 0, 0x00, std::nullopt},
  };
  for (const Case& c : cases) {
    // A fresh machine for each case, so that neither a pending disk change nor an old status byte
    // carries over.
    Headless pc;
    Machine& m = pc.machine();
    if (!c.image.empty()) {
      ASSERT_EQ(m.floppies.drive(c.drive).insert(c.image), 0) << c.what;
      const Transfer first = readBoot(m, c.drive);
      EXPECT_EQ(first.status, 0x06) << c.what << ": the change line comes first";
      EXPECT_TRUE(first.carry) << c.what;
    }
    // Without a disk this is the first call, and it must report 0x80 rather than a change.
    const Transfer t = readBoot(m, c.drive);
    EXPECT_EQ(t.status, c.status) << c.what;
    EXPECT_EQ(t.carry, c.status != 0) << c.what;
    EXPECT_EQ(t.moved, c.status == 0 ? 1 : 0) << c.what;
    if (c.status == 0) {
      EXPECT_EQ(floppyFormatOfBootSector(m.memory.data() + Memory::linear(kBufferSegment, 0)),
                c.format)
          << c.what;
    }
    // Segment 0x40 is the BIOS data area; its byte must agree with AH on success as well as on
    // failure.
    EXPECT_EQ(m.memory.byte(0x40, 0x41), c.status) << c.what << ": the firmware's status byte";
  }
}

// Protection can come from the insert option or from the file itself. Both must let reads through
// and answer a write with status 0x03.
TEST(DiskService, ProtectedDiskReadsButRefusesWrites) {
  TempDir dir;
  const std::string image = formattedImage(dir, "a.img", FloppyFormat::Mb1_44);
  const std::string before = readAll(image);
  {
    Headless pc;
    Machine& m = pc.machine();
    ASSERT_EQ(m.floppies.drive(0).insert(image, {.writeProtected = true, .driveType = {}}), 0);
    EXPECT_TRUE(m.floppies.drive(0).writeProtected());
    readBoot(m, 0);
    EXPECT_EQ(readBoot(m, 0).status, 0x00);
    const Transfer w = diskCall(m, 0x03, 0, 0, 0, 1);
    EXPECT_EQ(w.status, 0x03);
    EXPECT_TRUE(w.carry);
  }
  // From here insert() gets no options, so the protection can only come from the file.
  ReadOnlyFile readOnly(image);
  if (!readOnly.ok()) GTEST_SKIP() << "cannot make a file read-only here";
  Headless pc;
  Machine& m = pc.machine();
  ASSERT_EQ(m.floppies.drive(0).insert(image), 0);
  EXPECT_TRUE(m.floppies.drive(0).writeProtected()) << "a read-only image is write-protected";
  readBoot(m, 0);
  EXPECT_EQ(diskCall(m, 0x03, 0, 0, 0, 1).status, 0x03);
  // The copy dates from before both halves, so this covers both refused writes.
  EXPECT_EQ(readAll(image), before);
}

TEST(DiskService, ReportsADiskChangeOnceAfterEachInsert) {
  TempDir dir;
  const std::string one = formattedImage(dir, "1.img", FloppyFormat::Mb1_44);
  const std::string two = formattedImage(dir, "2.img", FloppyFormat::Kb720);
  Headless pc;
  Machine& m = pc.machine();
  FloppyDrive& a = m.floppies.drive(0);
  ASSERT_EQ(a.insert(one), 0);
  EXPECT_EQ(readBoot(m, 0).status, 0x06);
  EXPECT_EQ(readBoot(m, 0).status, 0x00);
  EXPECT_EQ(readBoot(m, 0).status, 0x00);
  ASSERT_EQ(a.insert(two), 0);  // another disk in place of the first
  EXPECT_EQ(readBoot(m, 0).status, 0x06);
  EXPECT_EQ(readBoot(m, 0).status, 0x00);
  EXPECT_EQ(floppyFormatOfBootSector(m.memory.data() + Memory::linear(kBufferSegment, 0)),
            FloppyFormat::Kb720);
  // An empty drive keeps answering 0x80; unlike the change status, this one is not used up by a
  // call.
  a.eject();
  EXPECT_EQ(readBoot(m, 0).status, 0x80);
  EXPECT_EQ(readBoot(m, 0).status, 0x80);
}

TEST(DiskService, AddressesSectorsByCylinderHeadAndSector) {
  TempDir dir;
  const std::string image = formattedImage(dir, "a.img", FloppyFormat::Mb1_44);
  Headless pc;
  Machine& m = pc.machine();
  ASSERT_EQ(m.floppies.drive(0).insert(image), 0);
  readBoot(m, 0);
  // Two sectors from cylinder 1, head 1, sector 5: LBA (1 * 2 + 1) * 18 + 4 = 58.
  std::string bytes(1024, '\0');
  // The pattern runs 0, 7, 14 and wraps at 256, so data shifted by a byte would not match.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
  m.memory.write(kBufferSegment, 0, bytes.data(), bytes.size());
  const Transfer w = diskCall(m, 0x03, 0, 1, 1, 5, 2);
  EXPECT_EQ(w.status, 0x00);
  EXPECT_EQ(w.moved, 2);
  // Byte offset 29696 in the file. Reading the image directly shows that the write landed at the
  // right place without an eject or a flush.
  EXPECT_EQ(readAll(image).substr(58 * 512, 1024), bytes);

  // The last cylinder still holds a sector 18; past it there is nothing.
  EXPECT_EQ(diskCall(m, 0x02, 0, 79, 1, 18).status, 0x00);
  // Each of these four is one step outside the geometry: cylinders 0 to 79, sectors 1 to 18, heads
  // 0 and 1. Sector 0 is the lower edge.
  EXPECT_EQ(diskCall(m, 0x02, 0, 80, 0, 1).status, 0x04);
  EXPECT_EQ(diskCall(m, 0x02, 0, 0, 0, 19).status, 0x04);
  EXPECT_EQ(diskCall(m, 0x02, 0, 0, 2, 1).status, 0x04);
  EXPECT_EQ(diskCall(m, 0x02, 0, 0, 0, 0).status, 0x04);
  // A transfer that runs past the last sector stops there.
  const Transfer past = diskCall(m, 0x02, 0, 79, 1, 17, 5);
  EXPECT_EQ(past.status, 0x04);
  EXPECT_TRUE(past.carry);
  EXPECT_EQ(past.moved, 2);
  EXPECT_EQ(diskCall(m, 0x02, 0, 0, 0, 1, 0).status, 0x01) << "no sectors";
  EXPECT_EQ(diskCall(m, 0x02, 2, 0, 0, 1).status, 0x01) << "no drive C: here";
}

TEST(DiskService, ResetParametersAndDriveType) {
  Headless pc;
  Machine& m = pc.machine();
  Registers r;
  r.setAh(0x00);
  m.interrupt(0x13, r);
  EXPECT_EQ(r.ah(), 0);
  EXPECT_FALSE(r.carry());

  struct Case {
    std::uint8_t drive, type, lastCylinder, sectors;
  };
  // No disk is inserted, so the answers describe the drives: A: has 18 sectors per track and B:
  // has 15.
  for (const Case c : {Case{0, 4, 79, 18}, Case{1, 2, 79, 15}}) {
    r = {};
    r.setAh(0x08);
    r.setDl(c.drive);
    m.interrupt(0x13, r);
    EXPECT_FALSE(r.carry());
    EXPECT_EQ(r.bl(), c.type);
    EXPECT_EQ(r.ch(), c.lastCylinder);
    EXPECT_EQ(r.cl(), c.sectors);
    // DH is the last head, not the number of heads, while DL is the number of drives.
    EXPECT_EQ(r.dh(), 1);
    EXPECT_EQ(r.dl(), 2);
    // ES:DI points to the diskette parameter table, whose byte 4 is the sectors per track.
    EXPECT_EQ(m.memory.byte(r.es, static_cast<std::uint16_t>(r.di + 4)), c.sectors);
  }
  // The answer must follow the new type at once: 40 cylinders, so the last is 39, with 9 sectors.
  m.floppies.drive(1).setType(FloppyFormat::Kb360);
  r = {};
  r.setAh(0x08);
  r.setDl(1);
  m.interrupt(0x13, r);
  EXPECT_EQ(r.bl(), 1);
  EXPECT_EQ(r.ch(), 39);
  EXPECT_EQ(r.cl(), 9);

  // Here AH is the kind of drive rather than an error: 2 is a floppy drive with a change line and
  // 0 is no drive, so carry stays clear even for the missing one.
  for (const auto& [drive, type] : {std::pair{0, 0x02}, std::pair{1, 0x02}, std::pair{2, 0x00}}) {
    r = {};
    r.setAh(0x15);
    r.setDl(static_cast<std::uint8_t>(drive));
    m.interrupt(0x13, r);
    EXPECT_EQ(r.ah(), type) << "drive " << drive;
    EXPECT_FALSE(r.carry());
  }
}

TEST(FloppyDrive, TakesRegularFilesOnlyAndNeverBlocks) {
  TempDir dir;
  const std::string image = formattedImage(dir, "a.img", FloppyFormat::Mb1_44);
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  FloppyDrive drive(FloppyFormat::Mb1_44);
  // A good disk goes in first, so that each failed insert has something to leave untouched.
  ASSERT_EQ(drive.insert(image), 0);
  EXPECT_EQ(drive.insert(dir / "fifo"), 75);  // a FIFO with no writer would block an open
  EXPECT_EQ(drive.insert(dir.str()), 75);
  EXPECT_EQ(drive.insert(dir / "missing.img"), 53);
  EXPECT_EQ(drive.imagePath(), image) << "a failed insert keeps the disk that was in";
  EXPECT_TRUE(drive.loaded());
}

TEST(FloppyDrive, GeometryFromTheImageAndTheDriveType) {
  TempDir dir;
  const std::string kb720 = formattedImage(dir, "720.img", FloppyFormat::Kb720);
  FloppyDrive drive(FloppyFormat::Mb1_44);
  ASSERT_EQ(drive.insert(kb720), 0);
  // The image decides, not the 1.44 MB drive: 80 cylinders, 2 heads and 9 sectors make 1440, and
  // cylinder 1 starts at 1 * 2 * 9 = 18.
  EXPECT_EQ(drive.mediaGeometry().sectorsPerTrack, 9);
  EXPECT_EQ(drive.sectorCount(), 1440u);
  EXPECT_EQ(drive.lbaOf(1, 0, 1), 18u);
  ASSERT_EQ(drive.insert(kb720, {.driveType = FloppyFormat::Kb720}), 0);
  EXPECT_EQ(drive.type(), FloppyFormat::Kb720);
  const std::string empty = dir / "empty.img";
  writeAll(empty);
  // An image without sectors still counts as a disk: the insert succeeds and only the read fails.
  ASSERT_EQ(drive.insert(empty), 0);
  EXPECT_EQ(drive.sectorCount(), 0u);
  std::uint8_t sector[512];
  EXPECT_EQ(drive.readSectors(0, 1, sector), disk_status::kAddressMarkNotFound);
}

TEST(FloppyDrive, AnImageChangedFromOutsideMovesTheGeneration) {
  TempDir dir;
  const std::string image = formattedImage(dir, "a.img", FloppyFormat::Mb1_44);
  FloppyDrive drive(FloppyFormat::Mb1_44);
  ASSERT_EQ(drive.insert(image), 0);
  const auto g = drive.generation();
  std::uint8_t sector[512] = {1, 2, 3};
  ASSERT_EQ(drive.writeSectors(100, 1, sector), 0);
  EXPECT_EQ(drive.generation(), g) << "our own write is no change";
  {
    // A descriptor of its own stands in for another program. The appended byte changes the file's
    // size, and the drive must notice without being told.
    const int fd = ::open(image.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "x", 1), 1);
    ::close(fd);
  }
  EXPECT_NE(drive.generation(), g);
}

// The idle service's write-back: an image is synced once the machine has looked in idle
// for kSyncDelay_ms after the last write; until then it says when to look again, and a
// drive with nothing to sync asks for no wake-up at all.
TEST(FloppyDrives, WritesAreSyncedAMomentAfterTheLast) {
  TempDir dir;
  const std::string image = formattedImage(dir, "a.img", FloppyFormat::Mb1_44);
  FloppyDrives drives;
  FloppyDrive& a = drives.drive(0);
  ASSERT_EQ(a.insert(image), 0);
  EXPECT_FALSE(a.unsynced());
  // The argument is the current time in milliseconds, and the result is when to call again.
  EXPECT_EQ(drives.syncIdle(1000), std::nullopt);
  constexpr std::int64_t kDelay = FloppyDrives::kSyncDelay_ms;
  std::uint8_t sector[512] = {7};
  ASSERT_EQ(a.writeSectors(100, 1, sector), 0);
  EXPECT_TRUE(a.unsynced());
  // writeSectors() is given no time, so the delay counts from the first look after the write.
  // Looking again before the deadline does not move it.
  EXPECT_EQ(drives.syncIdle(1000), 1000 + kDelay);
  EXPECT_EQ(drives.syncIdle(1000 + kDelay - 1), 1000 + kDelay);
  ASSERT_EQ(a.writeSectors(101, 1, sector), 0);  // another write: the delay starts again
  // The look comes one millisecond before the old deadline, at 999 + kDelay, and the new deadline
  // is a full delay after that.
  EXPECT_EQ(drives.syncIdle(1000 + kDelay - 1), 1000 + 2 * kDelay - 1);
  EXPECT_TRUE(a.unsynced());
  // Reaching the deadline exactly is enough to sync.
  EXPECT_EQ(drives.syncIdle(1000 + 2 * kDelay - 1), std::nullopt);
  EXPECT_FALSE(a.unsynced());
  // Asked for, or after a format, the image is durable at once.
  ASSERT_EQ(a.writeSectors(102, 1, sector), 0);
  EXPECT_EQ(a.flush(), 0);
  EXPECT_FALSE(a.unsynced());
  ASSERT_EQ(a.writeSectors(103, 1, sector), 0);
  EXPECT_EQ(formatFloppy(a, FloppyFormat::Mb1_44, {}).error, 0);
  EXPECT_FALSE(a.unsynced());
  // flush() and the format leave no deadline behind either, so no wake-up is asked for.
  EXPECT_EQ(drives.syncIdle(5000), std::nullopt);
}

}  // namespace
}  // namespace torvane::platform
