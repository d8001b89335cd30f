#pragma once
// Internal to the terminal back end, not installed: programs reach it through runProgram.
// Turns the text screen of the emulated PC (video memory plus the cursor state) into the
// bytes that make a terminal show it: cursor moves, SGR colours and UTF-8 glyphs for the
// cells that changed since the last frame. Pure: it writes nothing itself.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "torvane/platform/bios/video.hpp"

namespace torvane::platform {

class Renderer {
 public:
  // The Linux console wants bold for bright foregrounds, SGR 5 for a bright background
  // and its own cursor-shape sequence (ESC [ ? N c); everything else gets the xterm forms.
  explicit Renderer(bool linuxConsole = false) : linuxConsole_(linuxConsole) {}

  // Appends to `out` what brings a terminal of termCols x termRows cells from the last
  // frame to this one: `cells` holds video.rows rows of 80 character/attribute pairs. The
  // screen sits at the top left. A terminal smaller than 80 x video.rows gets a centred
  // notice instead. Nothing is appended when nothing changed.
  void frame(const Video& video, const std::uint8_t* cells, int termCols, int termRows,
             std::string& out);

  // The terminal's content is unknown (resumed, resized, another program drew on it):
  // the next frame clears it and sends every cell.
  void invalidate();

  // The SGR sequence that selects DOS attribute `attr`.
  std::string sgr(std::uint8_t attr, bool blinkEnabled) const;

 private:
  void moveTo(int row0, int col0, const std::uint8_t* cells, std::string& out);
  void setPen(std::uint8_t attr, std::string& out);
  void cursor(const Video& video, std::string& out);
  void notice(int termCols, int termRows, int rows, std::string& out);

  bool linuxConsole_;
  bool valid_ = false;  // the terminal shows last_
  std::vector<std::uint8_t> last_;
  int lastRows_ = 0;
  bool lastBlinkEnabled_ = true;
  bool noticeShown_ = false;
  int noticeCols_ = 0, noticeRows_ = 0, noticeNeed_ = 0;
  int penAttr_ = -1;           // the terminal's current attribute, -1 unknown
  int row0_ = -1, col0_ = -1;  // the terminal's cursor, -1 unknown
  std::optional<bool> cursorShown_;
  int cursorShape_ = -1;  // the shape sequence's number last sent
};

}  // namespace torvane::platform
