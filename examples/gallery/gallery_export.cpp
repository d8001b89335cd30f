// The gallery's screens as SVG images, each run headless up to its first wait for input
// and on through the keys that lead to its further views.
#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "gallery.hpp"
#include "torvane/platform/display/screen_svg.hpp"
#include "torvane/platform/dos/drives.hpp"
#include "torvane/platform/headless/headless.hpp"
#include "torvane/platform/machine/unwind.hpp"

namespace torvane::gallery {

namespace {
namespace fs = std::filesystem;

// Ends a screen once its views are taken; not an error, so no handler takes it.
struct ViewsTaken : platform::Unwind {};

// A small drive for the file screens to show results on, the same wherever the export
// runs: a temporary folder with a few directories and files, mounted as D: and made the
// current drive in each screen's machine. Removed with everything in it at the end.
class ExampleDrive {
 public:
  ExampleDrive() {
    std::error_code ec;
    const fs::path temporary = fs::temp_directory_path(ec);
    std::string name = (temporary / "torvane-export-XXXXXX").string();
    if (ec || ::mkdtemp(name.data()) == nullptr) {
      if (ec) throw std::system_error(ec, "a temporary folder for the example drive");
      throw std::system_error(errno, std::generic_category(),
                              "a temporary folder for the example drive in " + temporary.string());
    }
    root_ = name;
    struct Entry {
      const char* path;
      std::size_t bytes;  // a directory when 0
    };
    const Entry kEntries[] = {
        {"DOS", 0},
        {"BRIEFE", 0},
        {"BRIEFE/OMA.TXT", 512},
        {"BRIEFE/BANK.TXT", 2048},
        {"SPIELE", 0},
        {"SPIELE/SCHACH", 0},
        {"SPIELE/TQ", 0},
        {"SPIELE/TQ/QUEBEC-1.SAV", 1024},
        {"AUTOEXEC.BAT", 64},
        {"CONFIG.SYS", 32},
        {"LIESMICH.TXT", 1234},
    };
    for (const Entry& e : kEntries) {
      if (e.bytes == 0) {
        fs::create_directories(root_ / e.path);
      } else {
        std::ofstream out(root_ / e.path, std::ios::binary);
        out << std::string(e.bytes, 'x');
        if (!out) throw std::runtime_error((root_ / e.path).string() + ": cannot be written");
      }
    }
  }
  ~ExampleDrive() {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  ExampleDrive(const ExampleDrive&) = delete;
  ExampleDrive& operator=(const ExampleDrive&) = delete;

  void mountIn(platform::Machine& m) const {
    platform::Drives& d = platform::drives(m);
    if (platform::failed(d.mountHostFolder('D', root_.string())) ||
        platform::failed(d.selectDrive('D'))) {
      throw std::runtime_error(root_.string() + ": cannot be mounted as D:");
    }
  }

 private:
  fs::path root_;
};

// The screen's first view and the view after each key, as SVG images, on a machine with
// `drive` as D:.
std::vector<std::string> views(const std::function<void()>& show,
                               const std::vector<std::uint16_t>& keys, const ExampleDrive& drive) {
  platform::Headless pc;
  drive.mountIn(pc.machine());
  std::vector<std::string> images;
  const auto take = [&images](platform::Headless& h) {
    images.push_back(platform::screenSvg(h.machine()));
  };
  pc.run(take);
  for (const std::uint16_t k : keys) pc.key(k).run(take);
  pc.run([](platform::Headless&) { throw ViewsTaken{}; });
  try {
    show();
  } catch (const ViewsTaken&) {
  }
  return images;
}

// "Desktops, 25 and 43 lines" -> "desktops-25-and-43-lines".
std::string fileNameOf(const std::string& title) {
  std::string out;
  for (const char ch : title) {
    const char c = (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : ch;
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
      out += c;
    } else if (!out.empty() && out.back() != '-') {
      out += '-';
    }
  }
  while (!out.empty() && out.back() == '-') out.pop_back();
  return out;
}

bool writeFile(const fs::path& path, const std::string& bytes, std::string& whyNot) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (out) return true;
  whyNot = path.string() + ": " + std::strerror(errno != 0 ? errno : EIO);
  return false;
}

bool writeViews(const fs::path& directory, const std::string& stem,
                const std::vector<std::string>& images, std::string& whyNot) {
  for (std::size_t i = 0; i < images.size(); ++i) {
    const std::string suffix = i == 0 ? "" : "-" + std::to_string(i + 1);
    if (!writeFile(directory / (stem + suffix + ".svg"), images[i], whyNot)) return false;
  }
  return true;
}
}  // namespace

bool exportScreens(const std::vector<GalleryScreen>& screens, const std::string& directory,
                   std::string& whyNot) {
  const fs::path dir(directory);
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) {
    whyNot = directory + ": " + ec.message();
    return false;
  }
  try {
    const ExampleDrive drive;
    if (!writeViews(dir, "00-menu", views([&] { runGallery(screens); }, {}, drive), whyNot)) {
      return false;
    }
    for (std::size_t i = 0; i < screens.size(); ++i) {
      const std::string stem = format("%02zu-", i + 1) + fileNameOf(screens[i].title);
      if (!writeViews(dir, stem, views(screens[i].show, screens[i].exportKeys, drive), whyNot)) {
        return false;
      }
    }
  } catch (const std::exception& e) {
    whyNot = e.what();
    return false;
  }
  return true;
}

}  // namespace torvane::gallery
