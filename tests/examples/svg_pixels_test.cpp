// The gallery's screens as images, rendered to pixels by rsvg-convert at widths that are no
// whole multiple of the screen's: areas of one colour stay one colour (no seams between
// rows or cells) and frame lines stay whole (no break at a cell's edge).
#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "gallery.hpp"
#include "tests/support/temp_files.hpp"
#include "torvane/platform/devices/bios_keys.hpp"
#include "torvane/platform/display/screen_svg.hpp"
#include "torvane/platform/headless/headless.hpp"
#include "torvane/platform/machine/unwind.hpp"

namespace torvane::gallery {
namespace {

using platform::Video;

struct Seen : platform::Unwind {};

// A gallery screen as it shows itself after `keys` (BIOS key words): its cells and its
// image.
struct View {
  std::string cells;  // character and attribute bytes, row by row
  int rows = Video::kRows;
  std::string svg;
};

View viewOf(const std::string& title, const std::vector<std::uint16_t>& keys = {}) {
  platform::Headless pc;
  for (const std::uint16_t k : keys) pc.run([](platform::Headless&) {}).key(k);
  View view;
  pc.run([&view](platform::Headless& h) {
    view.cells = h.cells();
    view.rows = h.machine().video.rows;
    view.svg = platform::screenSvg(h.machine());
    throw Seen{};
  });
  for (const auto& s : allScreens()) {
    if (s.title != title) continue;
    try {
      s.show();
    } catch (const Seen&) {
    }
  }
  return view;
}

struct Image {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;
  std::uint32_t at(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
    return rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2];
  }
};

Image render(const std::string& svg, int width) {
  test_support::TempDir dir;
  const std::string in = dir / "screen.svg", out = dir / "screen.png";
  std::ofstream(in, std::ios::binary) << svg;
  const std::string command = std::string("'") + TORVANE_RSVG_CONVERT + "' -w " +
                              std::to_string(width) + " -o '" + out + "' '" + in + "'";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  Image image;
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&png, out.c_str()) == 0) {
    ADD_FAILURE() << "cannot read " << out << ": " << png.message;
    return image;
  }
  png.format = PNG_FORMAT_RGB;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.rgb.resize(PNG_IMAGE_SIZE(png));
  EXPECT_NE(png_image_finish_read(&png, nullptr, image.rgb.data(), 0, nullptr), 0) << png.message;
  return image;
}

// What a cell shows when it shows one colour all over (a blank, a shade, the full block),
// as a key that is equal for cells that look alike; -1 for the other cells.
int flatKey(const View& v, int row0, int col0) {
  const auto at = static_cast<std::size_t>(row0 * Video::kRowBytes + col0 * 2);
  const auto ch = static_cast<std::uint8_t>(v.cells[at]);
  const auto attr = static_cast<std::uint8_t>(v.cells[at + 1]);
  if (ch == 0 || ch == ' ' || ch == 0xFF) return 0x1000 | (attr >> 4 & 0x07);
  if (ch == 0xB0 || ch == 0xB1 || ch == 0xB2) return ch << 8 | (attr & 0x7F);
  if (ch == 0xDB) return 0x2000 | (attr & 0x0F);
  return -1;
}

std::uint8_t charAt(const View& v, int row0, int col0) {
  return static_cast<std::uint8_t>(
      v.cells[static_cast<std::size_t>(row0 * Video::kRowBytes + col0 * 2)]);
}
std::uint8_t attrAt(const View& v, int row0, int col0) {
  return static_cast<std::uint8_t>(
      v.cells[static_cast<std::size_t>(row0 * Video::kRowBytes + col0 * 2 + 1)]);
}

// The pixels [from, to) between cell edges a and b (in cells of `size` image units) at
// `scale`: those that touch the span, or only those wholly inside it.
std::pair<int, int> span(int a, int b, int size, double scale) {
  return {static_cast<int>(std::floor(a * size * scale)),
          static_cast<int>(std::ceil(b * size * scale))};
}
std::pair<int, int> inside(double a, double b, double scale) {
  return {static_cast<int>(std::ceil(a * scale)), static_cast<int>(std::floor(b * scale))};
}

// Every cell whose eight neighbours look as it does is one colour all over in the image:
// its pixels and those at its edges.
void expectFlatAreasFlat(const View& v, const Image& image, const std::string& what) {
  const double scale = image.width / 720.0;
  int checked = 0, failures = 0;
  for (int r = 1; r + 1 < v.rows; ++r) {
    for (int c = 1; c + 1 < Video::kColumns; ++c) {
      const int key = flatKey(v, r, c);
      if (key < 0) continue;
      bool alike = true;
      for (int dr = -1; dr <= 1; ++dr) {
        for (int dc = -1; dc <= 1; ++dc) alike = alike && flatKey(v, r + dr, c + dc) == key;
      }
      if (!alike) continue;
      ++checked;
      const auto [x0, x1] = span(c, c + 1, 9, scale);
      const auto [y0, y1] = span(r, r + 1, 16, scale);
      const std::uint32_t first = image.at(x0, y0);
      for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
          if (image.at(x, y) != first && failures++ < 3) {
            ADD_FAILURE() << what << ": cell row " << r + 1 << " column " << c + 1
                          << " is not one colour: pixel " << x << "," << y << " is " << std::hex
                          << image.at(x, y) << " beside " << first;
          }
        }
      }
    }
  }
  EXPECT_GT(checked, 10) << what << ": the screen has flat areas to look at";
}

// Along a run of three or more cells of one line character, every pixel column between
// the middles of its first and last cells is the same (within the row's middle, where
// the lines are), and so is every pixel row down a run of vertical ones: the line has no
// break where two cells meet.
void expectLinesWhole(const View& v, const Image& image, const std::string& what) {
  const double scale = image.width / 720.0;
  int runs = 0;
  const auto across = [](std::uint8_t ch) { return ch == 0xC4 || ch == 0xCD; };
  const auto down = [](std::uint8_t ch) { return ch == 0xB3 || ch == 0xBA; };
  for (int r = 0; r < v.rows; ++r) {
    for (int c = 0; c < Video::kColumns;) {
      int end = c;
      while (end < Video::kColumns && across(charAt(v, r, end)) &&
             charAt(v, r, end) == charAt(v, r, c) && attrAt(v, r, end) == attrAt(v, r, c)) {
        ++end;
      }
      if (end - c >= 3) {
        ++runs;
        // The row's middle, where the lines are: glyphs of the rows around may reach
        // a little into its top and bottom.
        const auto [y0, y1] = inside(r * 16 + 2, r * 16 + 14, scale);
        const int x0 = static_cast<int>((c + 0.5) * 9 * scale);
        const int x1 = static_cast<int>((end - 0.5) * 9 * scale);
        for (int x = x0 + 1; x <= x1; ++x) {
          for (int y = y0; y < y1; ++y) {
            if (image.at(x, y) != image.at(x0, y)) {
              ADD_FAILURE() << what << ": the line in row " << r + 1 << " from column " << c + 1
                            << " breaks at pixel " << x << "," << y;
              return;
            }
          }
        }
      }
      c = std::max(end, c + 1);
    }
  }
  for (int c = 0; c < Video::kColumns; ++c) {
    for (int r = 0; r < v.rows;) {
      int end = r;
      while (end < v.rows && down(charAt(v, end, c)) && charAt(v, end, c) == charAt(v, r, c) &&
             attrAt(v, end, c) == attrAt(v, r, c)) {
        ++end;
      }
      if (end - r >= 3) {
        ++runs;
        const auto [x0, x1] = inside(c * 9 + 1, c * 9 + 8, scale);
        const int y0 = static_cast<int>((r + 0.5) * 16 * scale);
        const int y1 = static_cast<int>((end - 0.5) * 16 * scale);
        for (int y = y0 + 1; y <= y1; ++y) {
          for (int x = x0; x < x1; ++x) {
            if (image.at(x, y) != image.at(x, y0)) {
              ADD_FAILURE() << what << ": the line in column " << c + 1 << " from row " << r + 1
                            << " breaks at pixel " << x << "," << y;
              return;
            }
          }
        }
      }
      r = std::max(end, r + 1);
    }
  }
  EXPECT_GT(runs, 0) << what << ": the screen has lines to look at";
}

TEST(GalleryPixels, FlatAreasHaveNoSeamsAndLinesNoBreaksAtAnyScale) {
  const struct {
    const char* title;
    std::vector<std::uint16_t> keys;
  } kScreens[] = {
      {"Format dialog", {}},
      {"Message box", {platform::charKey('3')}},  // the box with three buttons
      {"Desktops, 25 and 43 lines", {platform::charKey(' '), platform::charKey(' ')}},
  };
  for (const auto& [title, keys] : kScreens) {
    const View view = viewOf(title, keys);
    ASSERT_FALSE(view.svg.empty()) << "no screen " << title;
    for (const int width : {800, 1000, 555}) {
      const Image image = render(view.svg, width);
      ASSERT_EQ(image.width, width);
      const std::string what = std::string(title) + " at " + std::to_string(width) + " pixels";
      expectFlatAreasFlat(view, image, what);
      expectLinesWhole(view, image, what);
    }
  }
}

}  // namespace
}  // namespace torvane::gallery
