#include "torvane/console/files.hpp"

#include <algorithm>
#include <array>
#include <limits>
#include <memory>

#include "torvane/console/dos_calls_internal.hpp"
#include "torvane/console/errors.hpp"
#include "torvane/console/files_internal.hpp"
#include "torvane/platform/devices/machine.hpp"
#include "torvane/platform/dos/dos_names.hpp"
#include "torvane/platform/dos/drives.hpp"

// The numbered files are a DOS program's runtime: every open, read, write, seek, close and
// delete is an interrupt 21h call (dos_calls_internal.hpp), and DOS calls the file systems.
// Drive changes go through DOS too; the current directory is taken from the drives
// themselves, whose paths are longer than 3Bh and 47h carry.
namespace torvane::console {

namespace {

using detail::DosFile;
using detail::DosOpen;
using detail::kNoFollow;
using platform::DosError;

struct OpenFile {
  DosFile file;
  FileMode mode = FileMode::Input;
  std::int64_t recordLength = 0;
  bool written = false;   // needs a commit when closed ...
  bool durable = true;    // ... unless it is a work file
  RunError writeError{};  // opened for reading only: what a write raises
  bool lastGetShort = false;
  std::int64_t writeOffset0 = 0;  // Output, Append: where the next line goes
  // Input: bytes read and not yet handed out, and where the next read starts.
  std::string buffer;
  std::size_t bufferPos = 0;
  std::int64_t readOffset0 = 0;
  bool atEnd = false;
};

// The open files of a machine. A machine that goes away closes what is still open (its DOS
// does); the data was written already.
struct FileTable {
  std::array<std::unique_ptr<OpenFile>, 256> files;  // index: the file number
  FileTable() = default;
  FileTable(const FileTable&) = delete;
  FileTable& operator=(const FileTable&) = delete;
  ~FileTable() {
    for (auto& f : files) {
      if (f) f->file.forget();
    }
  }
};

FileTable& table(platform::Machine& m) { return m.modules.get<FileTable>(); }

using detail::attempt;

RunError fromDos(DosError e) { return runErrorFromDos(e); }

bool validNumber(int number) { return number >= 1 && number <= 255; }

// The open file `number`, or the error that stops an operation on it.
RunError lookup(platform::Machine& m, int number, OpenFile*& f) {
  if (!validNumber(number) || !table(m).files[number]) return RunError::BadFileNumber;
  f = table(m).files[number].get();
  return RunError::None;
}

// Reads up to out.size() bytes at offset0; the rest of `out` becomes NUL. `got` is the
// number of bytes the file held there.
RunError readAt(OpenFile& f, std::string& out, std::int64_t offset0, std::size_t& got) {
  got = 0;
  const DosError e = f.file.read(offset0, out, got);
  std::fill(out.begin() + static_cast<std::ptrdiff_t>(got), out.end(), '\0');
  return fromDos(e);
}

// Input: makes sure unread bytes are buffered unless the file has none left.
RunError fill(OpenFile& f) {
  if (f.bufferPos < f.buffer.size() || f.atEnd) return RunError::None;
  f.buffer.resize(detail::kTransferBytes);  // one read of DOS
  f.bufferPos = 0;
  std::size_t got = 0;
  if (const DosError e = f.file.read(f.readOffset0, f.buffer, got); platform::failed(e)) {
    f.buffer.clear();
    return fromDos(e);
  }
  f.buffer.resize(got);
  f.readOffset0 += static_cast<std::int64_t>(got);
  if (got == 0) f.atEnd = true;
  return RunError::None;
}

bool noDataLeft(const OpenFile& f) { return f.bufferPos >= f.buffer.size() && f.atEnd; }

// The DOS open for `mode`: the access, and what happens when the name exists or not.
DosOpen dosOpenOf(FileMode mode, bool create, std::uint8_t follow) {
  constexpr std::uint8_t kOpenIfThere = 0x01, kEmptyIfThere = 0x02, kCreateIfMissing = 0x10;
  const std::uint8_t missing = create ? kCreateIfMissing : 0;
  switch (mode) {
    case FileMode::Input:
      return {0x3D, follow, 0};
    case FileMode::Output:  // 6Ch rather than 3Ch: for writing only, as the file may allow
      return {0x6C, static_cast<std::uint8_t>(1 | follow),
              static_cast<std::uint8_t>(kEmptyIfThere | missing)};
    case FileMode::Append:
      return {0x6C, static_cast<std::uint8_t>(1 | follow),
              static_cast<std::uint8_t>(kOpenIfThere | missing)};
    case FileMode::Random:
    case FileMode::Binary:
      if (!create) return {0x3D, static_cast<std::uint8_t>(2 | follow), 0};
      return {0x6C, static_cast<std::uint8_t>(2 | follow),
              static_cast<std::uint8_t>(kOpenIfThere | missing)};
  }
  return {};
}

RunError openOnce(platform::Machine& m, const std::string& name, FileMode mode, int number,
                  int recordLength, detail::OpenRules rules, bool durable = true) {
  if (!validNumber(number)) return RunError::BadFileNumber;
  if (table(m).files[number]) return RunError::FileAlreadyOpen;
  if (recordLength < 0) return RunError::BadArgument;
  detail::NamedFile named;
  if (const RunError e = detail::openNamedFile(name, mode, named, rules); failed(e)) return e;
  auto f = std::make_unique<OpenFile>();
  if (mode == FileMode::Random || mode == FileMode::Binary) {
    std::int64_t length = 0;
    if (const DosError e = named.file.length(length); platform::failed(e)) return fromDos(e);
    f->lastGetShort = length == 0;
  }
  f->file = std::move(named.file);
  f->mode = mode;
  f->recordLength = (mode == FileMode::Random && recordLength == kDefaultRecordLength)
                        ? kRandomDefaultRecordLength
                        : recordLength;
  f->written = mode == FileMode::Output || named.created;
  f->durable = durable;
  f->writeError = named.writeError;
  f->writeOffset0 = named.lengthBefore;
  table(m).files[number] = std::move(f);
  return RunError::None;
}

// Byte offset of record/position `n` of a Random or Binary file, or the error.
RunError recordOffset(const OpenFile& f, std::int64_t n, std::int64_t& offset0) {
  if (n < 1) return RunError::BadRecordNumber;
  const std::int64_t unit = f.mode == FileMode::Random ? f.recordLength : 1;
  if (unit > 0 && n - 1 > std::numeric_limits<std::int64_t>::max() / unit) {
    return RunError::BadRecordNumber;
  }
  offset0 = (n - 1) * unit;
  return RunError::None;
}

}  // namespace

namespace detail {

RunError openNamedFile(const std::string& name, FileMode mode, NamedFile& out, OpenRules rules) {
  platform::Machine& m = platform::pc();
  const bool creates = mode != FileMode::Input && rules.create;
  const std::uint8_t follow = rules.noFollow ? kNoFollow : 0;
  std::uint16_t action = kActionUnknown;
  out.writeError = RunError::None;
  out.lengthBefore = 0;
  if (rules.exclusive && creates) {
    // 5Bh: new or nothing, never through a link.
    if (const DosError e = out.file.open(m, name, {0x5B, 0, 0}, action); platform::failed(e)) {
      return fromDos(e);
    }
    out.created = true;
    return RunError::None;
  }
  DosError e = out.file.open(m, name, dosOpenOf(mode, creates, follow), action);
  if ((e == DosError::AccessDenied || e == DosError::WriteProtected) &&
      (mode == FileMode::Random || mode == FileMode::Binary)) {
    // A file that refuses writing opens for reading; its first write raises the reason.
    const DosError reading =
        out.file.open(m, name, dosOpenOf(FileMode::Input, false, follow), action);
    if (!platform::failed(reading)) {
      out.writeError = fromDos(e);
      e = DosError::None;
    } else if (reading != DosError::FileNotFound) {
      e = reading;  // else: no file to read, and the reason it could not be made stands
    }
  }
  if (platform::failed(e)) return fromDos(e);
  out.created = action == kCreated;
  if (mode == FileMode::Append) {
    if (const DosError l = out.file.length(out.lengthBefore); platform::failed(l)) {
      (void)out.file.close();
      return fromDos(l);
    }
  }
  return RunError::None;
}

}  // namespace detail

void openFile(const std::string& name, FileMode mode, int number, int recordLength) {
  platform::Machine& m = platform::pc();
  attempt([&] { return openOnce(m, name, mode, number, recordLength, {}); });
}

void openExistingFile(const std::string& name, FileMode mode, int number, int recordLength) {
  platform::Machine& m = platform::pc();
  detail::OpenRules rules;
  rules.create = false;
  attempt([&] { return openOnce(m, name, mode, number, recordLength, rules); });
}

std::string createWorkFile(const std::string& dir, const std::string& base,
                           const std::string& ext) {
  const std::string dotExt = ext.empty() ? std::string() : "." + ext;
  std::string made = dir + base + dotExt;
  attempt([&] {
    for (int n = 0; n < 1000; ++n) {
      const std::string digits = n == 0 ? std::string() : std::to_string(n);
      const std::string name =
          dir + base.substr(0, std::min(base.size(), 8 - digits.size())) + digits + dotExt;
      detail::NamedFile f;
      detail::OpenRules rules;
      rules.exclusive = true;
      const RunError e = detail::openNamedFile(name, FileMode::Output, f, rules);
      if (e == RunError::FileExists) continue;  // held by anything: the next name
      if (failed(e)) return e;
      made = name;
      return fromDos(f.file.close());
    }
    return RunError::FileExists;
  });
  return made;
}

void openWorkFile(const std::string& name, FileMode mode, int number) {
  platform::Machine& m = platform::pc();
  detail::OpenRules rules;
  rules.noFollow = true;
  attempt([&] {
    return openOnce(m, name, mode, number, kDefaultRecordLength, rules, /*durable=*/false);
  });
}

void removeWorkFile(const std::string& name) {
  if (name.empty() || platform::hasWildcards(name)) return;
  platform::Machine& m = platform::pc();
  // Only a regular file that is no link: what DOS opens without following a link.
  DosFile probe;
  std::uint16_t action = 0;
  if (platform::failed(probe.open(m, name, {0x3D, kNoFollow, 0}, action))) return;
  (void)probe.close();
  (void)detail::dosDelete(m, name);
}

void closeFile(int number) {
  platform::Machine& m = platform::pc();
  if (!validNumber(number)) {
    attempt([] { return RunError::BadFileNumber; });
    return;
  }
  auto& files = table(m).files;
  if (!files[number]) return;
  if (files[number]->written && files[number]->durable) {
    attempt([&] { return files[number] ? fromDos(files[number]->file.commit()) : RunError::None; });
  }
  // The handler may have closed the file itself meanwhile.
  if (!files[number]) return;
  const auto f = std::move(files[number]);
  // The handle is gone either way: a failing close cannot be retried.
  if (const DosError e = f->file.close(); platform::failed(e)) (void)raiseError(fromDos(e));
}

void closeAll() {
  if (!platform::hasMachine()) return;
  platform::Machine& m = platform::pc();
  for (int n = 1; n <= 255; ++n) {
    if (table(m).files[n]) closeFile(n);
  }
}

void getRecord(int number, std::int64_t n, std::string& buffer) {
  platform::Machine& m = platform::pc();
  attempt([&] {
    OpenFile* f = nullptr;
    if (const RunError e = lookup(m, number, f); failed(e)) return e;
    if (f->mode != FileMode::Random && f->mode != FileMode::Binary) return RunError::BadFileMode;
    std::int64_t offset0 = 0;
    if (const RunError e = recordOffset(*f, n, offset0); failed(e)) return e;
    if (f->mode == FileMode::Random) buffer.assign(static_cast<std::size_t>(f->recordLength), '\0');
    std::size_t got = 0;
    if (const RunError e = readAt(*f, buffer, offset0, got); failed(e)) return e;
    f->lastGetShort = got < buffer.size();
    return RunError::None;
  });
}

void putRecord(int number, std::int64_t position, const std::string& bytes) {
  platform::Machine& m = platform::pc();
  std::size_t done = 0;
  attempt([&] {
    OpenFile* f = nullptr;
    if (const RunError e = lookup(m, number, f); failed(e)) return e;
    if (f->mode != FileMode::Random && f->mode != FileMode::Binary) return RunError::BadFileMode;
    std::int64_t offset0 = 0;
    if (const RunError e = recordOffset(*f, position, offset0); failed(e)) return e;
    if (f->mode == FileMode::Random && static_cast<std::int64_t>(bytes.size()) > f->recordLength) {
      return RunError::BadRecordLength;
    }
    if (failed(f->writeError)) return f->writeError;
    f->written = true;
    return fromDos(f->file.write(offset0, bytes, done));
  });
}

std::string readLine(int number) {
  platform::Machine& m = platform::pc();
  std::string line;
  const bool ok = attempt([&] {
    OpenFile* f = nullptr;
    if (const RunError e = lookup(m, number, f); failed(e)) return e;
    if (f->mode != FileMode::Input) return RunError::BadFileMode;
    if (const RunError e = fill(*f); failed(e)) return e;
    if (line.empty() && noDataLeft(*f)) return RunError::InputPastEnd;
    while (!noDataLeft(*f)) {
      const auto end = f->buffer.find('\n', f->bufferPos);
      if (end != std::string::npos) {
        line.append(f->buffer, f->bufferPos, end - f->bufferPos);
        f->bufferPos = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return RunError::None;
      }
      line.append(f->buffer, f->bufferPos);
      f->bufferPos = f->buffer.size();
      if (const RunError e = fill(*f); failed(e)) return e;
    }
    return RunError::None;  // the last line, without a line end
  });
  return ok ? line : std::string();
}

std::string readItem(int number) {
  platform::Machine& m = platform::pc();
  std::string item;
  bool started = false;  // past the leading blanks
  const bool ok = attempt([&] {
    OpenFile* f = nullptr;
    if (const RunError e = lookup(m, number, f); failed(e)) return e;
    if (f->mode != FileMode::Input) return RunError::BadFileMode;
    if (const RunError e = fill(*f); failed(e)) return e;
    if (!started && item.empty() && noDataLeft(*f)) return RunError::InputPastEnd;
    while (!noDataLeft(*f)) {
      while (f->bufferPos < f->buffer.size()) {
        const char c = f->buffer[f->bufferPos++];
        if (!started && c == ' ') continue;
        started = true;
        if (c == ',') return RunError::None;
        if (c == '\n') {
          if (!item.empty() && item.back() == '\r') item.pop_back();
          return RunError::None;
        }
        item.push_back(c);
      }
      if (const RunError e = fill(*f); failed(e)) return e;
    }
    return RunError::None;
  });
  return ok ? item : std::string();
}

void writeLine(int number, const std::string& text) {
  platform::Machine& m = platform::pc();
  const std::string line = text + "\r\n";
  std::size_t done = 0;
  OpenFile* f = nullptr;
  attempt([&] {
    if (const RunError e = lookup(m, number, f); failed(e)) return e;
    if (f->mode != FileMode::Output && f->mode != FileMode::Append) return RunError::BadFileMode;
    f->written = true;
    return fromDos(f->file.write(f->writeOffset0, line, done));
  });
  // What reached the file stays there, also when the handler resumed after a failure; the
  // handler may have closed the file meanwhile.
  if (done > 0 && lookup(m, number, f) == RunError::None) {
    f->writeOffset0 += static_cast<std::int64_t>(done);
  }
}

bool endOfFile(int number) {
  platform::Machine& m = platform::pc();
  bool atEnd = true;
  attempt([&] {
    OpenFile* f = nullptr;
    if (const RunError e = lookup(m, number, f); failed(e)) return e;
    switch (f->mode) {
      case FileMode::Output:
      case FileMode::Append:
        return RunError::BadFileMode;
      case FileMode::Random:
      case FileMode::Binary:
        atEnd = f->lastGetShort;
        return RunError::None;
      case FileMode::Input:
        break;
    }
    if (const RunError e = fill(*f); failed(e)) return e;
    atEnd = noDataLeft(*f);
    return RunError::None;
  });
  return atEnd;
}

std::int64_t fileLength(int number) {
  platform::Machine& m = platform::pc();
  std::int64_t length = 0;
  attempt([&] {
    OpenFile* f = nullptr;
    if (const RunError e = lookup(m, number, f); failed(e)) return e;
    return fromDos(f->file.length(length));
  });
  return length;
}

void deleteFiles(const std::string& pattern) {
  platform::Machine& m = platform::pc();
  attempt([&] { return fromDos(detail::dosDeleteMatching(m, pattern)); });
}

bool fileExists(const std::string& name) {
  if (name.empty() || platform::hasWildcards(name)) return false;
  std::uint16_t attributes = 0;
  return !platform::failed(detail::dosAttributes(platform::pc(), name, attributes));
}

void changeDrive(const std::string& text) {
  if (text.empty()) return;
  platform::Machine& m = platform::pc();
  attempt([&] { return fromDos(detail::dosSelectDrive(m, text[0])); });
}

void changeDirectory(const std::string& path) {
  attempt([&] { return fromDos(platform::drives().changeDirectory(path)); });
}

std::string currentDirectory() { return platform::drives().currentDirectory(); }

}  // namespace torvane::console
