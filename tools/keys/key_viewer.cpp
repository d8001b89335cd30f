// The key viewer: one line per key or click, newest at the top, in the columns of row 3.
#include "tools/keys/key_viewer.hpp"

#include <cstdint>
#include <cstdio>
#include <deque>
#include <optional>
#include <string>

#include "torvane/console/console.hpp"
#include "torvane/platform/devices/bios_keys.hpp"
#include "torvane/platform/devices/machine.hpp"
#include "torvane/toolkit/input/event_reader.hpp"
#include "torvane/toolkit/input/key_codes.hpp"
#include "torvane/toolkit/screen/mouse.hpp"
#include "torvane/toolkit/screen/pointer_hidden.hpp"

namespace {

using namespace torvane;
using namespace torvane::platform::literals;

constexpr int kFirstLogRow = 5;
constexpr int kLastLogRow = 23;
constexpr std::int16_t kClickDelay_cs = 30;

std::string hex2(unsigned v) {
  char text[4];
  std::snprintf(text, sizeof text, "%02X", v & 0xFF);
  return text;
}

std::string padded(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

// The key of the main block that gives scan code `scan`, as a letter, digit or sign.
char mainBlockKey(std::uint8_t scan) {
  for (int c = 0x21; c < 0x7F; ++c) {
    if (c >= 'A' && c <= 'Z') continue;
    if (platform::scanOf(platform::charKey(static_cast<std::uint8_t>(c))) == scan) {
      return static_cast<char>(c);
    }
  }
  return 0;
}

// Names of the extended keys that have no toolkit code of their own.
std::string extendedName(std::uint8_t scan) {
  switch (scan) {
    case 0x01:
      return "Alt+Escape";
    case 0x03:
      return "Ctrl+@ (NUL)";
    case 0x0E:
      return "Alt+Backspace";
    case 0x1C:
      return "Alt+Enter";
    case 0x4C:
      return "keypad 5";
    case 0x75:
      return "Ctrl+End";
    case 0x76:
      return "Ctrl+PgDn";
    case 0x77:
      return "Ctrl+Home";
    case 0x84:
      return "Ctrl+PgUp";
    case 0x8D:
      return "Ctrl+Up";
    case 0x8F:
      return "Ctrl+keypad 5";
    case 0x91:
      return "Ctrl+Down";
    case 0x92:
      return "Ctrl+Ins";
    case 0x93:
      return "Ctrl+Del";
    case 0x94:
      return "Ctrl+Tab";
    case 0x97:
      return "Alt+Home";
    case 0x98:
      return "Alt+Up";
    case 0x99:
      return "Alt+PgUp";
    case 0x9B:
      return "Alt+Left";
    case 0x9D:
      return "Alt+Right";
    case 0x9F:
      return "Alt+End";
    case 0xA0:
      return "Alt+Down";
    case 0xA1:
      return "Alt+PgDn";
    case 0xA2:
      return "Alt+Ins";
    case 0xA3:
      return "Alt+Del";
    case 0xA5:
      return "Alt+Tab";
    default:
      break;
  }
  if (scan >= 0x78 && scan <= 0x80)
    return std::string("Alt+") + static_cast<char>('1' + scan - 0x78);
  if (scan == 0x81) return "Alt+0";
  if (scan == 0x82) return "Alt+-";
  if (scan == 0x83) return "Alt+=";
  if (const char c = mainBlockKey(scan)) {
    return std::string("Alt+") + static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  }
  return "extended key";
}

std::string fName(const char* prefix, int n) {
  return std::string(prefix) + "F" + std::to_string(n);
}

// What toolkit key code `code` stands for; `word` is the BIOS key word it came from.
std::string codeName(std::int16_t code, std::uint16_t word) {
  namespace key = toolkit::key;
  if (code >= key::kF1 && code < key::kF1 + 10) return fName("", code - key::kF1 + 1);
  if (code >= key::kAltF1 && code < key::kAltF1 + 10) return fName("Alt+", code - key::kAltF1 + 1);
  if (code >= key::kCtrlF1 && code < key::kCtrlF1 + 10)
    return fName("Ctrl+", code - key::kCtrlF1 + 1);
  if (code >= key::kShiftF1 && code < key::kShiftF1 + 10) {
    return fName("Shift+", code - key::kShiftF1 + 1);
  }
  switch (code) {
    case key::kNone:
      return extendedName(platform::scanOf(word));
    case key::kShiftTab:
      return "Shift+Tab";
    case key::kRight:
      return "Right";
    case key::kLeft:
      return "Left";
    case key::kUp:
      return "Up";
    case key::kDown:
      return "Down";
    case key::kHome:
      return "Home";
    case key::kPageUp:
      return "PgUp";
    case key::kPageDown:
      return "PgDn";
    case key::kEnd:
      return "End";
    case key::kEscape:
      return "Escape";
    case key::kBackspace:
      return "Backspace";
    case key::kTab:
      return "Tab";
    case key::kF11:
      return "F11";
    case key::kF12:
      return "F12";
    case key::kShiftF11:
      return "Shift+F11";
    case key::kShiftF12:
      return "Shift+F12";
    case key::kCtrlF11:
      return "Ctrl+F11";
    case key::kInsert:
      return "Ins";
    case key::kDelete:
      return "Del";
    case key::kCtrlF12:
      return "Ctrl+F12";
    case key::kAltF11:
      return "Alt+F11";
    case key::kAltF12:
      return "Alt+F12";
    case key::kCtrlLeft:
      return "Ctrl+Left";
    case key::kCtrlRight:
      return "Ctrl+Right";
    case key::kCtrlK:
      return "Ctrl+K";
    case key::kCtrlF:
      return "Ctrl+F";
    case key::kCtrlS:
      return "Ctrl+S";
    case key::kCtrlB:
      return "Ctrl+B";
    case key::kCtrlU:
      return "Ctrl+U";
    case key::kEnter:
      return "Enter";
    case key::kOtherControl: {
      const std::uint8_t c = platform::asciiOf(word);
      return std::string("Ctrl+") + static_cast<char>(c + 64);
    }
    default:
      break;
  }
  if (code == ' ') return "space";
  if (code > ' ' && code < 256) return std::string("'") + static_cast<char>(code) + "'";
  return "?";
}

std::string shiftNames(std::uint8_t flags) {
  static const char* const kNames[8] = {"RShift", "LShift", "Ctrl", "Alt",
                                        "Scroll", "Num",    "Caps", "Ins"};
  std::string out = hex2(flags);
  for (int b = 0; b < 8; ++b) {
    if (flags & (1 << b)) {
      out += ' ';
      out += kNames[b];
    }
  }
  return out;
}

std::string buttonNames(std::int16_t buttons) {
  std::string out;
  static const char* const kNames[3] = {"left", "right", "middle"};
  for (int b = 0; b < 3; ++b) {
    if (buttons & (1 << b)) out += std::string(out.empty() ? "" : "+") + kNames[b];
  }
  return out;
}

std::uint8_t shiftFlags() {
  platform::Registers r;
  r.setAh(0x02);
  platform::pc().interrupt(0x16, r);
  return r.al();
}

// The key word waiting in the BIOS buffer, if any (interrupt 16h function 01h).
std::optional<std::uint16_t> waitingKey() {
  platform::Registers r;
  r.setAh(0x01);
  platform::pc().interrupt(0x16, r);
  if (r.zero()) return std::nullopt;
  return r.ax;
}

class Viewer {
 public:
  void run() {
    drawFrame();
    bool escapeOnce = false;
    for (;;) {
      waitForInput();
      // A key waiting now is the one readEvent returns, unless a click comes first.
      const auto word = waitingKey();
      std::int16_t key = 0, column = 0, row = 0, buttons = 0;
      toolkit::readEvent(key, column, row, buttons, kClickDelay_cs);
      const std::string flags = padded(shiftNames(shiftFlags()), 18);
      if (buttons > 0) {
        add("    -  " + padded("click", 16) + "          " + flags + "row " + std::to_string(row) +
            " col " + std::to_string(column) + ": " + std::to_string(buttons) + " " +
            buttonNames(buttons));
        escapeOnce = false;
        continue;
      }
      char code[8];
      std::snprintf(code, sizeof code, "%5d", key);
      const std::string bios =
          word ? hex2(platform::scanOf(*word)) + ":" + hex2(platform::asciiOf(*word)) : "--:--";
      add(std::string(code) + "  " + padded(codeName(key, word.value_or(0)), 16) + " " + bios +
          "    " + flags);
      if (key == toolkit::key::kEscape && escapeOnce) return;
      escapeOnce = key == toolkit::key::kEscape;
      status(escapeOnce ? "Escape once more ends." : "");
    }
  }

 private:
  // Waits without CPU until a key is in the buffer or a mouse button went down (held now,
  // or pressed since the last look: the driver's press counts), without taking the
  // press from readEvent. The press counts are read (and so cleared) on every look, also
  // when a held button ends the wait: a press that readEvent has reported as a click must
  // not end a later wait, before the key that the line is then shown for has arrived.
  static void waitForInput() {
    for (;;) {
      bool pressed = false;
      for (std::int16_t button = 0; button < 3; ++button) {
        std::int16_t ax = 5, bx = button, cx = 0, dx = 0;
        pressed = (toolkit::mouseCall(ax, bx, cx, dx) && bx > 0) || pressed;
      }
      if (pressed || waitingKey() || platform::pc().mouse.held() != 0) return;
      console::idleWait();
    }
  }

  static void line(int row, const std::string& text, int fg, int bg) {
    console::setColor(fg, bg);
    console::locate(row, 1);
    console::printText(padded(text, 80));
  }

  void drawFrame() {
    toolkit::PointerHidden drawing;
    console::setColor(7, 0);
    console::clearScreen();
    console::locate(1, 1, 0);
    line(1, " torvane-keys: what a toolkit program reads from this terminal", 15, 1);
    line(2, " Press keys or click the mouse. Press Escape twice in a row to end.", 7, 0);
    line(3,
         " " + padded("Code", 5) + "  " + padded("Meaning", 16) + " " + padded("Scan:Chr", 9) +
             padded("Shift flags", 18) + "Mouse",
         14, 0);
    std::string rule;
    for (int i = 0; i < 80; ++i) rule += "─"_cp437;
    line(4, rule, 8, 0);
    std::int16_t ax = 0, bx = 0, cx = 0, dx = 0;
    const bool mouse = toolkit::mouseCall(ax, bx, cx, dx) && ax != 0;
    status(mouse ? "" : "No mouse driver: clicks are not reported.");
  }

  void status(const std::string& text) {
    toolkit::PointerHidden drawing;
    line(25, " " + text, 0, 7);
  }

  // Newest at the top; the same line again only counts up.
  void add(const std::string& text) {
    if (!log_.empty() && log_.front().text == text) {
      ++log_.front().count;
    } else {
      log_.push_front({text, 1});
      if (log_.size() > kLastLogRow - kFirstLogRow + 1) log_.pop_back();
    }
    toolkit::PointerHidden drawing;
    int row = kFirstLogRow;
    for (const auto& entry : log_) {
      std::string shown = entry.text;
      if (entry.count > 1) shown = padded(shown, 74) + " x" + std::to_string(entry.count);
      line(row, " " + shown, row == kFirstLogRow ? 15 : 7, 0);
      ++row;
    }
  }

  struct Entry {
    std::string text;
    int count;
  };
  std::deque<Entry> log_;
};

}  // namespace

namespace torvane::tools {

void runKeyViewer() { Viewer().run(); }

}  // namespace torvane::tools
