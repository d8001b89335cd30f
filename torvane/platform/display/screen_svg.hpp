#pragma once
/// \file
/// \ingroup headless
/// Screenshots: the visible text screen as an SVG image, cell by cell and in its colours.
#include <cstdint>
#include <span>
#include <string>

#include "torvane/platform/devices/video.hpp"

namespace torvane::platform {
/// \addtogroup headless
/// @{

class Machine;

/// The text screen as an SVG image of 80 x video.rows cells of 9 x 16 pixels (720 x 400
/// for 25 lines, 720 x 688 for 43): each cell's background in its colour and its
/// character as the code page 437 glyph in its foreground colour. The box-drawing
/// characters (single and double lines, their corners and crossings) and the blocks are
/// drawn as rectangles on whole pixels that reach the cell's edges, so that lines and
/// blocks join up at any scale whatever font the viewer has; the three shades are the
/// colour their dither averages to. Shapes of one colour, backgrounds included, are one
/// path each, with the commonest background as the image's own: no seam shows between
/// cells when the image is scaled. The other glyphs are text in a monospaced font.
/// With blink on (video.blinkEnabled), attribute bit 7 makes the character blink; with it
/// off, bit 7 brightens the background. The text cursor is drawn when it is shown, from its
/// start to its end scan line. Colours are those of the colour text modes. `cells` holds
/// video.rows rows of 160 bytes; fewer rows than that are drawn as far as they go.
std::string screenSvg(std::span<const std::uint8_t> cells, const Video& video);

/// The visible screen of `m`.
std::string screenSvg(const Machine& m);

/// @}
}  // namespace torvane::platform
