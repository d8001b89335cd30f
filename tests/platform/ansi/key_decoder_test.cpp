#include "torvane/platform/ansi/key_decoder.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "torvane/platform/devices/bios_keys.hpp"
#include "torvane/platform/ansi/terminal_types.hpp"

namespace torvane::platform {
namespace {

using std::chrono::milliseconds;

std::string printable(const std::string& bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    char hex[4];
    std::snprintf(hex, sizeof hex, "%02x ", c);
    out += hex;
  }
  return out;
}

std::string wordText(std::uint16_t w) {
  char text[8];
  std::snprintf(text, sizeof text, "%02X:%02X", scanOf(w), asciiOf(w));
  return text;
}

// Everything the decoder makes of `bytes`, fed at once or one byte at a time (1 ms apart,
// as a slow link splits them), with the pending wait run out at the end.
std::vector<InputEvent> decode(const std::string& term, const std::string& bytes,
                               bool byteByByte = false) {
  const TerminalType* type = knownTerminalType(term);
  KeyDecoder d(type != nullptr ? type->keys : KeyStrings{});
  std::vector<InputEvent> out;
  auto take = [&] {
    while (auto e = d.next()) out.push_back(*e);
  };
  if (byteByByte) {
    for (char c : bytes) {
      d.feed(std::string_view(&c, 1));
      take();
      d.elapse(milliseconds(1));
      take();
    }
  } else {
    d.feed(bytes);
    take();
  }
  d.elapse(milliseconds(1000));
  take();
  return out;
}

std::string keysText(const std::vector<InputEvent>& events) {
  std::string out;
  for (const auto& e : events) {
    if (!out.empty()) out += ' ';
    if (const auto* k = std::get_if<KeyEvent>(&e)) {
      out += wordText(k->word);
      if (k->shift || k->ctrl || k->alt) {
        out += '+';
        if (k->shift) out += 'S';
        if (k->ctrl) out += 'C';
        if (k->alt) out += 'A';
      }
    } else {
      out += "(not a key)";
    }
  }
  return out;
}

// Bytes as the recorded key table writes them.
std::string escaped(const std::string& s) {
  std::string out;
  for (unsigned char c : s) {
    if (c == 0x1B) {
      out += "\\e";
    } else if (c == '\\') {
      out += "\\\\";
    } else if (c > 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
  }
  return out;
}

// Events as the recorded key table writes them (see key_table.txt).
std::string eventsText(const std::vector<InputEvent>& events) {
  std::string out;
  auto mods = [&](bool s, bool c, bool a) {
    if (!s && !c && !a) return;
    out += '+';
    if (s) out += 'S';
    if (c) out += 'C';
    if (a) out += 'A';
  };
  for (const auto& e : events) {
    if (!out.empty()) out += ' ';
    if (const auto* k = std::get_if<KeyEvent>(&e)) {
      out += wordText(k->word);
      mods(k->shift, k->ctrl, k->alt);
    } else if (const auto* m = std::get_if<MouseEvent>(&e)) {
      out += 'm' + std::to_string(m->col0) + ',' + std::to_string(m->row0) + ',' +
             std::to_string(m->buttons);
      mods(m->shift, m->ctrl, m->alt);
    } else if (const auto* f = std::get_if<FocusEvent>(&e)) {
      out += f->gained ? "focus+" : "focus-";
    } else if (const auto* p = std::get_if<PasteEvent>(&e)) {
      out += "paste:" + escaped(p->text);
    }
  }
  return out.empty() ? "-" : out;
}

std::string unescaped(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\' || i + 1 == s.size()) {
      out += s[i];
    } else if (s[i + 1] == 'e') {
      out += '\x1b';
      ++i;
    } else if (s[i + 1] == 'x' && i + 3 < s.size()) {
      out += static_cast<char>(std::stoi(s.substr(i + 2, 2), nullptr, 16));
      i += 3;
    } else {
      out += s[++i];
    }
  }
  return out;
}

TEST(KeyDecoder, RecordedKeyTableHoldsUnderEveryTerminalType) {
  const char* const terms[] = {"xterm-256color", "tmux-256color", "screen-256color", "linux"};
  std::ifstream table(TORVANE_SOURCE_DIR "/tests/platform/ansi/key_table.txt");
  ASSERT_TRUE(table) << "key_table.txt missing";
  std::string line;
  int cases = 0;
  while (std::getline(table, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> columns;
    std::istringstream split(line);
    for (std::string c; std::getline(split, c, '\t');) columns.push_back(c);
    ASSERT_TRUE(columns.size() == 2 || columns.size() == 5) << line;
    const std::string bytes = unescaped(columns[0]);
    for (int t = 0; t < 4; ++t) {
      const std::string& expected = columns[columns.size() == 2 ? 1 : 1 + t];
      for (bool oneByOne : {false, true}) {
        EXPECT_EQ(eventsText(decode(terms[t], bytes, oneByOne)), expected)
            << columns[0] << " under " << terms[t] << (oneByOne ? ", one byte at a time" : "");
      }
    }
    ++cases;
  }
  EXPECT_GT(cases, 2000);
}

// What the terminals send for the keys of the PC keyboard, and the BIOS key words that
// must come out, whatever the terminal type says about its own key strings.
struct KeyCase {
  const char* key;
  std::string bytes;
  std::string expected;  // key words as scan:ascii, modifiers after '+'
};
const KeyCase kKeys[] = {
    {"Ctrl+Right", "\x1b[1;5C", "74:00+C"},
    {"Ctrl+Left", "\x1b[1;5D", "73:00+C"},
    {"Alt+X", "\x1bx", "2D:00+A"},
    {"Alt+Shift+X", "\x1bX", "2D:00+A"},
    {"Alt+1 Alt+0 Alt+- Alt+=",
     "\x1b"
     "1\x1b"
     "0\x1b-\x1b=",
     "78:00+A 81:00+A 82:00+A 83:00+A"},
    {"Alt+;", "\x1b;", "27:00+A"},
    {"Shift+F5", "\x1b[15;2~", "58:00+S"},
    {"F1 as xterm, vt220, Linux console", "\x1bOP\x1b[11~\x1b[[A", "3B:00 3B:00 3B:00"},
    {"F5 and F10", "\x1b[[E\x1b[15~\x1b[21~", "3F:00 3F:00 44:00"},
    {"F12 / Ctrl+F12", "\x1b[24~\x1b[24;5~", "86:00 8A:00+C"},
    {"Ctrl+F1 / Alt+F1", "\x1b[1;5P\x1b[1;3P", "5E:00+C 68:00+A"},
    {"Shift+F1 / Shift+F11 / Alt+F12", "\x1b[1;2P\x1b[23;2~\x1b[24;3~", "54:00+S 87:00+S 8C:00+A"},
    {"F11 plain, Shift, Ctrl, Alt; Shift+F12", "\x1b[23~\x1b[23;2~\x1b[23;5~\x1b[23;3~\x1b[24;2~",
     "85:00 87:00+S 89:00+C 8B:00+A 88:00+S"},
    {"Ctrl+Shift+F2 counts as Ctrl", "\x1b[1;6Q", "5F:00+SC"},
    {"F13 is Shift+F1", "\x1b[25~", "54:00+S"},
    {"Shift+Tab", "\x1b[Z", "0F:00+S"},
    {"Home, 3 encodings", "\x1b[H\x1bOH\x1b[1~", "47:00 47:00 47:00"},
    {"End, 3 encodings", "\x1b[F\x1bOF\x1b[4~", "4F:00 4F:00 4F:00"},
    {"PgUp / PgDn", "\x1b[5~\x1b[6~", "49:00 51:00"},
    {"Ctrl+PgUp / Ctrl+PgDn", "\x1b[5;5~\x1b[6;5~", "84:00+C 76:00+C"},
    {"Ins / Del", "\x1b[2~\x1b[3~", "52:00 53:00"},
    {"Ctrl+Del / Ctrl+Ins", "\x1b[3;5~\x1b[2;5~", "93:00+C 92:00+C"},
    {"Shift+Up", "\x1b[1;2A", "48:00+S"},
    {"Ctrl+Home / Ctrl+End", "\x1b[1;5H\x1b[1;5F", "77:00+C 75:00+C"},
    {"Alt+Left / Alt+Up / Ctrl+Up", "\x1b[1;3D\x1b[1;3A\x1b[1;5A", "9B:00+A 98:00+A 8D:00+C"},
    {"arrows, normal and application mode", "\x1b[A\x1bOB\x1b[D\x1b[C", "48:00 50:00 4B:00 4D:00"},
    {"Escape Escape", "\x1b\x1b", "01:1B 01:1B"},
    {"Backspace as DEL and as BS", "\x7f\x08", "0E:08 0E:08"},
    {"Alt+Backspace", "\x1b\x7f", "0E:00+A"},
    {"Tab Enter Ctrl+A Ctrl+K", "\x09\x0d\x01\x0b", "0F:09 1C:0D 1E:01+C 25:0B+C"},
    {"Ctrl+@ and Ctrl+]", std::string("\x00\x1d", 2), "03:00+C 1B:1D+C"},
    {"malformed sequences and stray 8-bit bytes are dropped, the keys around them kept",
     "\x1b[-Ax\x1b[>1Ay\x9b"
     "1;5Cz",
     "2D:78 15:79 02:31 27:3B 06:35 2E:43+S 2C:7A"},
    {"characters with their scan codes", "aA1 ~", "1E:61 1E:41+S 02:31 39:20 29:7E+S"},
};

TEST(KeyDecoder, KeysArriveAsBiosWordsUnderEveryTerminalType) {
  for (const char* term : {"xterm-256color", "tmux-256color", "screen-256color", "linux"}) {
    for (const auto& c : kKeys) {
      for (bool split : {false, true}) {
        EXPECT_EQ(keysText(decode(term, c.bytes, split)), c.expected)
            << c.key << " under " << term << (split ? ", one byte at a time" : "")
            << "; bytes: " << printable(c.bytes);
      }
    }
  }
}

struct MouseCase {
  const char* what;
  std::string bytes;
  std::vector<InputEvent> expected;
};

TEST(KeyDecoder, MouseReportsBecomeCellsAndHeldButtons) {
  const MouseCase cases[] = {
      {"SGR press and release",
       "\x1b[<0;10;5M\x1b[<0;10;5m",
       {MouseEvent{9, 4, 1}, MouseEvent{9, 4, 0}}},
      {"SGR drag with the left button", "\x1b[<32;11;5M", {MouseEvent{10, 4, 1}}},
      {"Ctrl+left click", "\x1b[<16;2;3M", {MouseEvent{1, 2, 1, false, true, false}}},
      {"X10 press and release", "\x1b[M *%\x1b[M#*%", {MouseEvent{9, 4, 1}, MouseEvent{9, 4, 0}}},
      {"right and middle held together, left released unseen",
       "\x1b[<2;1;1M\x1b[<1;1;1M\x1b[<2;1;1m",
       {MouseEvent{0, 0, 2}, MouseEvent{0, 0, 6}, MouseEvent{0, 0, 4}}},
      {"the wheel is dropped", "\x1b[<64;2;3M\x1b[<65;2;3M\x1b[M`!!", {}},
      {"columns beyond the screen clamp to its edge", "\x1b[<0;200;3M", {MouseEvent{79, 2, 1}}},
      {"focus lost lets go; a later drag holds again",
       "\x1b[<0;1;1M\x1b[O\x1b[I\x1b[<32;2;1M",
       {MouseEvent{0, 0, 1}, FocusEvent{false}, FocusEvent{true}, MouseEvent{1, 0, 1}}},
  };
  for (const auto& c : cases) {
    for (bool split : {false, true}) {
      EXPECT_EQ(decode("xterm-256color", c.bytes, split), c.expected)
          << c.what << (split ? ", one byte at a time" : "") << "; bytes: " << printable(c.bytes);
    }
  }
}

TEST(KeyDecoder, Utf8BecomesCodePage437KeysAndAPasteOneEvent) {
  const KeyCase cases[] = {
      {"a-umlaut typed, euro sign dropped", "\xc3\xa4\xe2\x82\xac", "00:84"},
      {"paste: CR LF, CR and LF are one CR each; control characters and characters the "
       "code page lacks are NUL",
       "\x1b[200~G\xc3\xbc\xc3\x9f"
       "e\r\nx\ty\x01\x1b[Az\n\r\xe2\x82\xac\x1b[201~",
       "paste:G\\x81\\xE1e\\x0Dx\\x00y\\x00\\x00[Az\\x0D\\x0D\\x00"},
      {"keys around a paste are decoded as keys", "\x1b[A\x1b[200~ab\x1b[201~\x1b[B",
       "48:00 paste:ab 50:00"},
      {"an Escape just before a paste is Escape", "\x1b\x1b[200~a\x1b[201~", "01:1B paste:a"},
      {"malformed UTF-8 in a paste is dropped as when typed",
       "\x1b[200~a\xc0\xaf\xe0\x80\xaf\xed\xa0\x80\xf4\x90\x80\x80\xc3\xa4\x1b[201~"
       "\xc0\xaf",
       "paste:a\\x84"},
      {"an empty paste is nothing", "\x1b[200~\x1b[201~x", "2D:78"},
  };
  for (const auto& c : cases) {
    for (bool split : {false, true}) {
      EXPECT_EQ(eventsText(decode("xterm-256color", c.bytes, split)), c.expected)
          << c.key << (split ? ", one byte at a time" : "") << "; bytes: " << printable(c.bytes);
    }
  }
  KeyDecoder d;
  // One longer than kLongestPaste characters is dropped whole.
  d.feed("\x1b[200~" + std::string(KeyDecoder::kLongestPaste + 1, 'x') + "\x1b[201~y");
  EXPECT_EQ(d.next(), InputEvent(KeyEvent{charKey('y')}));
  d.feed("\x1b[200~" + std::string(KeyDecoder::kLongestPaste, 'x') + "\x1b[201~");
  EXPECT_EQ(d.next(), InputEvent(PasteEvent{std::string(KeyDecoder::kLongestPaste, 'x')}));
}

// A paste waits for its end as long as a sequence under way waits for its rest, counted
// from its last byte; then it is given up with the text it has, and keys act again.
TEST(KeyDecoder, APasteWhoseEndNeverComesIsGivenUpAndKeysActAgain) {
  KeyDecoder d;
  d.feed("\x1b[200~abc\x1b[20");
  EXPECT_EQ(d.pendingTimeout(), KeyDecoder::kSequenceWait);
  d.elapse(KeyDecoder::kSequenceWait - milliseconds(1));
  EXPECT_EQ(d.next(), std::nullopt);
  d.feed("1~");  // in time: the end marker, split as it was, still ends it
  EXPECT_EQ(d.next(), InputEvent(PasteEvent{"abc"}));
  EXPECT_EQ(d.pendingTimeout(), std::nullopt);

  // Each byte that comes starts the wait again.
  d.feed("\x1b[200~a");
  d.elapse(KeyDecoder::kSequenceWait - milliseconds(1));
  d.feed("b");
  d.elapse(KeyDecoder::kSequenceWait - milliseconds(1));
  EXPECT_EQ(d.next(), std::nullopt);
  d.feed("\x1b[201~");
  EXPECT_EQ(d.next(), InputEvent(PasteEvent{"ab"}));

  // Given up: the text so far is the paste, a cut-off character is dropped, keys are keys
  // again, and an end marker that comes late means nothing.
  d.feed("\x1b[200~x\ry\xc3");
  d.elapse(KeyDecoder::kSequenceWait);
  EXPECT_EQ(d.next(), InputEvent(PasteEvent{"x\ry"}));
  EXPECT_EQ(d.pendingTimeout(), std::nullopt);
  d.feed("q\x1b[201~\x1b[A");
  EXPECT_EQ(d.next(), InputEvent(KeyEvent{charKey('q')}));
  EXPECT_EQ(d.next(), InputEvent(KeyEvent{keyWord(0x48, 0)}));
  EXPECT_EQ(d.next(), std::nullopt);

  // One given up past kLongestPaste characters is dropped whole, as one that ends.
  d.feed("\x1b[200~" + std::string(KeyDecoder::kLongestPaste + 1, 'x'));
  d.elapse(KeyDecoder::kSequenceWait);
  d.feed("y");
  EXPECT_EQ(d.next(), InputEvent(KeyEvent{charKey('y')}));
  EXPECT_EQ(d.next(), std::nullopt);
}

// Sequences that mean nothing: dropped whole, the keys around them kept, in any split.
TEST(KeyDecoder, MalformedAndOverLongSequencesAreDropped) {
  const std::string digits19 = "9223372036854775808";  // 2^63
  const KeyCase cases[] = {
      {"CSI u with a 20-digit key", "a\x1b[18446744073709551615ub", "1E:61 30:62"},
      {"CSI 27 ~ with a 19-digit key", "a\x1b[27;5;" + digits19 + "~b", "1E:61 30:62"},
      {"a number of six digits", "a\x1b[100000u\x1b[1;000005C\x1b[<0;100000;1Mb", "1E:61 30:62"},
      {"CSI u without its key", "a\x1b[;u\x1b[;5u\x1b[;;u\x1b[;1;u\x1b[ub", "1E:61 30:62"},
      {"CSI 27 ~ without its key", "a\x1b[27~\x1b[27;5~\x1b[27;5;~\x1b[27;5;;~b", "1E:61 30:62"},
      {"CSI ~ without a number", "a\x1b[~\x1b[;5~b", "1E:61 30:62"},
      {"more than 16 parameters", "a\x1b[1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1Ab", "1E:61 30:62"},
      {"a sequence longer than 32 bytes, final byte and all",
       "a\x1b[" + std::string(40, '1') + ";5Cb\x1b[" + std::string(40, ';') + "~c",
       "1E:61 30:62 2E:63"},
      {"mouse reports short of a field", "a\x1b[1M\x1b[1;2M\x1b[;1;1M\x1b[1;2mb", "1E:61 30:62"},
  };
  for (const auto& c : cases) {
    for (bool split : {false, true}) {
      EXPECT_EQ(keysText(decode("xterm-256color", c.bytes, split)), c.expected)
          << c.key << (split ? ", one byte at a time" : "") << "; bytes: " << printable(c.bytes);
    }
  }
}

TEST(KeyDecoder, TerminfoKeyStringsOverrideTheStandardSequences) {
  // A string of the terminal's own wins over the standard reading of the same bytes;
  // a key a PC keyboard lacks is dropped.
  KeyDecoder d({{"\x1b[A", KeyString::Key::Function, 5, false},
                {"\x1bOM", KeyString::Key::Enter},
                {"\x1b[28~", KeyString::Key::Other},
                {"\x1b[1;2B", KeyString::Key::Down, 0, true}});
  d.feed("\x1b[A\x1b\x1b[A\x1bOM\x1b[28~\x1b[1;2B\x1b[B");
  std::vector<InputEvent> events;
  while (auto e = d.next()) events.push_back(*e);
  EXPECT_EQ(keysText(events), "3F:00 6C:00+A 1C:0D 50:00+S 50:00");
  // A type's own strings: xterm's keypad Enter, and the Linux console's Suspend key.
  EXPECT_EQ(keysText(decode("xterm-256color", "\x1bOM")), "1C:0D");
  EXPECT_EQ(keysText(decode("linux", "\x1bOM\x1a")), "");
}

TEST(KeyDecoder, ResetForgetsPendingBytesPasteAndHeldButtons) {
  KeyDecoder d;
  d.feed("\x1b[<0;1;1M\x1b[200~ab\x1b[1;");
  d.reset();
  EXPECT_EQ(d.next(), std::nullopt);
  EXPECT_EQ(d.pendingTimeout(), std::nullopt);
  d.feed("5C\x1b[<32;2;1Mx");  // no longer in a paste or a sequence; nothing held
  EXPECT_EQ(d.next(), InputEvent(KeyEvent{charKey('5')}));
  EXPECT_EQ(d.next(), InputEvent(KeyEvent{charKey('C'), true}));
  EXPECT_EQ(d.next(), InputEvent(MouseEvent{1, 0, 1}));
  EXPECT_EQ(d.next(), InputEvent(KeyEvent{charKey('x')}));
  d.feed("\x1b[" + std::string(40, '1'));
  d.reset();
  d.feed("5Cx");  // the over-long sequence is forgotten too: its rest is text again
  std::vector<InputEvent> events;
  while (auto e = d.next()) events.push_back(*e);
  EXPECT_EQ(keysText(events), "06:35 2E:43+S 2D:78");
}

TEST(KeyDecoder, SplitSequencesWaitAndLoneEscapeIsResolvedByTime) {
  KeyDecoder d;
  // A sequence cut by the link is held for its end, even 30 ms later.
  d.feed("\x1b[1;");
  EXPECT_EQ(d.next(), std::nullopt);
  EXPECT_EQ(d.pendingTimeout(), KeyDecoder::kSequenceWait);
  d.elapse(milliseconds(30));
  EXPECT_EQ(d.next(), std::nullopt);
  d.feed("5C");
  EXPECT_EQ(d.next(), InputEvent(KeyEvent{keys::kCtrlRight, false, true, false}));
  EXPECT_EQ(d.pendingTimeout(), std::nullopt);

  // A lone Escape waits kEscapeWait, then is Escape; nothing is resolved early.
  d.feed("\x1b");
  EXPECT_EQ(d.pendingTimeout(), KeyDecoder::kEscapeWait);
  d.elapse(KeyDecoder::kEscapeWait - milliseconds(1));
  EXPECT_EQ(d.next(), std::nullopt);
  EXPECT_EQ(d.pendingTimeout(), milliseconds(1));
  d.elapse(milliseconds(1));
  EXPECT_EQ(d.next(), InputEvent(KeyEvent{keys::kEscape}));
  EXPECT_EQ(d.pendingTimeout(), std::nullopt);

  // Escape followed in time by a letter is Alt with that letter.
  d.feed("\x1b");
  d.elapse(milliseconds(10));
  d.feed("x");
  EXPECT_EQ(d.next(), InputEvent(KeyEvent{altCharKey('x'), false, false, true}));

  // A cut-off start of a paste, or of a Linux console F key, is resolved as it stands.
  d.feed("\x1b[");
  EXPECT_EQ(d.pendingTimeout(), KeyDecoder::kSequenceWait);
  d.elapse(milliseconds(1000));
  EXPECT_EQ(d.next(), InputEvent(KeyEvent{keyWord(0x1A, 0), false, false, true}));  // Alt+[
  EXPECT_EQ(d.next(), std::nullopt);
}

}  // namespace
}  // namespace torvane::platform
