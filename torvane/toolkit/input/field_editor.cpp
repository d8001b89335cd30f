#include "torvane/toolkit/input/field_editor.hpp"

#include <algorithm>
#include <utility>

#include "torvane/console/console.hpp"
#include "torvane/toolkit/input/event_reader.hpp"
#include "torvane/toolkit/input/key_codes.hpp"
#include "torvane/toolkit/screen/pointer_hidden.hpp"

namespace torvane::toolkit {

namespace {
using namespace platform::literals;

// Which characters a field takes, and whether it shows them.
struct FieldRules {
  std::string allowed;  // used when `anyCharacter` is false
  bool anyCharacter = false;
  bool echo = true;

  bool accepts(std::uint8_t c) const {
    if (c == 0) return false;  // NUL is in no set
    return anyCharacter || allowed.find(static_cast<char>(c)) != std::string::npos;
  }
};

const std::string kLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

FieldRules rulesFor(const std::string& fieldType) {
  FieldRules f;
  if (fieldType == "N") {
    f.allowed = "1234567890+-,.:()<>#*/";
  } else if (fieldType == "HID") {
    f.anyCharacter = true;
    f.echo = false;
  } else if (fieldType == "FILE") {
    f.allowed = kLetters + "-_1234567890!$%&()#+@";
  } else if (fieldType == "A") {
    f.allowed = kLetters + "äöüÄÖÜß'-_"_cp437 + "áàéèíìóòúù1234567890.:,;*+!$%&/()= "_cp437;
  } else if (fieldType == "B") {
    f.allowed = kLetters + "äöüÄÖÜß'-"_cp437 + "áàéèíìóòúù*/ "_cp437;
  } else if (fieldType == "L") {
    f.allowed = "jnJN";
  } else if (fieldType == "Z") {
    f.allowed = "1234567890";
  } else if (fieldType == "ZEIT") {
    f.allowed = "1234567890:";
  } else if (fieldType == " ") {
    f.anyCharacter = true;
  } else {
    f.allowed = fieldType;
  }
  return f;
}

std::string withoutTrailingBlanks(std::string s) {
  const auto last = s.find_last_not_of(' ');
  s.erase(last == std::string::npos ? 0 : last + 1);
  return s;
}

// One call's field: the buffer of exactly W cells, the cursor cell P (1..W+1) and modes.
class Field {
 public:
  Field(int row, int column, int width, const std::string& text, FieldRules rules)
      : row_(row), column_(column), width_(width), rules_(std::move(rules)) {
    buffer_ = withoutTrailingBlanks(text).substr(0, static_cast<std::size_t>(width_));
    buffer_.resize(static_cast<std::size_t>(width_), ' ');
  }

  // Draws the whole field at its place; a hidden field shows blanks only.
  void drawInitial() {
    PointerHidden drawing;
    console::locate(row_, column_);
    print(rules_.echo ? buffer_ : std::string(buffer_.size(), ' '));
  }

  void placeCursor() const { console::locate(row_, column_ + p_ - 1, 1, 6, 7); }

  // The cell after the last non-blank character: 1 for an all-blank field, W + 1 when full.
  int textEnd() const {
    const auto last = buffer_.find_last_not_of(' ');
    return last == std::string::npos ? 1 : static_cast<int>(last) + 2;
  }
  bool full() const { return textEnd() == width_ + 1; }

  void right() {
    firstKey_ = false;
    p_ = std::min(p_ + 1, width_);
  }
  void left() {
    firstKey_ = false;
    p_ = std::max(p_ - 1, 1);
  }
  void home() { p_ = 1; }
  void end() { p_ = textEnd(); }

  void toggleInsert() {
    insert_ = !insert_;
    if (full()) insert_ = false;
  }

  void backspace() {
    if (p_ == 1) return;
    if (p_ == width_ + 1) {
      p_ = width_;
      return;
    }
    buffer_.erase(static_cast<std::size_t>(p_ - 2), 1);  // cells P..W one to the left
    buffer_.push_back(' ');
    --p_;
    redraw();
  }

  void deleteUnderCursor() {
    if (p_ > width_ || p_ >= textEnd()) return;
    buffer_.erase(static_cast<std::size_t>(p_ - 1), 1);  // cells P+1..W one to the left
    buffer_.push_back(' ');
    console::locate(row_, column_);
    redraw();
  }

  void type(std::uint8_t c) {
    if (p_ > width_) return;
    if (p_ == 1 && firstKey_) {  // the first key at the start replaces the old content
      firstKey_ = false;
      buffer_.assign(buffer_.size(), ' ');
      redraw();
    }
    if (!rules_.accepts(c)) return;
    const auto at = static_cast<std::size_t>(p_ - 1);
    if (!insert_) {
      buffer_[at] = static_cast<char>(c);
      if (rules_.echo) {
        PointerHidden drawing;
        placeCursor();
        print(std::string(1, static_cast<char>(c)));
      }
      ++p_;
      return;
    }
    if (full()) return;
    buffer_.insert(at, 1, static_cast<char>(c));  // cells P..W-1 one to the right
    buffer_.pop_back();                           // the blank last cell drops off
    redraw();
    ++p_;
  }

  // A paste is typed whole or not at all. Its trailing line ends are dropped; it is refused,
  // the field left as it was, when it holds another line end or a character the field
  // does not take (NUL stands for one the code page lacks), or when it does not fit in
  // the room from the cursor on (all of the field when the first key replaces the content).
  void paste(std::string text) {
    while (!text.empty() && text.back() == '\r') text.pop_back();
    for (char ch : text) {
      if (ch == '\r' || !rules_.accepts(static_cast<std::uint8_t>(ch))) return;
    }
    const int from = (p_ == 1 && firstKey_) ? 1 : insert_ ? std::max(textEnd(), p_) : p_;
    if (text.empty() || text.size() > static_cast<std::size_t>(width_ + 1 - from)) return;
    for (char ch : text) type(static_cast<std::uint8_t>(ch));
  }

  // Enter: the text and one blank, or the whole buffer when the text reaches the last cell.
  std::string confirmedText() const {
    return buffer_.substr(0, static_cast<std::size_t>(std::min(textEnd(), width_)));
  }
  const std::string& buffer() const { return buffer_; }

 private:
  // Every write of field text ends with a line end; the caller keeps the row below 25.
  static void print(const std::string& s) { console::printText(s, true); }

  // Redraws the whole buffer from the field's first cell, the pointer hidden around it.
  void redraw() {
    if (!rules_.echo) return;
    PointerHidden drawing;
    console::locate(row_, column_);
    print(buffer_);
  }

  int row_, column_, width_;
  FieldRules rules_;
  std::string buffer_;
  int p_ = 1;
  bool insert_ = false;
  bool firstKey_ = true;
};
}  // namespace

void editField(std::int16_t row, std::int16_t column, std::int16_t width, std::string& text,
               std::int16_t& endKey, const std::string& fieldType, std::int16_t clickDelay_cs,
               std::int16_t foreground, std::int16_t background, std::int16_t& clickColumn,
               std::int16_t& clickRow, std::int16_t& buttons) {
  Field field(row, column, std::max<int>(width, 1), text, rulesFor(fieldType));
  console::setColor(foreground, background);
  field.drawInitial();

  for (;;) {
    field.placeCursor();
    std::int16_t k = 0;
    buttons = 0;
    std::string pasted;
    readEvent(k, clickColumn, clickRow, buttons, clickDelay_cs, &pasted);
    console::setColor(foreground, background);  // a screen-saver run leaves 7 on 0
    if (!pasted.empty()) {
      field.paste(std::move(pasted));
      continue;
    }

    if (buttons > 0) {  // a click anywhere: the whole buffer, blanks included
      text = field.buffer();
      endKey = key::kEnter;
      break;
    }
    if (k == key::kEnter) {
      text = field.confirmedText();
      endKey = key::kEnter;
      break;
    }
    if (k == key::kEscape) {
      text.clear();
      endKey = key::kEscape;
      break;
    }
    switch (k) {
      case key::kRight:
        field.right();
        continue;
      case key::kLeft:
        field.left();
        continue;
      case key::kHome:
        field.home();
        continue;
      case key::kEnd:
        field.end();
        continue;
      case key::kBackspace:
        field.backspace();
        continue;
      case key::kInsert:
        field.toggleInsert();
        continue;
      case key::kDelete:
        field.deleteUnderCursor();
        continue;
      default:
        break;
    }
    if (k >= 0 && k <= 255) {
      field.type(static_cast<std::uint8_t>(k));
      continue;
    }
    if (k >= 300) {  // every other special key ends the edit and goes back to the caller
      text = withoutTrailingBlanks(field.buffer());
      // Page Up and Page Down confirm the entry as Enter does, without the trailing blank.
      endKey = (k == key::kPageUp || k == key::kPageDown) ? key::kEnter : k;
      break;
    }
    // 256..299 (and negative codes) are no keys of the editor: ignored.
  }
  console::setCursorVisible(false);
}

}  // namespace torvane::toolkit
