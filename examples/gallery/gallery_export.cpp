// The gallery's screens as SVG images, each run headless up to its first wait for input.
#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>

#include "gallery.hpp"
#include "torvane/platform/display/screen_svg.hpp"
#include "torvane/platform/headless/headless.hpp"
#include "torvane/platform/machine/unwind.hpp"

namespace torvane::gallery {

namespace {
namespace fs = std::filesystem;

// Ends a screen once its views are taken; not an error, so no handler takes it.
struct ViewsTaken : platform::Unwind {};

// The screen's first view and the view after each key, as SVG images.
std::vector<std::string> views(const std::function<void()>& show,
                               const std::vector<std::uint16_t>& keys) {
  platform::Headless pc;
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
    if (!writeViews(dir, "00-menu", views([&] { runGallery(screens); }, {}), whyNot)) {
      return false;
    }
    for (std::size_t i = 0; i < screens.size(); ++i) {
      const std::string stem = format("%02zu-", i + 1) + fileNameOf(screens[i].title);
      if (!writeViews(dir, stem, views(screens[i].show, screens[i].exportKeys), whyNot)) {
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
