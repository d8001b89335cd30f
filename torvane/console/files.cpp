#include "torvane/console/files.hpp"

#include <algorithm>
#include <array>
#include <limits>
#include <memory>
#include <vector>

#include "torvane/console/errors.hpp"
#include "torvane/console/files_internal.hpp"
#include "torvane/platform/dos/dos_names.hpp"
#include "torvane/platform/dos/drives.hpp"
#include "torvane/platform/dos/file_attributes.hpp"
#include "torvane/platform/devices/machine.hpp"

namespace torvane::console {

namespace {

using platform::DosError;
using platform::EntryKind;
using platform::FileSystem;

constexpr std::size_t kReadChunk = 64 * 1024;

struct OpenFile {
  platform::FileHandle file;
  FileMode mode = FileMode::Input;
  std::int64_t recordLength = 0;
  bool written = false;        // needs a sync when closed ...
  bool durable = true;         // ... unless it is a work file
  RunError writeError{};       // opened for reading only: what a write raises
  bool lastGetShort = false;
  // Input: bytes read and not yet handed out, and where the next read starts.
  std::string buffer;
  std::size_t bufferPos = 0;
  std::int64_t readOffset0 = 0;
  bool atEnd = false;
};

// The open files of a machine. A machine that goes away closes what is still open; the
// data was written already.
struct FileTable {
  std::array<std::unique_ptr<OpenFile>, 256> files;  // index: the file number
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
  const DosError e = f.file->readAt(offset0, out, got);
  std::fill(out.begin() + static_cast<std::ptrdiff_t>(got), out.end(), '\0');
  return fromDos(e);
}

// Input: makes sure unread bytes are buffered unless the file has none left.
RunError fill(OpenFile& f) {
  if (f.bufferPos < f.buffer.size() || f.atEnd) return RunError::None;
  f.buffer.resize(kReadChunk);
  f.bufferPos = 0;
  std::size_t got = 0;
  if (const DosError e = f.file->readAt(f.readOffset0, f.buffer, got); platform::failed(e)) {
    f.buffer.clear();
    return fromDos(e);
  }
  f.buffer.resize(got);
  f.readOffset0 += static_cast<std::int64_t>(got);
  if (got == 0) f.atEnd = true;
  return RunError::None;
}

platform::OpenMode openModeOf(FileMode mode) {
  platform::OpenMode m;
  switch (mode) {
    case FileMode::Input:
      break;
    case FileMode::Output:
      m.read = false;
      m.write = m.create = m.truncate = m.append = true;
      break;
    case FileMode::Append:
      m.read = false;
      m.write = m.create = m.append = true;
      break;
    case FileMode::Random:
    case FileMode::Binary:
      m.write = m.create = true;
      break;
  }
  return m;
}

bool noDataLeft(const OpenFile& f) { return f.bufferPos >= f.buffer.size() && f.atEnd; }

RunError openOnce(platform::Machine& m, const std::string& name, FileMode mode, int number,
                  int recordLength, detail::OpenRules rules, bool durable = true) {
  if (!validNumber(number)) return RunError::BadFileNumber;
  if (table(m).files[number]) return RunError::FileAlreadyOpen;
  if (recordLength < 0) return RunError::BadArgument;
  detail::NamedFile named;
  if (const RunError e = detail::openNamedFile(name, mode, named, rules); failed(e)) return e;
  std::int64_t length = 0;
  if (const DosError e = named.file->length(length); platform::failed(e)) return fromDos(e);
  auto f = std::make_unique<OpenFile>();
  f->file = std::move(named.file);
  f->mode = mode;
  f->recordLength = (mode == FileMode::Random && recordLength == kDefaultRecordLength)
                        ? kRandomDefaultRecordLength
                        : recordLength;
  f->written = mode == FileMode::Output || named.created;
  f->durable = durable;
  f->writeError = named.writeError;
  f->lastGetShort = length == 0;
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

// ---- deleteFiles, in its three steps -------------------------------------------------

// The directory part of a pattern as a file system and path.
RunError locateDirectory(const std::string& dirName, platform::Location& dir) {
  dir = platform::drives().resolve(dirName);
  if (!dir) return dir.error == DosError::FileNotFound ? RunError::PathNotFound : fromDos(dir.error);
  platform::EntryInfo info;
  if (platform::failed(dir.fs->stat(dir.path, info)) || info.kind != EntryKind::Directory) {
    return RunError::PathNotFound;
  }
  return RunError::None;
}

// The regular files of `entries` that the pattern names; hidden and system files are not
// matched. A name without wildcards also matches a long name given in full.
std::vector<const platform::DirEntry*> matchingFiles(const std::vector<platform::DirEntry>& entries,
                                                      const std::string& pattern) {
  std::vector<const platform::DirEntry*> matches;
  for (const auto& e : entries) {
    if (e.info.kind != EntryKind::File) continue;
    if (e.info.attributes & (platform::attr::kHidden | platform::attr::kSystem)) continue;
    bool match = platform::matchesDosPattern(pattern, e.dosName);
    if (!match && !platform::hasWildcards(pattern)) {
      const auto asDos = platform::hostNameToDos(e.name);
      match = asDos && platform::sameDosName(*asDos, pattern);
    }
    if (match) matches.push_back(&e);
  }
  return matches;
}

// Removes the matches in order; a read-only file stops the removal (it and the files after
// it stay).
RunError removeAll(FileSystem& fs, const std::string& dir,
                   const std::vector<const platform::DirEntry*>& matches) {
  for (const auto* e : matches) {
    if (e->info.attributes & platform::attr::kReadOnly) return RunError::PathFileAccess;
    const DosError r = fs.removeFile(fs.childPath(dir, e->name));
    if (platform::failed(r) && r != DosError::FileNotFound) return fromDos(r);
  }
  return RunError::None;
}

}  // namespace

namespace detail {

RunError openNamedFile(const std::string& name, FileMode mode, NamedFile& out,
                       OpenRules rules) {
  if (platform::hasWildcards(name)) return RunError::BadFileName;
  const platform::Location at = platform::drives().resolve(name);
  if (!at) return fromDos(at.error);
  out.fs = at.fs;
  out.path = at.path;
  platform::OpenMode how = openModeOf(mode);
  how.create = how.create && rules.create;
  if (rules.exclusive && how.create) {
    how.exclusive = true;
    how.truncate = false;
    const DosError e = at.fs->open(at.path, how, out.file);
    if (platform::failed(e)) {
      out.file.reset();
      return fromDos(e);
    }
    out.created = true;
    out.lengthBefore = 0;
    return RunError::None;
  }
  platform::EntryInfo before;
  const bool existed = !platform::failed(at.fs->stat(at.path, before));
  if (!existed && (mode == FileMode::Input || !how.create)) return RunError::FileNotFound;
  if (existed && rules.noFollow && before.link) return RunError::PathFileAccess;
  how.noFollow = rules.noFollow;
  DosError e = at.fs->open(at.path, how, out.file);
  out.writeError = RunError::None;
  if ((e == DosError::AccessDenied || e == DosError::WriteProtected) && existed &&
      (mode == FileMode::Random || mode == FileMode::Binary)) {
    // A file that refuses writing opens for reading; its first write raises the reason.
    out.writeError = fromDos(e);
    e = at.fs->open(at.path, openModeOf(FileMode::Input), out.file);
  }
  if (platform::failed(e)) {
    out.file.reset();
    return fromDos(e);
  }
  // The file opened must be the file looked at: the name may have come to name another
  // one meanwhile (replaced, or made a link elsewhere).
  platform::EntryInfo opened;
  if (existed && (platform::failed(out.file->info(opened)) || !opened.sameFileAs(before))) {
    out.file.reset();
    return RunError::PathFileAccess;
  }
  out.created = !existed;
  out.lengthBefore = existed && mode != FileMode::Output ? static_cast<std::int64_t>(before.size) : 0;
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
      return fromDos(f.file->close());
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
  const platform::Location at = platform::drives().resolve(name);
  platform::EntryInfo info;
  if (!at || platform::failed(at.fs->stat(at.path, info))) return;
  if (info.link || info.kind != EntryKind::File) return;
  (void)at.fs->removeFile(at.path);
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
    attempt([&] { return files[number] ? fromDos(files[number]->file->sync()) : RunError::None; });
  }
  // The handler may have closed the file itself meanwhile.
  if (!files[number]) return;
  const auto f = std::move(files[number]);
  // The handle is gone either way: a failing close cannot be retried.
  if (const DosError e = f->file->close(); platform::failed(e)) (void)raiseError(fromDos(e));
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
    return fromDos(f->file->writeAt(offset0, bytes, done));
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
  attempt([&] {
    OpenFile* f = nullptr;
    if (const RunError e = lookup(m, number, f); failed(e)) return e;
    if (f->mode != FileMode::Output && f->mode != FileMode::Append) return RunError::BadFileMode;
    f->written = true;
    return fromDos(f->file->writeAt(0, line, done));
  });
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
    return fromDos(f->file->length(length));
  });
  return length;
}

void deleteFiles(const std::string& pattern) {
  attempt([&] {
    const auto [dirName, filePattern] = platform::splitDirectoryAndName(pattern);
    platform::Location dir;
    if (const RunError e = locateDirectory(dirName, dir); failed(e)) return e;
    if (filePattern.empty()) return RunError::FileNotFound;
    std::vector<platform::DirEntry> entries;
    if (const DosError e = dir.fs->list(dir.path, entries); platform::failed(e)) return fromDos(e);
    const auto matches = matchingFiles(entries, filePattern);
    if (matches.empty()) return RunError::FileNotFound;
    return removeAll(*dir.fs, dir.path, matches);
  });
}

bool fileExists(const std::string& name) {
  if (name.empty() || platform::hasWildcards(name)) return false;
  const platform::Location at = platform::drives().resolve(name);
  platform::EntryInfo info;
  return at && !platform::failed(at.fs->stat(at.path, info));
}

void changeDrive(const std::string& text) {
  if (text.empty()) return;
  attempt([&] { return fromDos(platform::drives().selectDrive(text[0])); });
}

void changeDirectory(const std::string& path) {
  attempt([&] { return fromDos(platform::drives().changeDirectory(path)); });
}

std::string currentDirectory() { return platform::drives().currentDirectory(); }

}  // namespace torvane::console
