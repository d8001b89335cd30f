#include "torvane/platform/display/screen_svg.hpp"

#include <gtest/gtest.h>

#include <string>

#include "torvane/platform/headless/headless.hpp"

namespace torvane::platform {
namespace {

void putCell(Machine& m, int row1, int col1, std::uint8_t ch, std::uint8_t attr) {
  auto* cell = m.videoCells() + (row1 - 1) * Video::kRowBytes + (col1 - 1) * 2;
  cell[0] = ch;
  cell[1] = attr;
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

// One cell at row 2, column 3 (x 18, y 16), and what its image must hold.
TEST(ScreenSvg, DrawsEachCellsGlyphAndColours) {
  struct Case {
    std::uint8_t ch, attr;
    bool blink;
    std::string expected;
  };
  const Case kCases[] = {
      {'A', 0x1E, true, "<rect x=\"18\" y=\"16\" width=\"9\" height=\"16\" fill=\"#0000AA\"/>"},
      {'A', 0x1E, true, "<text x=\"18\" y=\"29\" fill=\"#FFFF55\">A</text>"},
      {0xC9, 0x07, true, ">\u2554</text>"},  // the code page 437 glyph, as UTF-8
      {'&', 0x07, true, ">&amp;</text>"},
      {'<', 0x07, true, ">&lt;</text>"},
      {0x8E, 0x07, true, ">\u00C4</text>"},
      {'B', 0x8F, true, "<g class=\"blink\"><text x=\"18\" y=\"29\" fill=\"#FFFFFF\">B</text></g>"},
      {'B', 0xCF, true, "fill=\"#AA0000\"/>"},   // blink on: bit 7 blinks, red background
      {'B', 0xCF, false, "fill=\"#FF5555\"/>"},  // blink off: bright red background
      {0xDB, 0x04, true, "<rect x=\"18\" y=\"16\" width=\"9\" height=\"16\" fill=\"#AA0000\"/>"},
      {0xDC, 0x04, true, "<rect x=\"18\" y=\"24\" width=\"9\" height=\"8\" fill=\"#AA0000\"/>"},
      {0xB1, 0x1F, true,
       "<rect x=\"18\" y=\"16\" width=\"9\" height=\"16\" fill=\"url(#shade2-15)\"/>"},
      {0xB1, 0x1F, true, "<pattern id=\"shade2-15\""},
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

TEST(ScreenSvg, RunsOfOneColourAreOneElementAndBlanksDrawNothing) {
  Headless pc;
  pc.machine().video.cursorVisible = false;
  for (int c = 1; c <= 3; ++c) {
    putCell(pc.machine(), 1, c, static_cast<std::uint8_t>('a' + c - 1), 0x47);
  }
  putCell(pc.machine(), 1, 4, ' ', 0x47);
  putCell(pc.machine(), 1, 5, 'd', 0x47);
  const std::string svg = screenSvg(pc.machine());
  EXPECT_NE(svg.find("<text x=\"0 9 18\" y=\"13\" fill=\"#AAAAAA\">abc</text>"), std::string::npos);
  EXPECT_NE(svg.find("<text x=\"36\" y=\"13\" fill=\"#AAAAAA\">d</text>"), std::string::npos);
  EXPECT_NE(svg.find("<rect x=\"0\" y=\"0\" width=\"45\" height=\"16\" fill=\"#AA0000\"/>"),
            std::string::npos)
      << "one background for the run, the blank at column 4 included";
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
