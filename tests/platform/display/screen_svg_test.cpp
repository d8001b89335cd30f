#include "torvane/platform/display/screen_svg.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <utility>

#include "torvane/platform/headless/headless.hpp"

namespace torvane::platform {
namespace {

void putCell(Machine& m, int row1, int col1, std::uint8_t ch, std::uint8_t attr) {
  auto* cell = m.videoCells() + (row1 - 1) * Video::kRowBytes + (col1 - 1) * 2;
  cell[0] = ch;
  cell[1] = attr;
}

using Pixels = std::set<std::pair<int, int>>;  // (x, y)

// The pixels that the paths filled with `fill` cover, read back from their data: each
// subpath is "M x y h w v h h -w z".
Pixels pixelsOf(const std::string& svg, const std::string& fill) {
  Pixels out;
  const std::string start = "<path fill=\"" + fill + "\" d=\"";
  for (auto at = svg.find(start); at != std::string::npos; at = svg.find(start, at + 1)) {
    const auto end = svg.find('"', at + start.size());
    const std::string d = svg.substr(at + start.size(), end - at - start.size());
    for (auto m = d.find('M'); m != std::string::npos; m = d.find('M', m + 1)) {
      int x = 0, y = 0, w = 0, h = 0, back = 0;
      EXPECT_EQ(std::sscanf(d.c_str() + m, "M%d %dh%dv%dh%dz", &x, &y, &w, &h, &back), 5) << d;
      EXPECT_EQ(back, -w) << d;
      for (int i = x; i < x + w; ++i) {
        for (int j = y; j < y + h; ++j) out.insert({i, j});
      }
    }
  }
  return out;
}

// The pixels of one cell as a picture, 9 characters a line, '#' for a covered pixel.
std::string picture(const Pixels& pixels, int x0, int y0) {
  std::string out;
  for (int y = y0; y < y0 + 16; ++y) {
    for (int x = x0; x < x0 + 9; ++x) out += pixels.count({x, y}) != 0 ? '#' : '.';
    out += '\n';
  }
  return out;
}

TEST(ScreenSvg, IsTheWholeScreenAtNineBySixteenPixelsACell) {
  Headless pc;
  EXPECT_EQ(screenSvg(pc.machine())
                .rfind("<svg xmlns=\"http://www.w3.org/2000/svg\" "
                       "width=\"720\" height=\"400\" viewBox=\"0 0 720 400\">",
                       0),
            0u);
  Headless tall({.machine = {.screenRows = 43}});
  putCell(tall.machine(), 43, 80, 'Z', 0x07);
  const std::string svg = screenSvg(tall.machine());
  EXPECT_NE(svg.find("height=\"688\""), std::string::npos);
  EXPECT_NE(svg.find("<text x=\"711\" y=\"685\" fill=\"#AAAAAA\">Z</text>"), std::string::npos)
      << "row 43, column 80";
}

// One cell at row 2, column 3 (x 18, y 16) on a black screen, and what its image must hold.
TEST(ScreenSvg, DrawsEachCellsGlyphAndColours) {
  struct Case {
    std::uint8_t ch, attr;
    bool blink;
    std::string expected;
  };
  const Case kCases[] = {
      {'A', 0x1E, true, "<path fill=\"#0000AA\" d=\"M18 16h9v16h-9z\"/>"},
      {'A', 0x1E, true, "<text x=\"18\" y=\"29\" fill=\"#FFFF55\">A</text>"},
      {'&', 0x07, true, ">&amp;</text>"},
      {'<', 0x07, true, ">&lt;</text>"},
      {0x8E, 0x07, true, ">\u00C4</text>"},  // the code page 437 glyph, as UTF-8
      {'B', 0x8F, true, "<g class=\"blink\"><text x=\"18\" y=\"29\" fill=\"#FFFFFF\">B</text></g>"},
      {'B', 0xCF, true, "<path fill=\"#AA0000\" d=\"M18 16h9v16h-9z\"/>"},   // bit 7 blinks
      {'B', 0xCF, false, "<path fill=\"#FF5555\" d=\"M18 16h9v16h-9z\"/>"},  // bright red
      {0xDB, 0x04, true, "<path fill=\"#AA0000\" d=\"M18 16h9v16h-9z\"/>"},
      {0xDC, 0x04, true, "<path fill=\"#AA0000\" d=\"M18 24h9v8h-9z\"/>"},
      {0xDB, 0x84, true, "<g class=\"blink\"><path fill=\"#AA0000\" d=\"M18 16h9v16h-9z\"/></g>"},
      // A shade is its dither's average: white on blue at a half is #8080D5.
      {0xB1, 0x1F, true, "<path fill=\"#8080D5\" d=\"M18 16h9v16h-9z\"/>"},
      {0xB0, 0x1F, true, "<path fill=\"#4040BF\" d=\"M18 16h9v16h-9z\"/>"},
  };
  for (const auto& c : kCases) {
    Headless pc;
    pc.machine().video.cursorVisible = false;
    pc.machine().video.blinkEnabled = c.blink;
    putCell(pc.machine(), 2, 3, c.ch, c.attr);
    const std::string svg = screenSvg(pc.machine());
    EXPECT_NE(svg.find(c.expected), std::string::npos)
        << "cell " << int(c.ch) << " attr " << int(c.attr) << " lacks " << c.expected << "\n"
        << svg;
  }
}

TEST(ScreenSvg, BoxCharactersAreLinesThatJoinTheirNeighbours) {
  struct Case {
    std::uint8_t ch;
    const char* pixels;
  };
  const Case kCases[] = {
      {0xC5,  // single cross
       "...##....\n...##....\n...##....\n...##....\n...##....\n...##....\n...##....\n"
       "#########\n#########\n...##....\n...##....\n...##....\n...##....\n...##....\n"
       "...##....\n...##....\n"},
      {0xC9,  // double corner, down and right
       ".........\n.........\n.........\n.........\n.........\n.########\n.########\n"
       ".##......\n.##......\n.##..####\n.##..####\n.##..##..\n.##..##..\n.##..##..\n"
       ".##..##..\n.##..##..\n"},
      {0xCE,  // double cross: four inner corners
       ".##..##..\n.##..##..\n.##..##..\n.##..##..\n.##..##..\n###..####\n###..####\n"
       ".........\n.........\n###..####\n###..####\n.##..##..\n.##..##..\n.##..##..\n"
       ".##..##..\n.##..##..\n"},
      {0xD1,  // double line with a single one down from the lower line
       ".........\n.........\n.........\n.........\n.........\n#########\n#########\n"
       ".........\n.........\n#########\n#########\n...##....\n...##....\n...##....\n"
       "...##....\n...##....\n"},
      {0xB7,  // single line from the left into a double one going down
       ".........\n.........\n.........\n.........\n.........\n.........\n.........\n"
       "#######..\n#######..\n.##..##..\n.##..##..\n.##..##..\n.##..##..\n.##..##..\n"
       ".##..##..\n.##..##..\n"},
      {0xDF,  // upper half block
       "#########\n#########\n#########\n#########\n#########\n#########\n#########\n"
       "#########\n.........\n.........\n.........\n.........\n.........\n.........\n"
       ".........\n.........\n"},
  };
  for (const auto& c : kCases) {
    Headless pc;
    pc.machine().video.cursorVisible = false;
    putCell(pc.machine(), 2, 3, c.ch, 0x0F);
    const std::string svg = screenSvg(pc.machine());
    EXPECT_EQ(picture(pixelsOf(svg, "#FFFFFF"), 18, 16), c.pixels) << "character " << int(c.ch);
    EXPECT_EQ(svg.find("<text"), std::string::npos) << "drawn as lines, not with the font";
  }

  // Every line character, single or double, meets the cell's edge in the band its style
  // has there, so that any two neighbours join; an edge without an arm stays empty.
  const std::set<int> kSingleAcross = {7, 8}, kDoubleAcross = {5, 6, 9, 10};
  const std::set<int> kSingleDown = {3, 4}, kDoubleDown = {1, 2, 5, 6};
  for (int ch = 0xB3; ch <= 0xDA; ++ch) {
    Headless pc;
    pc.machine().video.cursorVisible = false;
    putCell(pc.machine(), 2, 3, static_cast<std::uint8_t>(ch), 0x0F);
    const std::string svg = screenSvg(pc.machine());
    const Pixels p = pixelsOf(svg, "#FFFFFF");
    std::set<int> left, right, top, bottom;
    for (const auto& [x, y] : p) {
      ASSERT_TRUE(x >= 18 && x < 27 && y >= 16 && y < 32) << "outside its cell: " << ch;
      if (x == 18) left.insert(y - 16);
      if (x == 26) right.insert(y - 16);
      if (y == 16) top.insert(x - 18);
      if (y == 31) bottom.insert(x - 18);
    }
    const std::string name = "character " + std::to_string(ch) + "\n" + picture(p, 18, 16);
    for (const auto* edge : {&left, &right}) {
      EXPECT_TRUE(edge->empty() || *edge == kSingleAcross || *edge == kDoubleAcross) << name;
    }
    for (const auto* edge : {&top, &bottom}) {
      EXPECT_TRUE(edge->empty() || *edge == kSingleDown || *edge == kDoubleDown) << name;
    }
    const int arms = !left.empty() + !right.empty() + !top.empty() + !bottom.empty();
    EXPECT_GE(arms, 2) << name;
    // The two lines of a double arm are the same style on both sides of a straight line.
    if (!left.empty() && !right.empty()) {
      EXPECT_EQ(left, right) << name;
    }
    if (!top.empty() && !bottom.empty()) {
      EXPECT_EQ(top, bottom) << name;
    }
  }
}

TEST(ScreenSvg, ShapesOfOneColourAreOnePathAndBlanksDrawNothing) {
  Headless pc;
  pc.machine().video.cursorVisible = false;
  for (int c = 1; c <= 3; ++c) {
    putCell(pc.machine(), 1, c, static_cast<std::uint8_t>('a' + c - 1), 0x47);
  }
  putCell(pc.machine(), 1, 4, ' ', 0x47);
  putCell(pc.machine(), 1, 5, 'd', 0x47);
  // Rows 3 and 4, columns 1 to 5, red too: one rectangle over both rows.
  for (int r = 3; r <= 4; ++r) {
    for (int c = 1; c <= 5; ++c) putCell(pc.machine(), r, c, ' ', 0x40);
  }
  // A line of single lines across columns 10 to 14: one rectangle.
  for (int c = 10; c <= 14; ++c) putCell(pc.machine(), 6, c, 0xC4, 0x0E);
  const std::string svg = screenSvg(pc.machine());
  EXPECT_NE(svg.find("<text x=\"0 9 18\" y=\"13\" fill=\"#AAAAAA\">abc</text>"), std::string::npos);
  EXPECT_NE(svg.find("<text x=\"36\" y=\"13\" fill=\"#AAAAAA\">d</text>"), std::string::npos);
  EXPECT_NE(svg.find("<path fill=\"#AA0000\" d=\"M0 0h45v16h-45zM0 32h45v32h-45z\"/>"),
            std::string::npos)
      << "one path for the red background, the blank at column 4 included\n"
      << svg;
  EXPECT_NE(svg.find("<path fill=\"#FFFF55\" d=\"M81 87h45v2h-45z\"/>"), std::string::npos) << svg;
  EXPECT_NE(svg.find("<rect x=\"0\" y=\"0\" width=\"720\" height=\"400\" fill=\"#000000\"/>"),
            std::string::npos)
      << "the commonest background under everything";
  EXPECT_EQ(svg.find("class=\"blink\""), std::string::npos);
}

TEST(ScreenSvg, ShowsTheCursorOnlyWhenItIsShown) {
  Headless pc;
  Machine& m = pc.machine();
  m.video.cursorRow0 = 4;
  m.video.cursorCol0 = 10;  // cursor start 6, end 7: the bottom quarter of the cell
  const std::string shown = screenSvg(m);
  EXPECT_NE(shown.find("<rect x=\"90\" y=\"76\" width=\"9\" height=\"4\" fill=\"#AAAAAA\"/>"),
            std::string::npos)
      << shown;
  m.video.cursorVisible = false;
  EXPECT_EQ(screenSvg(m).find("x=\"90\""), std::string::npos);
}

}  // namespace
}  // namespace torvane::platform
