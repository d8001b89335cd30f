#pragma once
// Internal to the back ends, not installed: programs reach them through runProgram.
// Turns the text screen of the emulated PC (video memory, the cursor state and the mouse
// pointer) into the bytes that make a terminal show it. Each frame goes out in the
// cheapest of three forms: the cells that changed (blank runs erased, unchanged runs
// jumped over or sent again), a band of full-width rows moved in a scroll region with only
// the new rows drawn, or the whole screen cleared in its commonest background colour and
// redrawn. Pure: it writes nothing itself.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "torvane/platform/devices/video.hpp"

namespace torvane::platform {

// What the terminal offers beyond cursor moves, colours and clearing the screen.
struct TerminalFeatures {
  // The Linux console: bold for bright foregrounds, SGR 5 for a bright background, its
  // own cursor-shape sequence (ESC [ ? N c).
  bool linuxConsole = false;
  // Erased cells take the pen's background colour; without it they take the terminal's
  // default colours, which the renderer never relies on.
  bool backgroundColourErase = true;
  bool eraseCharacters = true;  // ECH (ESC [ n X)
  bool scrollRegion = true;     // DECSTBM with insert and delete line (ESC [ n L / M)
  bool scrollUpDown = true;     // SU and SD (ESC [ n S / T), not on the Linux console
  bool operator==(const TerminalFeatures&) const = default;
};

// The mouse driver's text pointer: the cell at (row0, col0) shows
// ((attribute * 256 + character) AND screenMask) XOR cursorMask.
struct TextPointer {
  int row0 = 0, col0 = 0;
  std::uint16_t screenMask = 0x77FF;
  std::uint16_t cursorMask = 0x7700;
};

class Renderer {
 public:
  explicit Renderer(TerminalFeatures features = {}) : features_(features) {}

  // Appends to `out` what brings a terminal of termCols x termRows cells from the last
  // frame to this one: `cells` holds video.rows rows of Video::kColumns character and
  // attribute pairs, `pointer` the mouse pointer drawn over them (video memory itself is
  // never changed). The screen sits at the top left; the rest of a larger terminal takes
  // the colour the screen was last cleared in. A terminal smaller than the screen gets a
  // centred notice instead, which says that Escape still goes through. Nothing is appended when nothing changed. Any scroll
  // region the frame sets is reset before it ends.
  void frame(const Video& video, std::span<const std::uint8_t> cells,
             const std::optional<TextPointer>& pointer, int termCols, int termRows,
             std::string& out);

  // The terminal's content is unknown (resumed, resized, another program drew on it):
  // the next frame clears it and draws it anew.
  void invalidate();

  // The SGR sequence that selects DOS attribute `attr` from any pen.
  std::string sgr(std::uint8_t attr, bool blinkEnabled) const;

 private:
  // What the terminal shows, as far as the renderer knows it. Trivial and without padding,
  // so that rows of them copy and compare as plain memory.
  struct Cell {
    Cell() = default;
    constexpr Cell(std::uint8_t c, std::uint16_t a) : ch(c), attr(a) {}
    std::uint8_t ch;
    std::uint8_t zero = 0;
    std::uint16_t attr;  // kDefaultColours: erased without background colour erase
  };
  static constexpr std::uint16_t kDefaultColours = 0x100;
  struct Shown {
    std::vector<Cell> cells;
    int pen = -1;              // the terminal's attribute, kDefaultColours, or -1 unknown
    int row0 = -1, col0 = -1;  // the terminal's cursor, -1 unknown
  };

  struct Frame;     // one frame's geometry and target, see renderer.cpp
  struct RowLooks;  // the rows of a frame and of the terminal, comparable at a glance
  // Full-width rows top0..bottom0 that show the terminal's rows moved by `by` (up for a
  // positive one), and how many rows that saves drawing.
  struct Band {
    int top0, bottom0, by, gain;
  };
  // The notice of a terminal smaller than the screen, when it is one; what the frames
  // after it start from otherwise. True when the notice stands instead of the screen.
  bool noticeInstead(const Video& video, int termCols, int termRows, std::string& out);
  // Whether the row under a visible cursor looks different from what is shown.
  bool cursorRowChanged(const Frame& f) const;
  // The scroll bands worth trying for a frame, the best first, at most kScrollTries.
  std::vector<Band> scrollBands(const Frame& f) const;
  // Tries a redraw and the scroll bands from the terminal as `original` shows it against
  // the changes drawn in place (`best`, with shown_ as they leave it); keeps the cheapest.
  void tryOtherForms(Frame& f, const Shown& original, std::string& best);
  using Rows = std::vector<std::pair<int, std::array<Cell, Video::kColumns>>>;
  void encodeChanges(const Frame& f, Shown& s, std::string& out, Rows* before = nullptr) const;
  void encodeRedraw(const Frame& f, Shown& s, std::string& out) const;
  void encodeScroll(const Frame& f, int top0, int bottom0, int by, Shown& s,
                    std::string& out) const;
  void drawBlankRun(const Frame& f, Shown& s, int row0, int col0, int stop0, int end0, int next0,
                    std::string& out) const;
  void setPen(Shown& s, int attr, std::string& out) const;
  int blankPen(int pen, int attr) const;
  std::string penChange(int from, int to) const;
  void moveTo(Shown& s, int row0, int col0, std::string& out) const;
  std::string moveSequence(const Shown& s, int row0, int col0) const;
  bool resendable(const Shown& s, const Cell& c) const;
  int background(int attr) const;
  bool looksSame(const Cell& shown, const Cell& wanted) const;
  static bool sameCells(const Cell* a, const Cell* b);
  std::uint32_t keyOf(const Cell& c) const;
  RowLooks rowLooks(const Frame& f, const Shown& s) const;
  void buildTarget(Frame& f, std::span<const std::uint8_t> cells,
                   const std::optional<TextPointer>& pointer, std::size_t count);
  // Appends a frame's chosen bytes, the pen left for the next echo and the cursor.
  void finishFrame(Frame& f, const Video& video, const std::string& bytes, bool cursorRowDrawn,
                   std::string& out);
  void cursor(const Video& video, std::string& out);
  void notice(int termCols, int termRows, int rows, std::string& out);

  TerminalFeatures features_;
  bool valid_ = false;  // shown_ is what the terminal shows
  Shown shown_;
  std::vector<Cell> target_;                // the last frame's target (what is shown)
  std::vector<std::uint8_t> lastCells_;     // the video memory it was built from
  std::optional<TextPointer> lastPointer_;  // the pointer drawn into it
  // Kept for their room from frame to frame: the rows that changed, the rows drawn over.
  std::vector<char> changed_;
  Rows keptRows_;
  int lastRows_ = 0;
  bool blinkEnabled_ = true;
  bool noticeShown_ = false;
  int noticeCols_ = 0, noticeRows_ = 0, noticeNeed_ = 0;
  std::optional<bool> cursorShown_;
  int cursorShape_ = -1;  // the shape sequence's number last sent
};

}  // namespace torvane::platform
