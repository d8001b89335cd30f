#pragma once
// A file system that fails on purpose: host folders (HostFileSystem) that refuse to open
// a file for writing, or whose open files fail to write, sync or close, with the DOS
// error a test chooses, so that the layers above can be tested against a write-protected
// or unreadable disk, I/O errors, a full disk, a sync or close that loses data.
#include <memory>
#include <string>

#include "torvane/platform/dos/host_file_system.hpp"

namespace torvane::test_support {

struct Faults {
  platform::DosError openForWriting = platform::DosError::None;  // a disk that refuses writes
  platform::DosError write = platform::DosError::None;  // every write fails so ...
  std::size_t writeAfterBytes = 0;                      // ... once this many bytes are in
  platform::DosError sync = platform::DosError::None;
  platform::DosError close = platform::DosError::None;
  int writesFailing = -1;  // how many failing writes before writes work again; -1: all
};

class FaultyFileSystem final : public platform::FileSystem {
 public:
  FaultyFileSystem(std::string root, std::shared_ptr<Faults> faults)
      : host_(std::move(root)), faults_(std::move(faults)) {}

  platform::DosError open(const std::string& path, const platform::OpenMode& mode,
                          platform::FileHandle& out) override {
    if (mode.write && platform::failed(faults_->openForWriting)) return faults_->openForWriting;
    platform::FileHandle real;
    if (const auto e = host_.open(path, mode, real); platform::failed(e)) return e;
    out = std::make_unique<File>(std::move(real), faults_);
    return platform::DosError::None;
  }

  // Everything else is the host's.
  platform::DosError resolve(const platform::PathRequest& r, std::string& p) override {
    return host_.resolve(r, p);
  }
  std::string dosPath(const std::string& p) override { return host_.dosPath(p); }
  std::string root() override { return host_.root(); }
  std::string childPath(const std::string& d, const std::string& n) override {
    return host_.childPath(d, n);
  }
  platform::DosError stat(const std::string& p, platform::EntryInfo& o) override {
    return host_.stat(p, o);
  }
  platform::DosError list(const std::string& d, std::vector<platform::DirEntry>& o) override {
    return host_.list(d, o);
  }
  platform::DosError listNames(const std::string& d, std::vector<platform::DirName>& o) override {
    return host_.listNames(d, o);
  }
  platform::DosError listDirectories(const std::string& d,
                                     std::vector<platform::DirEntry>& o) override {
    return host_.listDirectories(d, o);
  }
  platform::DosError canonicalPath(const std::string& p, std::string& o) override {
    return host_.canonicalPath(p, o);
  }
  platform::DosError makeDirectory(const std::string& p) override { return host_.makeDirectory(p); }
  platform::DosError removeDirectory(const std::string& p) override {
    return host_.removeDirectory(p);
  }
  platform::DosError removeFile(const std::string& p) override { return host_.removeFile(p); }
  platform::DosError rename(const std::string& a, const std::string& b) override {
    return host_.rename(a, b);
  }
  platform::DosError setAttributes(const std::string& p, std::uint8_t a) override {
    return host_.setAttributes(p, a);
  }
  platform::DosError space(std::uint64_t& f, std::uint64_t& t) override { return host_.space(f, t); }

 private:
  class File final : public platform::OpenedFile {
   public:
    File(platform::FileHandle real, std::shared_ptr<Faults> faults)
        : real_(std::move(real)), faults_(std::move(faults)) {}
    platform::DosError readAt(std::int64_t o, std::span<char> into, std::size_t& got) override {
      return real_->readAt(o, into, got);
    }
    platform::DosError writeAt(std::int64_t o, std::string_view bytes, std::size_t& done) override {
      Faults& f = *faults_;
      if (platform::failed(f.write) && f.writesFailing != 0) {
        // Lets through what fits below the limit, then fails.
        const std::size_t room = f.writeAfterBytes > written_ ? f.writeAfterBytes - written_ : 0;
        const std::size_t now = std::min(room, bytes.size() - done);
        if (now > 0) {
          std::size_t part = 0;
          if (const auto e = real_->writeAt(o + static_cast<std::int64_t>(done),
                                            bytes.substr(done, now), part);
              platform::failed(e)) {
            return e;
          }
          done += part;
          written_ += part;
        }
        if (done < bytes.size()) {
          if (f.writesFailing > 0) --f.writesFailing;
          return f.write;
        }
        return platform::DosError::None;
      }
      const std::size_t before = done;
      const auto e = real_->writeAt(o, bytes, done);
      written_ += done - before;
      return e;
    }
    platform::DosError length(std::int64_t& b) override { return real_->length(b); }
    platform::DosError truncate(std::int64_t l) override { return real_->truncate(l); }
    platform::DosError info(platform::EntryInfo& o) override { return real_->info(o); }
    platform::DosError sync() override {
      if (platform::failed(faults_->sync)) return faults_->sync;
      return real_->sync();
    }
    platform::DosError close() override {
      const auto e = real_->close();
      return platform::failed(faults_->close) ? faults_->close : e;
    }

   private:
    platform::FileHandle real_;
    std::shared_ptr<Faults> faults_;
    std::size_t written_ = 0;
  };

  platform::HostFileSystem host_;
  std::shared_ptr<Faults> faults_;
};

}  // namespace torvane::test_support
