// Interrupt 21h at register level: the handle functions (create, open, read, write, seek,
// close, commit, the extended open, the 64-bit seek, the handle's record) and the functions
// on names (delete, rename, the pattern delete).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "tests/platform/dos/interrupt21_fixture.hpp"
#include "tests/support/faulty_file_system.hpp"
#include "tests/support/temp_files.hpp"
#include "torvane/platform/dos/drives.hpp"
#include "torvane/platform/dos/host_file_system.hpp"
#include "torvane/platform/headless/headless.hpp"

namespace torvane::platform {
namespace {

using test_support::readAll;
using test_support::writeAll;

namespace fs = std::filesystem;

// Helpers that load the registers of one function and make the call. Those that return Registers
// leave the carry and the error in AX for the test to check; read, seek and longSeek decode the
// answer themselves. All data goes through kBufferSeg at offsets kept apart: file bytes from 0,
// the 64-bit seek's number at 8000h, the handle's record at 9000h.
class DosFiles : public Interrupt21Test {
 protected:
  // The mode shares AX with the function number, in AL: mode 42h makes AX 3D42h.
  Registers open(const std::string& name, std::uint8_t mode) {
    return call(withName(static_cast<std::uint16_t>(0x3D00 | mode), name));
  }
  Registers create(const std::string& name, std::uint16_t attributes = 0) {
    Registers r = withName(0x3C00, name);
    r.cx = attributes;
    return call(r);
  }
  Registers createNew(const std::string& name) { return call(withName(0x5B00, name)); }
  Registers extendedOpen(const std::string& name, std::uint16_t mode, std::uint16_t action) {
    Registers r = withName(0x6C00, name);
    // 6Ch takes the name at DS:SI, where the other opens take it at DS:DX. The offset has to be
    // moved out of DX before the action overwrites it.
    r.si = r.dx;
    r.dx = action;
    r.bx = mode;
    return call(r);
  }
  // For functions whose only argument is a handle in BX, such as 3Eh (close) and 68h (commit).
  Registers onHandle(std::uint16_t ax, std::uint16_t handle) {
    Registers r;
    r.ax = ax;
    r.bx = handle;
    return call(r);
  }
  // DX is not set, so this relies on a new Registers having 0 there, where the bytes were put. CX
  // has 16 bits, so `bytes` must stay below 64 KiB; an empty string gives CX = 0, which sets the
  // file's length instead of writing.
  Registers write(std::uint16_t handle, const std::string& bytes) {
    m.memory.write(kBufferSeg, 0, bytes.data(), bytes.size());
    Registers r;
    r.ax = 0x4000;
    r.bx = handle;
    r.cx = static_cast<std::uint16_t>(bytes.size());
    r.ds = kBufferSeg;
    return call(r);
  }
  // Reads up to `count` bytes; the bytes read, or "carry" and the error.
  std::string read(std::uint16_t handle, std::uint16_t count) {
    Registers r;
    r.ax = 0x3F00;
    r.bx = handle;
    r.cx = count;
    r.ds = kBufferSeg;
    r = call(r);
    // The error is turned into decimal text, so a refusal can be compared like any content: a
    // closed handle, error 06h, reads as "carry 6".
    if (r.carry()) return "carry " + std::to_string(r.ax);
    return m.memory.readString(kBufferSeg, 0, r.ax);
  }
  // 42h: the new pointer, or -1 with the error in `error`.
  std::int64_t seek(std::uint16_t handle, std::uint8_t origin, std::int32_t offset,
                    std::uint16_t* error = nullptr) {
    Registers r;
    r.ax = static_cast<std::uint16_t>(0x4200 | origin);
    r.bx = handle;
    // Made unsigned before it is split, so a negative offset goes out as two's complement: -2 is
    // FFFFFFFEh, CX = FFFFh and DX = FFFEh.
    const auto raw = static_cast<std::uint32_t>(offset);
    r.cx = static_cast<std::uint16_t>(raw >> 16);
    r.dx = static_cast<std::uint16_t>(raw & 0xFFFF);
    r = call(r);
    if (r.carry()) {
      if (error) *error = r.ax;
      return -1;
    }
    // Widened before the shift, so that a pointer of 2 GiB or more stays positive and cannot be
    // taken for the -1 of an error. DX = 1 and AX = 2 give 65538.
    return (static_cast<std::int64_t>(r.dx) << 16) | r.ax;
  }
  // 7142h: the new pointer, or -1 with the error in `error`.
  std::int64_t longSeek(std::uint16_t handle, std::uint8_t origin, std::int64_t offset,
                        std::uint16_t* error = nullptr) {
    // The offset does not fit the registers, so it is laid in memory with the low byte first, and
    // the new pointer is read back from the same eight bytes. An offset of -3 is stored as FDh and
    // seven times FFh.
    for (int i = 0; i < 8; ++i) {
      m.memory.setByte(kBufferSeg, static_cast<std::uint16_t>(0x8000 + i),
                       static_cast<std::uint8_t>(static_cast<std::uint64_t>(offset) >> (8 * i)));
    }
    Registers r;
    r.ax = 0x7142;
    r.bx = handle;
    r.setCl(origin);
    r.ds = kBufferSeg;
    r.dx = 0x8000;
    r = call(r);
    if (r.carry()) {
      if (error) *error = r.ax;
      return -1;
    }
    std::uint64_t v = 0;
    // From the highest byte down, each step moving the earlier bytes up by eight bits.
    for (int i = 7; i >= 0; --i) {
      v = (v << 8) | m.memory.byte(kBufferSeg, static_cast<std::uint16_t>(0x8000 + i));
    }
    return static_cast<std::int64_t>(v);
  }
  // The fields of the handle's record that the tests use. Equality takes only the volume and the
  // two halves of the file's number, so two handles on one file are equal whatever size or
  // attributes were read.
  struct Identity {
    std::uint32_t volume = 0, high = 0, low = 0, sizeLow = 0, sizeHigh = 0, attributes = 0;
    bool operator==(const Identity& o) const {
      return volume == o.volume && high == o.high && low == o.low;
    }
  };
  Identity identity(std::uint16_t handle) {
    Registers r;
    r.ax = 0x71A6;
    r.bx = handle;
    r.ds = kBufferSeg;
    r.dx = 0x9000;
    r = call(r);
    // ASSERT cannot be used in a function that returns a value, so a refused call is reported here
    // and the buffer is decoded all the same.
    EXPECT_FALSE(r.carry());
    const auto dword = [&](int o) {
      return m.memory.word(kBufferSeg, static_cast<std::uint16_t>(0x9000 + o)) |
             (static_cast<std::uint32_t>(
                  m.memory.word(kBufferSeg, static_cast<std::uint16_t>(0x9000 + o + 2)))
              << 16);
    };
    // The order is that of Identity's members and not of the record: the low half of the size, at
    // 24h, comes before the high half, at 20h.
    return {dword(0x1C), dword(0x2C), dword(0x30), dword(0x24), dword(0x20), dword(0x00)};
  }
};

// One file is taken through a handle's whole life. The steps depend on each other, as each starts
// from the pointer and the length the one before left.
TEST_F(DosFiles, HandlesWriteSeekReadCutAndClose) {
  const std::string name = dir / "data.bin";
  Registers r = create(name);
  ASSERT_FALSE(r.carry());
  const std::uint16_t h = r.ax;
  EXPECT_EQ(h, 5) << "0..4 are the standard devices'";
  r = write(h, "abcdef");
  EXPECT_FALSE(r.carry());
  EXPECT_EQ(r.ax, 6);
  EXPECT_EQ(seek(h, 1, 0), 6);    // where the pointer is
  EXPECT_EQ(seek(h, 0, 2), 2);    // from the start
  // Three bytes from 2 leave the pointer at 5, so the step of -1 that follows lands on 4.
  EXPECT_EQ(read(h, 3), "cde");   // the pointer moves on
  EXPECT_EQ(seek(h, 1, -1), 4);   // back from the pointer
  EXPECT_EQ(seek(h, 2, -2), 4);   // back from the end
  EXPECT_EQ(read(h, 100), "ef");  // fewer than asked: the end
  EXPECT_EQ(read(h, 100), "");
  EXPECT_EQ(seek(h, 0, 3), 3);
  EXPECT_FALSE(write(h, "").carry());  // CX = 0 cuts at the pointer
  EXPECT_EQ(readAll(name), "abc");
  EXPECT_EQ(seek(h, 0, 8), 8);
  EXPECT_FALSE(write(h, "").carry());  // ... and lengthens, with NUL
  EXPECT_EQ(readAll(name), std::string("abc\0\0\0\0\0", 8));
  std::uint16_t error = 0;
  // The pointer is at 8, so -9 would lead to -1. The refusal must not move it, which the next seek
  // by 0 shows.
  EXPECT_EQ(seek(h, 1, -9, &error), -1) << "before the start";
  EXPECT_EQ(error, 0x57);
  EXPECT_EQ(seek(h, 1, 0), 8) << "the pointer stays";

  // The lowest free number is handed out; a closed one is free again.
  const std::uint16_t second = open(name, 0).ax;
  EXPECT_EQ(second, 6);
  // Closing 5 while 6 stays open leaves a gap, and the next open has to fill it instead of going
  // on to 7.
  EXPECT_FALSE(onHandle(0x3E00, h).carry());
  EXPECT_EQ(read(h, 1), "carry 6");  // closed
  const std::uint16_t third = open(name, 0).ax;
  EXPECT_EQ(third, 5);
  // 5 and 6 are open at this point. 0 and 4 lie in the standard devices' range, 7 is the next
  // number not handed out and 999 is far beyond; a close refuses them alike.
  for (const int bad : {0, 4, 7, 999}) {
    r = onHandle(0x3E00, static_cast<std::uint16_t>(bad));
    EXPECT_TRUE(r.carry()) << bad;
    EXPECT_EQ(r.ax, 0x06) << bad;
  }
  EXPECT_FALSE(onHandle(0x3E00, third).carry());
  EXPECT_FALSE(onHandle(0x3E00, second).carry());
}

TEST_F(DosFiles, AccessIsWhatTheOpenAsked) {
  const std::string name = dir / "f.txt";
  writeAll(name, "keep");
  // The three handles stay open together on one file, and each is held to its own access. Each has
  // its own pointer too: K goes in at 0 through the second, and the third still reads from 0.
  const std::uint16_t reading = open(name, 0x00).ax;
  EXPECT_EQ(write(reading, "x").ax, 0x05);
  const std::uint16_t writing = open(name, 0x01).ax;
  EXPECT_EQ(read(writing, 1), "carry 5");
  EXPECT_EQ(write(writing, "K").ax, 1);
  // 42h is access 2, read and write, with 4 in the sharing bits 4 to 6.
  const std::uint16_t both = open(name, 0x42).ax;  // sharing bits have no effect
  EXPECT_EQ(read(both, 4), "Keep");
  // The access values are 0, 1 and 2. A 3 is an invalid request, error 01h, and not a denied one,
  // 05h.
  const Registers bad = open(name, 0x03);
  EXPECT_TRUE(bad.carry());
  EXPECT_EQ(bad.ax, 0x01);
  EXPECT_EQ(readAll(name), "Keep");
}

TEST_F(DosFiles, OpensTakeRegularFilesOnly) {
  fs::create_directory(dir.path() / "sub");
  ASSERT_EQ(mkfifo((dir.path() / "fifo").c_str(), 0644), 0);
  writeAll(dir.path() / "plain", "p");
  fs::create_symlink(dir.path() / "plain", dir.path() / "link");
  fs::create_symlink("nowhere", dir.path() / "dangling");
  const std::string longName(5000, 'x');
  // The error tells what is wrong with the name: 02h a missing file in a directory that exists,
  // 03h a missing directory, 05h something that is no regular file, 7Bh a name that cannot be one.
  // Mode bit 3 refuses a link that leads to a file, but changes nothing for a plain file (0Ah
  // opens) or for a link that leads nowhere (02h either way).
  struct Case {
    std::string name;
    std::uint8_t mode;
    std::uint16_t error;  // 0: opens
  };
  const Case cases[] = {
      {dir / "missing", 0x00, 0x02},
      {dir / "nodir/missing", 0x00, 0x03},
      {dir / "sub", 0x00, 0x05},
      {dir / "fifo", 0x00, 0x05},  // no writer: a blocking open would hang here
      {dir / "fifo", 0x01, 0x05},
      {"/dev/null", 0x02, 0x05},
      {dir / "*.txt", 0x00, 0x7B},
      {longName, 0x00, 0x7B},  // no NUL within a host path: refused, never cut
      {dir / "link", 0x00, 0},
      {dir / "link", 0x08, 0x05},  // the no-follow bit
      {dir / "plain", 0x0A, 0},
      {dir / "dangling", 0x00, 0x02},
      {dir / "dangling", 0x08, 0x02},
  };
  for (const auto& c : cases) {
    Registers r;
    // withName is passed over, since this case needs the name in memory without a NUL after it. DX
    // stays 0, where the name begins.
    if (c.name == longName) {
      m.memory.write(kNameSeg, 0, longName.data(), longName.size());  // no terminator
      r.ax = static_cast<std::uint16_t>(0x3D00 | c.mode);
      r.ds = kNameSeg;
      r = call(r);
    } else {
      r = open(c.name, c.mode);
    }
    EXPECT_EQ(r.carry(), c.error != 0) << c.name;
    if (c.error != 0) {
      EXPECT_EQ(r.ax, c.error) << c.name;
    }
    if (!r.carry()) onHandle(0x3E00, r.ax);
  }
  EXPECT_EQ(fs::status(dir.path() / "fifo").type(), fs::file_type::fifo);
}

TEST_F(DosFiles, CreateNewAndExtendedOpenReportWhatTheyDid) {
  writeAll(dir.path() / "there", "old");
  fs::create_directory(dir.path() / "sub");
  fs::create_symlink("made-through-link", dir.path() / "dangling");
  // 5Bh: new or nothing.
  for (const char* taken : {"there", "sub", "dangling"}) {
    // The name counts as taken whatever holds it: a file, a directory, or a link that leads
    // nowhere. Creating through that link would make its target, which is why made-through-link is
    // looked for afterwards.
    const Registers r = createNew(dir / taken);
    EXPECT_TRUE(r.carry()) << taken;
    EXPECT_EQ(r.ax, 0x50) << taken;
  }
  EXPECT_FALSE(fs::exists(dir.path() / "made-through-link"));
  EXPECT_EQ(readAll(dir.path() / "there"), "old");
  Registers r = createNew(dir / "fresh");
  ASSERT_FALSE(r.carry());
  EXPECT_EQ(write(r.ax, "new").ax, 3);
  onHandle(0x3E00, r.ax);
  EXPECT_EQ(readAll(dir.path() / "fresh"), "new");

  // The action's low digit is for a file that is there (1 opens, 2 empties), the high digit for a
  // missing one (1 creates), and 0 in either place fails. CX then says 1 for opened, 2 for
  // created, 3 for replaced. The cases run in order and build on each other: "a" is missing in the
  // first, created by the second and merely opened by the third.
  struct Case {
    const char* name;
    std::uint16_t action;
    std::uint16_t error;  // 0: opens, and CX says
    std::uint16_t taken;
    const char* after;  // the file's bytes afterwards; nullptr: no file
  };
  // clang-format off
  const Case cases[] = {
      {"a", 0x01, 0x02, 0, nullptr},  // open if there, fail if missing
      {"a", 0x11, 0,    2, ""},       // ... create if missing
      {"a", 0x01, 0,    1, ""},
      {"b", 0x12, 0,    2, ""},       // empty if there, create if missing
      {"there", 0x12, 0, 3, ""},      // replaced
      {"c", 0x02, 0x02, 0, nullptr},
      {"fresh", 0x10, 0x50, 0, "new"},  // fail if there, create if missing
      {"d", 0x10, 0,    2, ""},
      {"e", 0x00, 0x01, 0, nullptr},  // neither: not a request
      {"e", 0x13, 0x01, 0, nullptr},
  };
  // clang-format on
  for (const auto& c : cases) {
    r = extendedOpen(dir / c.name, 0x0002, c.action);
    EXPECT_EQ(r.carry(), c.error != 0) << c.name << " " << c.action;
    if (r.carry()) {
      EXPECT_EQ(r.ax, c.error) << c.name << " " << c.action;
    } else {
      EXPECT_EQ(r.cx, c.taken) << c.name << " " << c.action;
      onHandle(0x3E00, r.ax);
    }
    // Checked after a refusal too, which must neither create a file nor touch one: "fresh" still
    // holds "new" after error 50h.
    if (c.after) {
      EXPECT_EQ(readAll(dir.path() / c.name), c.after) << c.name;
    } else {
      EXPECT_FALSE(fs::exists(dir.path() / c.name)) << c.name;
    }
  }
}

TEST_F(DosFiles, CreateGivesTheAttributesAndEmptiesAFileThere) {
  const std::string name = dir / "ro.dat";
  Registers r = create(name, 0x01);  // read-only; this handle still writes
  ASSERT_FALSE(r.carry());
  EXPECT_EQ(write(r.ax, "data").ax, 4);
  onHandle(0x3E00, r.ax);
  EXPECT_EQ(readAll(name), "data");
  // The read-only attribute became the host's missing write permission. That is checked when a
  // file is opened, so the handle from the create could still write its four bytes.
  EXPECT_EQ(fs::status(name).permissions() & fs::perms::owner_write, fs::perms::none);
  // 08h is the volume label attribute. The create is refused, and no file may be left behind by
  // the attempt.
  r = create(dir / "label", 0x08);
  EXPECT_TRUE(r.carry());
  EXPECT_EQ(r.ax, 0x05);
  EXPECT_FALSE(fs::exists(dir.path() / "label"));

  writeAll(dir.path() / "full", "0123456789");
  r = create(dir / "full");
  ASSERT_FALSE(r.carry());
  // Looked at while the handle is still open: the create itself empties the file, without waiting
  // for a write or the close.
  EXPECT_EQ(readAll(dir.path() / "full"), "");
  onHandle(0x3E00, r.ax);
}

// A file system whose names change between the look and the open: every stat of "swap"
// is followed by another file taking that name.
class SwappingFileSystem final : public FileSystem {
 public:
  explicit SwappingFileSystem(std::string root) : host_(std::move(root)) {}
  DosError stat(const std::string& p, EntryInfo& o) override {
    // The answer is taken before the names change, so the caller holds the record of a file that
    // no longer has this name when it goes on to open it.
    const DosError e = host_.stat(p, o);
    // This compares the host's path, so it needs the spelling on disk, in lower case, although the
    // test asks for S:\SWAP.
    if (p.ends_with("/swap")) {
      // Cuts the four letters of "swap" off and puts "other" in their place, in the same
      // directory. The rename uses that file up, so a second look in the same round finds none and
      // fails the test.
      const std::string other = p.substr(0, p.size() - 4) + "other";
      if (::rename(other.c_str(), p.c_str()) != 0) ADD_FAILURE() << "no file to swap in";
    }
    return e;
  }
  // This and the functions below go to the host unchanged, so the swap after a stat is the only
  // thing that differs from a plain drive.
  DosError open(const std::string& p, const OpenMode& mode, FileHandle& out) override {
    return host_.open(p, mode, out);
  }
  DosError resolve(const PathRequest& r, std::string& p) override { return host_.resolve(r, p); }
  std::string dosPath(const std::string& p) override { return host_.dosPath(p); }
  std::string root() override { return host_.root(); }
  std::string childPath(const std::string& d, const std::string& n) override {
    return host_.childPath(d, n);
  }
  DosError list(const std::string& d, std::vector<DirEntry>& o) override {
    return host_.list(d, o);
  }
  DosError makeDirectory(const std::string& p) override { return host_.makeDirectory(p); }
  DosError removeDirectory(const std::string& p) override { return host_.removeDirectory(p); }
  DosError removeFile(const std::string& p) override { return host_.removeFile(p); }
  DosError rename(const std::string& a, const std::string& b) override {
    return host_.rename(a, b);
  }
  DosError setAttributes(const std::string& p, std::uint8_t a) override {
    return host_.setAttributes(p, a);
  }
  DosError space(std::uint64_t& f, std::uint64_t& t) override { return host_.space(f, t); }

 private:
  HostFileSystem host_;
};

TEST_F(DosFiles, ANameThatNamesAnotherFileAfterTheLookIsRefusedAndLeftAlone) {
  drives().mount('S', std::make_unique<SwappingFileSystem>(dir.str()));
  // 3Ch would empty the file and 3Dh with mode 2 would open it for writing, so either could harm a
  // file that was never looked at.
  for (const int function : {0x3C00, 0x3D02}) {
    const auto ax = static_cast<std::uint16_t>(function);
    // Both files are written anew in each round, because the swap has moved "other" onto "swap".
    writeAll(dir.path() / "swap", "looked at");
    writeAll(dir.path() / "other", "someone else's");
    const Registers r = call(withName(ax, "S:\\SWAP"));
    EXPECT_TRUE(r.carry()) << std::hex << ax;
    EXPECT_EQ(r.ax, 0x05) << std::hex << ax;
    EXPECT_EQ(readAll(dir.path() / "swap"), "someone else's") << "not emptied: " << std::hex << ax;
  }
}

TEST_F(DosFiles, LongSeekReachesPast4GiB) {
  const std::string name = dir / "huge.sav";
  // Above 4 GiB, so that neither DX:AX nor a single 32-bit size can hold it. Only three bytes are
  // written, at the far end, and a host that keeps holes stores little more than those.
  const std::int64_t kFar = (std::int64_t{5} << 30) + 7;  // 5 GiB and a bit
  const std::uint16_t h = create(name).ax;
  EXPECT_EQ(longSeek(h, 0, kFar), kFar);
  EXPECT_EQ(write(h, "far").ax, 3);
  EXPECT_EQ(longSeek(h, 2, 0), kFar + 3);  // from the end: the length
  EXPECT_EQ(longSeek(h, 1, -3), kFar);
  EXPECT_EQ(read(h, 10), "far");
  std::uint16_t error = 0;
  // The read left the pointer at 5 GiB + 10, which does not fit the 32 bits of DX:AX. Even a seek
  // that moves nothing has to fail then, rather than give a cut number.
  EXPECT_EQ(seek(h, 1, 0, &error), -1) << "42h cannot say where";
  EXPECT_EQ(error, 0x57);
  EXPECT_EQ(longSeek(h, 0, -1, &error), -1);
  EXPECT_EQ(error, 0x57);
  // Origins are 0, 1 and 2. An unknown one is an invalid request, 01h, while a target before the
  // start is a bad parameter, 57h.
  EXPECT_EQ(longSeek(h, 3, 0, &error), -1);
  EXPECT_EQ(error, 0x01);
  // The length is 5 GiB + 10, that is 1 times 4 GiB and 1 GiB + 10 left over: 1 in the high half,
  // 2^30 + 10 in the low one.
  const Identity record = identity(h);
  EXPECT_EQ(record.sizeHigh, 1u);
  EXPECT_EQ(record.sizeLow, (1u << 30) + 10u);
  onHandle(0x3E00, h);
  EXPECT_EQ(fs::file_size(name), static_cast<std::uintmax_t>(kFar + 3));
}

TEST_F(DosFiles, HandleRecordsTellFilesApart) {
  writeAll(dir.path() / "a", "aaaa");
  writeAll(dir.path() / "b", "b");
  fs::create_symlink(dir.path() / "a", dir.path() / "to-a");
  const std::uint16_t a = open(dir / "a", 0).ax, b = open(dir / "b", 0).ax,
                      viaLink = open(dir / "to-a", 0).ax;
  // The open followed the link, so both handles describe the file "a" itself.
  EXPECT_EQ(identity(a), identity(viaLink));
  EXPECT_FALSE(identity(a) == identity(b));
  EXPECT_EQ(identity(a).sizeLow, 4u);
  EXPECT_EQ(identity(a).attributes, 0x20u);
  const Registers r = onHandle(0x71A6, 77);
  EXPECT_TRUE(r.carry());
  EXPECT_EQ(r.ax, 0x06);
}

TEST_F(DosFiles, CommitMakesWritesDurableAndReportsWhatStopsIt) {
  // Shared with the mounted file system, so a fault set here takes effect on handles that are
  // already open.
  auto faults = std::make_shared<test_support::Faults>();
  drives().mount('F', std::make_unique<test_support::FaultyFileSystem>(dir.str(), faults));
  const std::uint16_t h = create("F:\\OUT.TXT").ax;
  EXPECT_EQ(write(h, "x").ax, 1);
  EXPECT_FALSE(onHandle(0x6800, h).carry());
  faults->sync = DosError::GeneralFailure;
  Registers r = onHandle(0x6800, h);
  EXPECT_TRUE(r.carry());
  EXPECT_EQ(r.ax, 0x1F);
  // 6Ch, BX bit 14: every write is committed, and a commit that fails fails the write.
  const std::uint16_t each = extendedOpen("F:\\EACH.TXT", 0x4001, 0x11).ax;
  // Only the commit fails, after the byte has gone into the file. That is why EACH.TXT holds "yz"
  // at the end, although this write reported an error.
  r = write(each, "y");
  EXPECT_TRUE(r.carry());
  EXPECT_EQ(r.ax, 0x1F);
  faults->sync = DosError::None;
  EXPECT_EQ(write(each, "z").ax, 1);
  // A write that stops part-way gives the count; the next one says why.
  faults->write = DosError::DiskFull;
  faults->writeAfterBytes = 3;
  EXPECT_EQ(write(h, "abcdef").ax, 2);  // "x" and two more fit below the limit
  // The pointer is at 3, the limit itself, so not one byte fits and there is no count to give: the
  // error comes out now, 27h for a full disk.
  r = write(h, "cdef");
  EXPECT_TRUE(r.carry());
  EXPECT_EQ(r.ax, 0x27);
  faults->close = DosError::GeneralFailure;
  r = onHandle(0x3E00, h);
  EXPECT_TRUE(r.carry());
  EXPECT_EQ(onHandle(0x3E00, h).ax, 0x06) << "the handle is gone all the same";
  onHandle(0x3E00, each);
  EXPECT_EQ(readAll(dir.path() / "OUT.TXT"), "xab");
  EXPECT_EQ(readAll(dir.path() / "EACH.TXT"), "yz");
}

TEST_F(DosFiles, DeleteAndRenameByName) {
  writeAll(dir.path() / "gone", "g");
  writeAll(dir.path() / "ro", "r");
  fs::permissions(dir.path() / "ro", fs::perms::owner_read);
  fs::create_directory(dir.path() / "sub");
  writeAll(dir.path() / "target", "t");
  fs::create_symlink(dir.path() / "target", dir.path() / "link");
  struct Case {
    std::string name;
    std::uint16_t error;
  };
  // Run in order: the second delete of "gone" finds it missing. A Unix host would remove "ro", as
  // that takes write permission on the directory only, so the refusal has to come from the DOS
  // read-only attribute.
  const Case deletes[] = {
      {dir / "gone", 0},   {dir / "gone", 0x02}, {dir / "ro", 0x05},
      {dir / "sub", 0x05}, {dir / "*", 0x7B},    {dir / "link", 0},
  };
  for (const auto& c : deletes) {
    const Registers r = call(withName(0x4100, c.name));
    EXPECT_EQ(r.carry(), c.error != 0) << c.name;
    if (c.error) {
      EXPECT_EQ(r.ax, c.error) << c.name;
    }
  }
  EXPECT_TRUE(fs::exists(dir.path() / "ro"));
  EXPECT_EQ(readAll(dir.path() / "target"), "t") << "a link is removed, not what it leads to";

  const auto rename = [&](const std::string& from, const std::string& to) {
    // Both names must be in memory at once, so the new one goes to 1000h, away from the old one,
    // and is passed in ES:DI. The size plus 1 takes the closing NUL along.
    m.memory.write(kNameSeg, 0x1000, to.c_str(), to.size() + 1);
    Registers r = withName(0x5600, from);
    r.es = kNameSeg;
    r.di = 0x1000;
    return call(r);
  };
  EXPECT_FALSE(rename(dir / "target", dir / "renamed").carry());
  EXPECT_EQ(readAll(dir.path() / "renamed"), "t");
  // The host's own rename replaces an existing file without a word, so a taken name has to be
  // refused before or instead of that.
  EXPECT_EQ(rename(dir / "renamed", dir / "ro").ax, 0x05) << "never replaces";
  EXPECT_EQ(rename(dir / "renamed", "A:\\X").ax, 0x15) << "an empty floppy drive";
  // E: is the same host directory, so the host could do this move. The refusal rests on the drives
  // being different.
  drives().mount('E', std::make_unique<HostFileSystem>(dir.str()));
  EXPECT_EQ(rename(dir / "renamed", "E:\\MOVED").ax, 0x05) << "not between drives";
  EXPECT_EQ(rename(dir / "r*", dir / "x").ax, 0x7B);
  EXPECT_TRUE(fs::exists(dir.path() / "renamed"));
}

TEST_F(DosFiles, PatternDeleteTakesRegularFilesWithTheAttributesAskedFor) {
  for (const char* n : {"a.lst", "b.lst", "hid.lst", "keep.txt"}) writeAll(dir / n, n);
  ASSERT_EQ(mkfifo((dir.path() / "pipe.lst").c_str(), 0644), 0);
  fs::create_directory(dir.path() / "d.lst");
  Registers hide = withName(0x4301, dir / "hid.lst");
  // 22h is hidden (02h) with archive (20h).
  hide.cx = 0x22;
  call(hide);
  // Read back to learn whether the host can store the hidden bit. Without it hid.lst would count
  // as an ordinary file and the checks below would mean nothing.
  if ((call(withName(0x4300, dir / "hid.lst")).cx & 0x02) == 0) {
    GTEST_SKIP() << "no extended attributes here";
  }
  const auto deleteMatching = [&](const std::string& pattern, std::uint8_t search,
                                  std::uint16_t si) {
    // CL holds the attributes to search for beyond ordinary files, and SI = 1 allows wildcards in
    // the name.
    Registers r = withName(0x7141, pattern);
    r.si = si;
    r.setCl(search);
    return call(r);
  };
  Registers r = deleteMatching(dir / "*.lst", 0, 1);
  EXPECT_FALSE(r.carry());
  EXPECT_FALSE(fs::exists(dir.path() / "a.lst"));
  EXPECT_FALSE(fs::exists(dir.path() / "b.lst"));
  EXPECT_TRUE(fs::exists(dir.path() / "hid.lst")) << "hidden: not searched";
  EXPECT_EQ(fs::status(dir.path() / "pipe.lst").type(), fs::file_type::fifo) << "not a file";
  EXPECT_TRUE(fs::is_directory(dir.path() / "d.lst"));
  EXPECT_FALSE(deleteMatching(dir / "*.lst", 0x02, 1).carry());  // hidden asked for
  EXPECT_FALSE(fs::exists(dir.path() / "hid.lst"));
  // pipe.lst and d.lst still match the pattern, but neither is a regular file, so the answer is
  // 02h as if nothing matched. With a missing directory it is 03h.
  EXPECT_EQ(deleteMatching(dir / "*.lst", 0, 1).ax, 0x02);  // none left
  EXPECT_EQ(deleteMatching(dir / "nodir\\*.*", 0, 1).ax, 0x03);
  EXPECT_EQ(deleteMatching(dir / "*.txt", 0, 0).ax, 0x7B);  // SI 0: no wildcards
  EXPECT_FALSE(deleteMatching(dir / "keep.txt", 0, 0).carry());
  const Registers unknown = call(withName(0x71FF, ""));
  EXPECT_TRUE(unknown.carry());
  EXPECT_EQ(unknown.ax, 0x7100) << "as a DOS without the function answers";
}

TEST_F(DosFiles, LongNameAttributesKeepTheNameAsItIs) {
  writeAll(dir.path() / "blank ", "b");  // a host name that ends in a blank
  Registers r = withName(0x7143, dir / "blank ");
  // BL = 0 asks for the attributes, which come back in CX; 20h is archive alone.
  r.setBl(0);
  r = call(r);
  EXPECT_FALSE(r.carry());
  EXPECT_EQ(r.cx, 0x20);
  r = withName(0x4300, dir / "blank ");  // 43h takes trailing blanks off
  EXPECT_TRUE(call(r).carry());
  // The length sits in one directory name of 150 characters, which common host file systems allow,
  // as their limit is 255 bytes a name.
  const std::string deep = dir.str() + "/" + std::string(150, 'd');
  fs::create_directory(deep);
  writeAll(deep + "/f", "f");
  r = withName(0x7143, deep + "/f");  // longer than 43h reads
  r.setBl(0);
  EXPECT_FALSE(call(r).carry());
}

}  // namespace
}  // namespace torvane::platform
