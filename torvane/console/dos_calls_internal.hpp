#pragma once
// The console's way into DOS: the interrupt 21h file functions as a DOS program's runtime
// calls them, with registers and transfer buffers in the machine's memory, so that a hook
// on interrupt 21h sees (and may refuse) every file call of the console and of everything
// built on it. The functions' register contracts are in platform/dos/dos_files.cpp and
// dos_file_names.cpp.
//
// Every call returns DosError::None or the DOS error code that came back with carry. A name
// that cannot be handed to DOS as it is (it holds a NUL, or is longer than a host path) is
// InvalidName, and DOS is not called.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "torvane/platform/dos/dos_errors.hpp"
#include "torvane/platform/machine/memory.hpp"

namespace torvane::platform {
class Machine;
}

namespace torvane::console::detail {

// Conventional memory that nothing else of the system uses (the toolkit's own buffers lie
// at 8000:0000..07FF, the DTA at 0080:0080): names at 9000:0000 (4096 bytes), the 64-bit
// offset of 7142h at 9000:1000, the record of 71A6h at 9000:1010, and the bytes read and
// written at 9100:0000 up to the end of conventional memory.
inline constexpr platform::FarPtr kNameBuffer{0x9000, 0x0000};
inline constexpr std::size_t kNameBytes = 4096;
inline constexpr platform::FarPtr kOffsetBuffer{0x9000, 0x1000};
inline constexpr platform::FarPtr kInformationBuffer{0x9000, 0x1010};
inline constexpr platform::FarPtr kTransferBuffer{0x9100, 0x0000};
inline constexpr std::size_t kTransferBytes = 0xF000;

// The open mode bit that makes DOS refuse a final symbolic link (dos_files.cpp).
inline constexpr std::uint8_t kNoFollow = 0x08;

// How a file is opened: the DOS function and its arguments.
struct DosOpen {
  std::uint8_t function = 0x3D;  // 3Ch create, 3Dh open, 5Bh create new, 6Ch extended open
  std::uint8_t mode = 0;         // 3Dh, 6Ch: the open mode (access 0/1/2, kNoFollow)
  std::uint8_t action = 0;       // 6Ch: DX (low nibble: the name exists; high: it does not)
};

// What 6Ch says it did (CX); 5Bh always creates. Unknown (0) for 3Ch and 3Dh.
enum DosAction : std::uint16_t { kActionUnknown = 0, kOpened = 1, kCreated = 2, kReplaced = 3 };

// Two open files are the same file when their identities (71A6h) are equal.
struct FileIdentity {
  std::uint32_t volume = 0;
  std::uint64_t index = 0;
  bool operator==(const FileIdentity&) const = default;
};

// A DOS file handle the runtime owns: destroyed while open, it closes the handle and
// reports nothing. Reads and writes name their byte offset; the DOS file pointer is moved
// (42h, or 7142h past 4 GiB) only when it is not there already.
class DosFile {
 public:
  DosFile() = default;
  ~DosFile();
  DosFile(DosFile&& other) noexcept;
  DosFile& operator=(DosFile&& other) noexcept;
  DosFile(const DosFile&) = delete;
  DosFile& operator=(const DosFile&) = delete;

  // Opens `name` (code page 437) on machine `m`; `action` says what DOS did.
  platform::DosError open(platform::Machine& m, const std::string& name, const DosOpen& how,
                          std::uint16_t& action);
  bool isOpen() const { return machine_ != nullptr; }

  // Up to into.size() bytes at offset0 (3Fh); `got` says how many the file held there.
  platform::DosError read(std::int64_t offset0, std::span<char> into, std::size_t& got);
  // bytes[done..] at offset0 + done (40h), advancing `done`, so that a retry after a
  // failure goes on where it stopped. A write that DOS takes only in part goes on with the
  // rest; one that takes nothing is DiskFull.
  platform::DosError write(std::int64_t offset0, std::string_view bytes, std::size_t& done);
  // The file's length (7142h from the end).
  platform::DosError length(std::int64_t& bytes);
  // Cuts or lengthens the file to `length0` bytes (40h with CX = 0 at that position).
  platform::DosError setLength(std::int64_t length0);
  // Makes what was written durable (68h).
  platform::DosError commit();
  platform::DosError identity(FileIdentity& out);
  // Gives the handle back (3Eh); it is gone afterwards, whatever DOS said.
  platform::DosError close();
  // Lets go of the handle without a call: for a machine that goes away, whose DOS closes
  // what is still open.
  void forget() { machine_ = nullptr; }

 private:
  platform::DosError seekTo(std::int64_t offset0);
  // One read (3Fh) or write (40h) of `count` bytes at the pointer, through the transfer
  // buffer; `moved` is what DOS says it moved.
  platform::DosError transfer(std::uint8_t function, std::size_t count, std::size_t& moved);

  platform::Machine* machine_ = nullptr;
  std::uint16_t handle_ = 0;
  std::int64_t pointer0_ = -1;  // the DOS file pointer as far as known; -1: not known
};

// Deletes the file `name` (41h).
platform::DosError dosDelete(platform::Machine& m, const std::string& name);
// Deletes every regular file the pattern names that is neither hidden nor system (7141h).
platform::DosError dosDeleteMatching(platform::Machine& m, const std::string& pattern);
// The attributes of what `name` names (7143h): a file or a directory that is there.
platform::DosError dosAttributes(platform::Machine& m, const std::string& name,
                                 std::uint16_t& attributes);
// Makes drive `letter` (A..Z, either case) current (0Eh) and says whether it became
// current (19h): InvalidDrive when not.
platform::DosError dosSelectDrive(platform::Machine& m, char letter);

}  // namespace torvane::console::detail
