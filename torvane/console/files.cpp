#include "torvane/console/files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <limits>
#include <memory>
#include <vector>

#include "torvane/console/errors.hpp"
#include "torvane/console/files_internal.hpp"
#include "torvane/platform/dos/drives.hpp"
#include "torvane/platform/dos/file_attributes.hpp"
#include "torvane/platform/dos/host_errors.hpp"
#include "torvane/platform/machine/machine.hpp"

namespace torvane::console {

namespace {

namespace err = platform::err;
using platform::runtimeErrorFromLastErrno;

constexpr std::size_t kReadChunk = 64 * 1024;

struct OpenFile {
  int fd = -1;
  FileMode mode = FileMode::Input;
  std::int64_t recordLength = 0;
  std::string hostPath;
  bool written = false;  // needs a sync when closed
  int writeError = 0;    // opened for reading only: what a write raises
  bool lastGetShort = false;
  // Input: bytes read from the host and not yet handed out.
  std::string buffer;
  std::size_t bufferPos = 0;
  bool hostAtEnd = false;
};

struct FileTable {
  std::array<std::unique_ptr<OpenFile>, 256> files;  // index: the file number
  FileTable() = default;
  FileTable(const FileTable&) = delete;
  FileTable& operator=(const FileTable&) = delete;
  // A machine that goes away gives its descriptors back; the data was written already.
  ~FileTable() {
    for (auto& f : files) {
      if (f) ::close(f->fd);
    }
  }
};

FileTable& table() { return platform::pc().modules.get<FileTable>(); }

using detail::attempt;

bool validNumber(int number) { return number >= 1 && number <= 255; }

// The open file `number`, or the error that stops an operation on it.
int lookup(int number, OpenFile*& f) {
  if (!validNumber(number) || !table().files[number]) return err::kBadFileNumber;
  f = table().files[number].get();
  return 0;
}

// Reads up to out.size() bytes at offset0; the rest of `out` becomes NUL. `got` is the
// number of bytes the file held there.
int readAt(int fd, std::string& out, std::int64_t offset0, std::size_t& got) {
  got = 0;
  while (got < out.size()) {
    const ssize_t n = ::pread(fd, out.data() + got, out.size() - got,
                              static_cast<off_t>(offset0) + static_cast<off_t>(got));
    if (n < 0) {
      if (errno == EINTR) continue;
      return runtimeErrorFromLastErrno();
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  std::fill(out.begin() + static_cast<std::ptrdiff_t>(got), out.end(), '\0');
  return 0;
}

// Input: makes sure unread bytes are buffered unless the file has none left.
int fill(OpenFile& f) {
  if (f.bufferPos < f.buffer.size() || f.hostAtEnd) return 0;
  f.buffer.resize(kReadChunk);
  f.bufferPos = 0;
  for (;;) {
    const ssize_t n = ::read(f.fd, f.buffer.data(), f.buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int e = runtimeErrorFromLastErrno();
      f.buffer.clear();
      return e;
    }
    f.buffer.resize(static_cast<std::size_t>(n));
    if (n == 0) f.hostAtEnd = true;
    return 0;
  }
}

// The host access flags of a mode. Output is emptied only once the file has been checked.
int accessFlags(FileMode mode) {
  switch (mode) {
    case FileMode::Input:
      return O_RDONLY;
    case FileMode::Output:
      return O_WRONLY | O_CREAT;
    case FileMode::Append:
      return O_WRONLY | O_CREAT | O_APPEND;
    case FileMode::Random:
    case FileMode::Binary:
      break;
  }
  return O_RDWR | O_CREAT;
}

bool noDataLeft(const OpenFile& f) { return f.bufferPos >= f.buffer.size() && f.hostAtEnd; }

int openOnce(const std::string& name, FileMode mode, int number, int recordLength, bool create) {
  if (!validNumber(number)) return err::kBadFileNumber;
  if (table().files[number]) return err::kFileAlreadyOpen;
  if (recordLength < 0) return err::kBadArgument;
  detail::HostFile host;
  if (int e = detail::openHostFile(name, mode, host, create)) return e;
  auto f = std::make_unique<OpenFile>();
  f->fd = host.fd;
  f->mode = mode;
  f->recordLength = (mode == FileMode::Random && recordLength == kDefaultRecordLength)
                        ? kRandomDefaultRecordLength
                        : recordLength;
  f->hostPath = host.hostPath;
  f->written = mode == FileMode::Output || host.created;
  f->writeError = host.writeError;
  f->lastGetShort = host.size == 0;
  table().files[number] = std::move(f);
  return 0;
}

// Byte offset of record/position `n` of a Random or Binary file, or the error.
int recordOffset(const OpenFile& f, std::int64_t n, std::int64_t& offset0) {
  if (n < 1) return err::kBadRecordNumber;
  const std::int64_t unit = f.mode == FileMode::Random ? f.recordLength : 1;
  if (unit > 0 && n - 1 > std::numeric_limits<off_t>::max() / unit) return err::kBadRecordNumber;
  offset0 = (n - 1) * unit;
  return 0;
}

}  // namespace

namespace detail {

int openHostFile(const std::string& name, FileMode mode, HostFile& out, bool create) {
  if (platform::hasWildcards(name)) return err::kBadFileName;
  const platform::HostPath host = platform::drives().resolve(name);
  if (!host) return host.error;

  // Look before opening: a FIFO, socket or device is never opened at all.
  struct stat st {};
  const bool existed = ::stat(host.path.c_str(), &st) == 0;
  if (!existed && errno != ENOENT) return runtimeErrorFromLastErrno();
  if (existed && !S_ISREG(st.st_mode)) return err::kPathFileAccess;
  if (!existed && (mode == FileMode::Input || !create)) return err::kFileNotFound;
  const struct stat looked = st;

  const int access = create ? accessFlags(mode) : accessFlags(mode) & ~O_CREAT;
  constexpr int kSafe = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  int writeError = 0;
  int fd = ::open(host.path.c_str(), access | kSafe, 0666);
  if (fd < 0 && existed && (mode == FileMode::Random || mode == FileMode::Binary) &&
      (errno == EACCES || errno == EPERM || errno == EROFS)) {
    writeError = runtimeErrorFromLastErrno();
    fd = ::open(host.path.c_str(), O_RDONLY | kSafe);
  }
  if (fd < 0) return runtimeErrorFromLastErrno();

  // The name may have changed between the look and the open.
  if (::fstat(fd, &st) != 0) {
    const int e = runtimeErrorFromLastErrno();
    ::close(fd);
    return e;
  }
  if (!S_ISREG(st.st_mode) ||
      (existed && (st.st_dev != looked.st_dev || st.st_ino != looked.st_ino))) {
    ::close(fd);
    return err::kPathFileAccess;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0 ||
      (mode == FileMode::Output && ::ftruncate(fd, 0) != 0)) {
    const int e = runtimeErrorFromLastErrno();
    ::close(fd);
    return e;
  }
  out.fd = fd;
  out.created = !existed;
  out.writeError = writeError;
  out.size = mode == FileMode::Output ? 0 : st.st_size;
  out.hostPath = host.path;
  return 0;
}

// Writes `bytes` from byte `done` on, at `offset0` (negative: at the descriptor's position),
// advancing `done`; a Retry after a partial write goes on where it stopped.
int writeHostBytes(int fd, std::string_view bytes, std::int64_t offset0, std::size_t& done) {
  while (done < bytes.size()) {
    const char* from = bytes.data() + done;
    const std::size_t count = bytes.size() - done;
    const ssize_t n =
        offset0 < 0
            ? ::write(fd, from, count)
            : ::pwrite(fd, from, count, static_cast<off_t>(offset0) + static_cast<off_t>(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return runtimeErrorFromLastErrno();
    }
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

int readHostBytes(int fd, std::string& out) {
  std::string chunk(kReadChunk, '\0');
  for (;;) {
    const ssize_t n = ::read(fd, chunk.data(), chunk.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return runtimeErrorFromLastErrno();
    if (n == 0) return 0;
    out.append(chunk, 0, static_cast<std::size_t>(n));
  }
}

int syncHostFile(int fd) {
  while (::fsync(fd) != 0) {
    if (errno != EINTR) return runtimeErrorFromLastErrno();
  }
  return 0;
}

}  // namespace detail

void openFile(const std::string& name, FileMode mode, int number, int recordLength) {
  attempt([&] { return openOnce(name, mode, number, recordLength, true); });
}

void openExistingFile(const std::string& name, FileMode mode, int number, int recordLength) {
  attempt([&] { return openOnce(name, mode, number, recordLength, false); });
}

void closeFile(int number) {
  if (!validNumber(number)) {
    attempt([] { return err::kBadFileNumber; });
    return;
  }
  if (!table().files[number]) return;
  {
    OpenFile& f = *table().files[number];
    if (f.written) {
      attempt([&] { return detail::syncHostFile(f.fd); });
    }
  }
  // The handler may have closed the file itself meanwhile.
  if (!table().files[number]) return;
  const auto f = std::move(table().files[number]);
  if (::close(f->fd) != 0 && errno != EINTR) {
    (void)raiseError(runtimeErrorFromLastErrno());  // the descriptor is gone: nothing to retry
  }
}

void closeAll() {
  if (!platform::hasMachine()) return;
  for (int n = 1; n <= 255; ++n) {
    if (table().files[n]) closeFile(n);
  }
}

void getRecord(int number, std::int64_t n, std::string& buffer) {
  attempt([&] {
    OpenFile* f = nullptr;
    if (int e = lookup(number, f)) return e;
    if (f->mode != FileMode::Random && f->mode != FileMode::Binary) return err::kBadFileMode;
    std::int64_t offset0 = 0;
    if (int e = recordOffset(*f, n, offset0)) return e;
    if (f->mode == FileMode::Random) buffer.assign(static_cast<std::size_t>(f->recordLength), '\0');
    std::size_t got = 0;
    if (int e = readAt(f->fd, buffer, offset0, got)) return e;
    f->lastGetShort = got < buffer.size();
    return 0;
  });
}

void putRecord(int number, std::int64_t position, const std::string& bytes) {
  std::size_t done = 0;
  attempt([&] {
    OpenFile* f = nullptr;
    if (int e = lookup(number, f)) return e;
    if (f->mode != FileMode::Random && f->mode != FileMode::Binary) return err::kBadFileMode;
    std::int64_t offset0 = 0;
    if (int e = recordOffset(*f, position, offset0)) return e;
    if (f->mode == FileMode::Random && static_cast<std::int64_t>(bytes.size()) > f->recordLength) {
      return err::kBadRecordLength;
    }
    if (f->writeError) return f->writeError;
    f->written = true;
    return detail::writeHostBytes(f->fd, bytes, offset0, done);
  });
}

std::string readLine(int number) {
  std::string line;
  const bool ok = attempt([&] {
    OpenFile* f = nullptr;
    if (int e = lookup(number, f)) return e;
    if (f->mode != FileMode::Input) return err::kBadFileMode;
    if (int e = fill(*f)) return e;
    if (line.empty() && noDataLeft(*f)) return err::kInputPastEnd;
    while (!noDataLeft(*f)) {
      const auto end = f->buffer.find('\n', f->bufferPos);
      if (end != std::string::npos) {
        line.append(f->buffer, f->bufferPos, end - f->bufferPos);
        f->bufferPos = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return 0;
      }
      line.append(f->buffer, f->bufferPos);
      f->bufferPos = f->buffer.size();
      if (int e = fill(*f)) return e;
    }
    return 0;  // the last line, without a line end
  });
  return ok ? line : std::string();
}

std::string readItem(int number) {
  std::string item;
  bool started = false;  // past the leading blanks
  const bool ok = attempt([&] {
    OpenFile* f = nullptr;
    if (int e = lookup(number, f)) return e;
    if (f->mode != FileMode::Input) return err::kBadFileMode;
    if (int e = fill(*f)) return e;
    if (!started && item.empty() && noDataLeft(*f)) return err::kInputPastEnd;
    while (!noDataLeft(*f)) {
      while (f->bufferPos < f->buffer.size()) {
        const char c = f->buffer[f->bufferPos++];
        if (!started && c == ' ') continue;
        started = true;
        if (c == ',') return 0;
        if (c == '\n') {
          if (!item.empty() && item.back() == '\r') item.pop_back();
          return 0;
        }
        item.push_back(c);
      }
      if (int e = fill(*f)) return e;
    }
    return 0;
  });
  return ok ? item : std::string();
}

void writeLine(int number, const std::string& text) {
  const std::string line = text + "\r\n";
  std::size_t done = 0;
  attempt([&] {
    OpenFile* f = nullptr;
    if (int e = lookup(number, f)) return e;
    if (f->mode != FileMode::Output && f->mode != FileMode::Append) return err::kBadFileMode;
    f->written = true;
    return detail::writeHostBytes(f->fd, line, -1, done);
  });
}

bool endOfFile(int number) {
  bool atEnd = true;
  attempt([&] {
    OpenFile* f = nullptr;
    if (int e = lookup(number, f)) return e;
    switch (f->mode) {
      case FileMode::Output:
      case FileMode::Append:
        return err::kBadFileMode;
      case FileMode::Random:
      case FileMode::Binary:
        atEnd = f->lastGetShort;
        return 0;
      case FileMode::Input:
        break;
    }
    if (int e = fill(*f)) return e;
    atEnd = noDataLeft(*f);
    return 0;
  });
  return atEnd;
}

std::int64_t fileLength(int number) {
  std::int64_t length = 0;
  attempt([&] {
    OpenFile* f = nullptr;
    if (int e = lookup(number, f)) return e;
    struct stat st {};
    if (::fstat(f->fd, &st) != 0) return runtimeErrorFromLastErrno();
    length = st.st_size;
    return 0;
  });
  return length;
}

void deleteFiles(const std::string& pattern) {
  attempt([&] {
    const auto [dirName, filePattern] = platform::splitDirectoryAndName(pattern);
    const platform::HostPath dir = platform::drives().resolve(dirName);
    if (!dir) return dir.error == err::kFileNotFound ? err::kPathNotFound : dir.error;
    struct stat st {};
    if (::stat(dir.path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return err::kPathNotFound;
    if (filePattern.empty()) return err::kFileNotFound;
    std::vector<platform::DosEntry> entries;
    if (int e = platform::listDosDirectory(dir.path, false, entries)) return e;
    std::vector<const platform::DosEntry*> matches;
    for (const auto& e : entries) {
      if (!S_ISREG(e.hostMode)) continue;
      if (e.attributes & (platform::attr::kHidden | platform::attr::kSystem)) continue;
      bool match = platform::matchesDosPattern(filePattern, e.dosName);
      if (!match && !platform::hasWildcards(filePattern)) {
        const auto asDos = platform::hostNameToDos(e.hostName);
        match = asDos && platform::sameDosName(*asDos, filePattern);
      }
      if (match) matches.push_back(&e);
    }
    if (matches.empty()) return err::kFileNotFound;
    for (const auto* e : matches) {
      if (e->attributes & platform::attr::kReadOnly) return err::kPathFileAccess;
      std::string path = dir.path;
      if (path.back() != '/') path.push_back('/');
      path += e->hostName;
      if (::unlink(path.c_str()) != 0 && errno != ENOENT) return runtimeErrorFromLastErrno();
    }
    return 0;
  });
}

void changeDrive(const std::string& text) {
  if (text.empty()) return;
  attempt([&] { return platform::drives().selectDrive(text[0]); });
}

void changeDirectory(const std::string& path) {
  attempt([&] { return platform::drives().changeDirectory(path); });
}

std::string currentDirectory() { return platform::drives().currentDirectory(); }

}  // namespace torvane::console
