/*
 * Runs a modal list dialog from drawing to restored screen. selectFromList builds a ListDialog and
 * calls run, which saves the screen, draws, then turns each event into an Action with actionFor,
 * lets apply change the window or the selection, and redraws the entries. The geometry is computed
 * once in the constructor, and both drawing and hit tests add their own offsets to it, so the two
 * have to change together.
 */
#include "torvane/toolkit/dialogs/selection_list.hpp"

#include <algorithm>

#include "torvane/console/console.hpp"
#include "torvane/platform/devices/video.hpp"
#include "torvane/toolkit/dialogs/buttons.hpp"
#include "torvane/toolkit/dialogs/dialog_text_internal.hpp"
#include "torvane/toolkit/input/event_reader.hpp"
#include "torvane/toolkit/input/key_codes.hpp"
#include "torvane/toolkit/screen/frames.hpp"
#include "torvane/toolkit/screen/pointer_hidden.hpp"
#include "torvane/toolkit/screen/rectangles.hpp"

namespace torvane::toolkit {

namespace {
using namespace platform::literals;
using platform::Video;
using dialog_text::repeated;
using dialog_text::writeLineAt;

constexpr std::int16_t kClickDelay_cs = 20;
constexpr int kBlack = 0, kGrey = 7;
// The entries fill rows top_ + 1 to top_ + 11, between the box's border rows top_ and top_ + 12.
constexpr int kVisibleRows = 11;
// The track's click zones are fixed screen rows; they match the track of a list whose
// top row is 4.
constexpr int kUpperTrackFirst = 6, kUpperTrackLast = 10;
constexpr int kLowerTrackFirst = 12, kLowerTrackLast = 16;

class ListDialog {
 public:
  // span_ includes top_, so a lower dialog is also a wider one. Width 14 and top 4 give left_ 32,
  // span_ 18 and bar_ 47, which leaves columns 33 to 46, exactly 14 cells, between the border and
  // the scroll bar.
  ListDialog(const std::vector<std::string>& items, int count, int width, int top)
      : items_(items),
        count_(std::max(count, 0)),
        width_(std::clamp(width, 14, 55)),
        top_(top),
        left_((78 - width_) / 2),
        span_(top_ + width_),
        bar_(left_ + span_ - 3) {}

  std::int16_t run() {
    PointerHidden hidden;  // on show again once the screen is restored
    std::string screen;
    saveRectangle(1, 1, Video::kRows, Video::kColumns, screen);
    drawDialog();
    drawEntries();

    std::int16_t result = 0;
    for (;;) {
      std::int16_t key = 0, column = 0, row = 0, held = 0;
      {
        // The block ends this object before anything is drawn, so it covers the wait for an event
        // and nothing else.
        PointerShown waiting;
        readEvent(key, column, row, held, kClickDelay_cs);
      }
      if (key != 0) {
        if (key == 'a' || key == 'A' || key == key::kEnter) {
          // Enter before any click returns 0, which the caller cannot tell from a cancel.
          result = key == key::kEnter ? selected_ : std::int16_t{0};
          break;
        }
        column = 0;  // a key never counts as a click
        row = 0;
      }
      const Action action = actionFor(key, row, column);
      if (action == Action::Ok || action == Action::Cancel) {
        result = action == Action::Ok ? selected_ : std::int16_t{0};
        console::setCursorVisible(false);  // only a click hides the cursor on closing
        break;
      }
      // A click outside every zone changes no state, so the redraw is skipped.
      if (action != Action::None) {
        apply(action, row);
        drawEntries();
      }
    }
    // restoreRectangle does not touch the cursor; a click close hid it above.
    restoreRectangle(1, 1, screen);
    return result;
  }

 private:
  enum class Action { None, LineUp, LineDown, PageUp, PageDown, Select, Ok, Cancel };

  // The arrows are tested before the track because the zones can overlap: with top 4 the down
  // arrow is on row 16, which also lies in the lower track 12..16, and has to scroll by one line
  // rather than a page. Row 11 of the bar belongs to neither half.
  Action actionFor(std::int16_t key, int row, int column) const {
    if (row == top_ && column == bar_) return Action::LineUp;
    if (row == top_ + 12 && column == bar_) return Action::LineDown;
    if (key == key::kPageUp ||
        (column == bar_ && row >= kUpperTrackFirst && row <= kUpperTrackLast)) {
      return Action::PageUp;
    }
    if (key == key::kPageDown ||
        (column == bar_ && row >= kLowerTrackFirst && row <= kLowerTrackLast)) {
      return Action::PageDown;
    }
    if (row >= top_ + 1 && row <= top_ + kVisibleRows && column >= left_ + 1 &&
        column <= bar_ - 1) {
      return Action::Select;
    }
    if (row == top_ + 14 && column >= left_ + 1 && column <= left_ + 6) return Action::Ok;
    if (row == top_ + 14 && column >= left_ + span_ - 11 && column <= left_ + span_ - 2) {
      return Action::Cancel;
    }
    return Action::None;
  }

  // The window moves down only as far as showing entry `count` on its last row.
  void keepEndInView() {
    // With 30 entries, first_ 21 gives 32 > 30 and falls back to 20, so rows show 20 to 30. With 5
    // entries the result is -5, which the next line lifts to 1.
    if (first_ + kVisibleRows > count_) first_ = count_ - (kVisibleRows - 1);
    first_ = std::max(first_, 1);
  }

  void apply(Action action, int row) {
    switch (action) {
      case Action::LineUp:
        first_ = std::max(first_ - 1, 1);
        break;
      case Action::LineDown:
        ++first_;
        keepEndInView();
        break;
      case Action::PageUp:
        first_ = std::max(first_ - kVisibleRows, 1);
        break;
      case Action::PageDown:
        if (count_ > kVisibleRows) {
          first_ += kVisibleRows;
          keepEndInView();
        } else {
          first_ = 1;
        }
        break;
      case Action::Select:
        // The clamp makes a click on a blank row below a short list select the last entry, and
        // gives 0 for an empty list. With first_ 5 and top 4, a click on row 7 selects entry 7.
        selected_ = static_cast<std::int16_t>(std::min(first_ + (row - top_ - 1), count_));
        break;
      default:
        break;
    }
  }

  void drawDialog() {
    std::int16_t frameWidth = static_cast<std::int16_t>(span_ + 5), frameHeight = 18, style = 1;
    drawWindowFrame(kBlack, kGrey, static_cast<std::int16_t>(top_ - 1),
                    static_cast<std::int16_t>(left_ - 2), frameWidth, frameHeight, style);
    console::setColor(kBlack, kGrey);
    drawListBox(static_cast<std::int16_t>(top_), static_cast<std::int16_t>(top_ + 12),
                static_cast<std::int16_t>(left_), static_cast<std::int16_t>(bar_));
    {
      PointerHidden drawing;
      console::setColor(kBlack, kGrey);
      const std::string s = "├─┤"_cp437;
      // The run of span_ + 3 and its two end pieces make span_ + 5 cells, the frame's width, so
      // the rule joins both sides of the frame.
      writeLineAt(top_ + 13, left_ - 2, s[0] + repeated(span_ + 3, s[1]) + s[2]);
    }
    drawButtonState("OK", static_cast<std::int16_t>(top_ + 14),
                    static_cast<std::int16_t>(left_ + 1), button_kind::kPush, 1);
    drawButton("Abbruch", static_cast<std::int16_t>(top_ + 14),
               static_cast<std::int16_t>(left_ + span_ - 11), button_kind::kPush);
  }

  // Entries first_ .. first_ + 10 that exist, each cut or padded to width - 2 cells; the
  // selected one inverted. Rows without an entry are left as they are.
  void drawEntries() {
    // Blank rows occur only with fewer than 11 entries, and then first_ stays 1, so scrolling
    // leaves no old entry behind.
    for (int i = first_; i <= first_ + kVisibleRows - 1 && i <= count_; ++i) {
      const std::string& entry = static_cast<std::size_t>(i) < items_.size()
                                     ? items_[static_cast<std::size_t>(i)]
                                     : empty_;
      // Padding before cutting gives every entry the same length, so a short one fully covers a
      // longer one drawn there before.
      const std::string shown =
          (entry + repeated(width_, ' ')).substr(0, static_cast<std::size_t>(width_ - 2));
      if (i == selected_) {
        console::setColor(kGrey, kBlack);
      } else {
        console::setColor(kBlack, kGrey);
      }
      writeLineAt(top_ + 1 + i - first_, left_ + 2, shown);
    }
    console::setColor(kBlack, kGrey);
  }

  // Held by reference: the caller's vector has to outlive the dialog.
  const std::vector<std::string>& items_;
  const std::string empty_;
  // Members are initialised in this order, and left_, span_ and bar_ are computed from those
  // before them, so reordering would read unset values.
  const int count_, width_, top_, left_, span_, bar_;
  int first_ = 1;
  std::int16_t selected_ = 0;
};

}  // namespace

void drawListBox(std::int16_t topRow, std::int16_t bottomRow, std::int16_t leftCol,
                 std::int16_t rightCol) {
  PointerHidden drawing(/*hideCursor=*/true);
  const std::string s = "┌─└│▓"_cp437;
  // The cells strictly between the left border and the bar: columns 32 and 47 give 14.
  const int run = rightCol - leftCol - 1;
  for (int r = topRow; r <= bottomRow; ++r) {
    if (r == topRow) {
      writeLineAt(r, leftCol, s[0] + repeated(run, s[1]) + '\x18');
    } else if (r == bottomRow) {
      writeLineAt(r, leftCol, s[2] + repeated(run, s[1]) + '\x19');
    } else {
      writeLineAt(r, leftCol, s[3] + repeated(run, ' ') + s[4]);
    }
  }
}

std::int16_t selectFromList(const std::vector<std::string>& items, std::int16_t count,
                            std::int16_t width, std::int16_t top) {
  ListDialog dialog(items, count, width, top);
  const std::int16_t result = dialog.run();
  console::setColor(kBlack, kGrey);
  return result;
}

}  // namespace torvane::toolkit
