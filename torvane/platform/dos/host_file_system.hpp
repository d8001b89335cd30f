#pragma once
/// \file
/// \ingroup dos
/// Host folders as a drive's file system: the folder `root` is the drive's "\" ("/" for
/// C:, the whole host). Names are UTF-8 on the host and code page 437 for DOS programs.
///
/// In a listing, a host name that has a code page 437 form and is a valid 8.3 name is shown
/// in capitals ("readme.txt" as README.TXT); every other name, and a name whose capitals
/// another entry of the same directory shares without being exactly that name, is shown
/// under a short alias ("LONGNA~4.TXT") whose number the name itself chooses, so that a
/// name keeps its alias while names come and go beside it (only two names that would share
/// an alias share the numbers, in host-name order). Every name shown leads back to its
/// entry. Attributes are those of file_attributes.hpp. Only regular files (or links to
/// them) open; a directory, FIFO, socket or device is AccessDenied and never opened in a
/// way that could block or wake a device. Descriptors are not inherited by child processes.
///
/// A directory's names and DOS names are worked out once per change of the directory
/// (host_directory_names.hpp), so that a lookup by alias costs a lookup. Links are
/// followed as the host follows them; canonicalPath tells where one leads, and refuses a
/// place outside the folder.
#include <string>

#include "torvane/platform/dos/file_system.hpp"
#include "torvane/platform/dos/host_directory_names.hpp"

namespace torvane::platform {
/// \addtogroup dos
/// @{

/// Host folders as a drive's file system (see above).
class HostFileSystem final : public FileSystem {
 public:
  /// The file system whose "\" is the host folder `root`.
  explicit HostFileSystem(std::string root = "/");

  DosError resolve(const PathRequest& request, std::string& path) override;
  std::string dosPath(const std::string& path) override;
  std::string root() override { return root_; }
  std::string childPath(const std::string& directory, const std::string& name) override;
  DosError stat(const std::string& path, EntryInfo& out) override;
  DosError open(const std::string& path, const OpenMode& mode, FileHandle& out) override;
  DosError list(const std::string& directory, std::vector<DirEntry>& out) override;
  DosError listNames(const std::string& directory, std::vector<DirName>& out) override;
  DosError listDirectories(const std::string& directory, std::vector<DirEntry>& out) override;
  DosError canonicalPath(const std::string& path, std::string& out) override;
  DosError makeDirectory(const std::string& path) override;
  DosError removeDirectory(const std::string& path) override;
  DosError removeFile(const std::string& path) override;
  DosError rename(const std::string& from, const std::string& to) override;
  DosError setAttributes(const std::string& path, std::uint8_t attributes) override;
  DosError space(std::uint64_t& freeBytes, std::uint64_t& totalBytes) override;
  std::uint32_t serialNumber() override;

 private:
  enum class Lookup { Found, Missing, Ambiguous };
  // The host name in directory `dir` that DOS component `component` stands for when it is
  // not there with its exact case: the one name equal to it but for case, else the entry
  // whose alias it is.
  Lookup findComponent(const std::string& dir, const std::string& component,
                       std::string& hostName);

  std::string root_;
  HostDirectoryNames names_;
};

/// @}
}  // namespace torvane::platform
