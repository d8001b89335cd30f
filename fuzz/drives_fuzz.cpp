// Feeds arbitrary names to path resolution and the DOS name conversions, over a small
// tree with a link, names that differ only in case, a long name and a non-ASCII one.
// Names that leave the tree (absolute, with a drive, from the home directory, or with more
// than one "..") only go to the name conversions: resolving them lists whatever host
// directories they reach, which makes the run slow without reaching more code.
// Checks: no crash; a resolved path is absolute and normalised; a directory change that
// succeeds leaves a current directory that resolves; host and DOS names convert back.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.hpp"
#include "torvane/platform/dos/dos_names.hpp"
#include "torvane/platform/dos/drives.hpp"
#include "torvane/platform/text/utf8.hpp"

namespace {

using torvane::fuzz::check;
namespace platform = torvane::platform;

void makeTree() {
  namespace fs = std::filesystem;
  const fs::path& root = torvane::fuzz::Scratch::get().path();
  fs::create_directories(root / "adir" / "sub");
  for (const char* name : {"f.txt", "Twin.sav", "TWIN.SAV", "Long File Name.text",
                           "\xc3\xa4rger.txt", "adir/x.sav", "adir/sub/y.sav"}) {
    std::ofstream(root / name) << "x";
  }
  fs::create_directory_symlink("adir/sub", root / "lnk");
}

bool normalised(const std::string& p) {
  if (p.empty() || p[0] != '/' || p.find('\0') != std::string::npos) return false;
  if (p.size() > 1 && p.back() == '/') return false;
  const std::string s = p.size() == 1 ? p : p + "/";
  return s.find("//") == std::string::npos && s.find("/./") == std::string::npos &&
         s.find("/../") == std::string::npos;
}

void resolveAndChange(const std::string& name) {
  platform::Drives drives;
  const platform::Location p = drives.resolve(name);
  if (p) {
    check(normalised(p.path));
    check(p.drive == platform::Drives::kHostDrive);
  } else {
    check(platform::failed(p.error));
  }
  if (!platform::failed(drives.changeDirectory(name))) {
    const std::string current = drives.currentDirectory();
    check(current.size() >= 3 && current[1] == ':' && current[2] == '\\');
    check(static_cast<bool>(drives.resolve(current)));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool tree = (makeTree(), true);
  (void)tree;
  const std::string name(reinterpret_cast<const char*>(data), size);
  const auto up = name.find("..");
  const bool inTree = name.find(':') == std::string::npos &&
                      (name.empty() || name.find_first_of("/\\~") != 0) &&
                      (up == std::string::npos || name.find("..", up + 2) == std::string::npos);
  if (inTree) resolveAndChange(name);

  check(platform::isUtf8(platform::dosNameToHost(name)));
  if (const auto dos = platform::hostNameToDos(name)) {
    check(platform::dosNameToHost(*dos) == name);
  }
  if (platform::fitsShortName(name)) check(name.size() <= 12);
  return 0;
}
