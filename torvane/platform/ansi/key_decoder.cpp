#include "torvane/platform/ansi/key_decoder.hpp"

#include <algorithm>
#include <array>
#include <bitset>
#include <deque>
#include <map>

#include "torvane/platform/devices/bios_keys.hpp"
#include "torvane/platform/text/cp437.hpp"
#include "torvane/platform/text/utf8.hpp"

namespace torvane::platform {

namespace {

using std::chrono::milliseconds;

constexpr std::string_view kPasteEnd = "\x1b[201~";

// The bytes are first framed into whole characters and sequences; each is then mapped to
// a key on its own. An ESC that prefixes a key (Alt) is taken off; the key after it is
// marked Alt.
enum class Frame {
  Incomplete,  // cut off: wait for more bytes
  Token,       // map rest[from, length), Alt if `alt`
  EscapeKey,   // the ESC alone is the Escape key
  Drop,        // means nothing here: skip `length` bytes
  DropRest,    // too long: skip `length` bytes and the rest of the sequence as it arrives
  PasteStart,  // ESC [ 200 ~
  LinuxF,      // ESC [ [ A..E: F1..F5 of the Linux console
};
struct Framing {
  Frame kind = Frame::Drop;
  std::size_t length = 0;
  std::size_t from = 0;
  bool alt = false;
  int fkey = 0;
};

bool isContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
bool isParameter(char c) { return c >= 0x30 && c <= 0x3F; }
bool isIntermediate(char c) { return c >= 0x20 && c <= 0x2F; }
bool isFinal(char c) { return c >= 0x40 && c <= 0x7E; }

// The longest run of digits in `s`.
std::size_t longestNumber(std::string_view s) {
  std::size_t longest = 0, run = 0;
  for (char c : s) {
    run = (c >= '0' && c <= '9') ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  return longest;
}

bool isDigits(std::string_view s) {
  return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

// SGR mouse parameters: < digits ; digits ; digits
bool isSgrMouse(std::string_view params) {
  if (params.empty() || params[0] != '<') return false;
  params.remove_prefix(1);
  for (int field = 0; field < 3; ++field) {
    const std::size_t semi = params.find(';');
    if ((field < 2) != (semi != std::string_view::npos)) return false;
    if (!isDigits(params.substr(0, semi))) return false;
    params.remove_prefix(semi == std::string_view::npos ? params.size() : semi + 1);
  }
  return true;
}

// A sequence introduced by ESC [ or ESC O at the start of `rest`; Drop with length 0
// when `rest` starts with neither.
Framing frameSequence(std::string_view rest) {
  if (rest.size() < 2 || (rest[1] != '[' && rest[1] != 'O')) return {Frame::Drop, 0};
  if (rest.size() < 3) return {Frame::Incomplete};
  if (rest[1] == 'O') {  // SS3 and one final byte; otherwise Alt+O
    if (isFinal(rest[2])) return {Frame::Token, 3};
    return {Frame::Token, 2, 1, true};
  }
  if (rest[2] == '[') {
    if (rest.size() < 4) return {Frame::Incomplete};
    if (rest[3] >= 'A' && rest[3] <= 'E') return {Frame::LinuxF, 4, 0, false, rest[3] - 'A' + 1};
    return {Frame::Drop, 3};
  }
  // ESC [ parameters (30-3F) intermediates (20-2F) final (40-7E)
  std::size_t i = 2;
  while (i < rest.size() && isParameter(rest[i])) ++i;
  const std::size_t paramsEnd = i;
  while (i < rest.size() && isIntermediate(rest[i])) ++i;
  if (i >= KeyDecoder::kLongestSequence) {
    if (i == rest.size()) return {Frame::DropRest, i};
    return {Frame::Drop, isFinal(rest[i]) ? i + 1 : i};
  }
  if (i >= rest.size()) return {Frame::Incomplete};
  if (!isFinal(rest[i])) return {Frame::Drop, i};  // broken off by another byte
  const auto final = rest[i];
  const std::size_t length = i + 1;
  const std::string_view params = rest.substr(2, paramsEnd - 2);
  if (paramsEnd != i) return {Frame::Drop, length};  // intermediate bytes
  if (longestNumber(params) > KeyDecoder::kMaxDigits) return {Frame::Drop, length};
  if (final == 'M' && params.empty()) {  // X10 mouse: three bytes follow
    if (rest.size() < length + 3) return {Frame::Incomplete};
    for (std::size_t k = length; k < length + 3; ++k) {
      if (static_cast<unsigned char>(rest[k]) < 0x20) return {Frame::Drop, length};
    }
    return {Frame::Token, length + 3};
  }
  if (final == '~' && params == "200") return {Frame::PasteStart, length};
  if ((final == 'M' || final == 'm') && isSgrMouse(params)) return {Frame::Token, length};
  if (params.find_first_not_of("0123456789;") != std::string_view::npos) {
    return {Frame::Drop, length};
  }
  return {Frame::Token, length};
}

// What to do with the ESC at the start of `rest`.
Framing frameEscape(std::string_view rest) {
  if (rest.size() < 2) return {Frame::Incomplete};
  if (rest[1] == '\x1b') {
    if (rest.size() < 3) return {Frame::Incomplete};
    // ESC before a sequence is Alt with it (some terminals send Alt+Up so); ESC ESC
    // otherwise is Escape twice: Alt+Escape rarely reaches a program.
    const Framing inner = frameSequence(rest.substr(1));
    if (inner.kind == Frame::Incomplete) return inner;
    if (inner.kind == Frame::Token || inner.kind == Frame::LinuxF) {
      return {inner.kind, inner.length + 1, inner.from + 1, true, inner.fkey};
    }
    if (inner.kind == Frame::DropRest) return {Frame::DropRest, inner.length + 1};
    return {Frame::EscapeKey, 1};
  }
  if (const Framing f = frameSequence(rest); f.kind != Frame::Drop || f.length != 0) return f;
  // ESC and a character (as its form claims; its value is checked when it is mapped):
  // Alt with it.
  const std::size_t n = utf8FormLength(static_cast<unsigned char>(rest[1]));
  if (n == 0) return {Frame::EscapeKey, 1};
  for (std::size_t k = 2; k < std::min(rest.size(), n + 1); ++k) {
    if (!isContinuation(rest[k])) return {Frame::EscapeKey, 1};
  }
  if (rest.size() < n + 1) return {Frame::Incomplete};
  return {Frame::Token, n + 1, 1, true};
}

// The length of the longest tail of `s` that is a proper beginning of `marker`.
std::size_t markerTail(std::string_view s, std::string_view marker) {
  for (std::size_t n = std::min(s.size(), marker.size() - 1); n > 0; --n) {
    if (s.substr(s.size() - n) == marker.substr(0, n)) return n;
  }
  return 0;
}

// How many bytes at the end of `s` are a character cut off.
std::size_t incompleteUtf8(std::string_view s) {
  for (std::size_t back = 1; back <= std::min<std::size_t>(3, s.size()); ++back) {
    if (decodeUtf8(s.substr(s.size() - back)).kind == Utf8Char::Kind::Incomplete) return back;
  }
  return 0;
}

// A key as the terminal named it, before it becomes a BIOS word: a character, a cursor or
// editing key, or a function key, with modifier bits as xterm numbers them.
enum class Sym : std::uint8_t {
  Up, Down, Left, Right, Begin, Home, End, PageUp, PageDown, Insert, Delete,
  Backspace, Tab, Enter, Escape, Other,
};
constexpr unsigned kShift = 1, kAlt = 2, kCtrl = 4;
struct Key {
  enum class Kind : std::uint8_t { Char, Named, Function };
  Kind kind = Kind::Char;
  char32_t ch = 0;
  Sym sym = Sym::Other;
  int fn = 0;
  unsigned mods = 0;
};
Key named(Sym sym, unsigned mods = 0) { return {Key::Kind::Named, 0, sym, 0, mods}; }
Key function(int n, unsigned mods = 0) { return {Key::Kind::Function, 0, Sym::Other, n, mods}; }
Key character(char32_t c, unsigned mods = 0) { return {Key::Kind::Char, c, Sym::Other, 0, mods}; }

// The key a character stands for: control characters are Ctrl with the character 64 above
// (a letter in lower case), except Tab, Enter and Escape; DEL is Backspace, and C1 codes
// are Ctrl+Alt with the character 64 below.
Key codePointKey(char32_t c) {
  if (c == 0) return character(' ', kCtrl);
  if (c == 0x09) return named(Sym::Tab);
  if (c == 0x0D) return named(Sym::Enter);
  if (c == 0x1B) return named(Sym::Escape);
  if (c < 0x20) return character(c + (c >= 1 && c <= 26 ? 0x60 : 0x40), kCtrl);
  if (c == 0x7F) return named(Sym::Backspace);
  if (c >= 0x80 && c < 0xA0) return character(c - 0x40, kCtrl | kAlt);
  return character(c);
}

// The final bytes of CSI and SS3 sequences that name keys.
std::optional<Key> finalKey(char final) {
  switch (final) {
    case 'A': return named(Sym::Up);
    case 'B': return named(Sym::Down);
    case 'C': return named(Sym::Right);
    case 'D': return named(Sym::Left);
    case 'E': return named(Sym::Begin);
    case 'F': return named(Sym::End);
    case 'H': return named(Sym::Home);
    case 'P': return function(1);
    case 'Q': return function(2);
    case 'R': return function(3);
    case 'S': return function(4);
    case 'Z': return named(Sym::Tab, kShift);
    default: return std::nullopt;
  }
}

// CSI n ~: the VT220 editing keys (Find and Select are Home and End) and function keys.
std::optional<Key> tildeKey(long n) {
  static constexpr std::array<std::int8_t, 35> kFunctions = {
      0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 0, 6, 7, 8, 9, 10, 0, 11, 12, 13, 14, 0,
      15, 16, 0, 17, 18, 19, 20};
  switch (n) {
    case 1: case 7: return named(Sym::Home);
    case 2: return named(Sym::Insert);
    case 3: return named(Sym::Delete);
    case 4: case 8: return named(Sym::End);
    case 5: return named(Sym::PageUp);
    case 6: return named(Sym::PageDown);
    default: break;
  }
  if (n < 0 || n >= static_cast<long>(kFunctions.size()) || kFunctions[n] == 0) return std::nullopt;
  return function(kFunctions[n]);
}

// SS3 keypad keys that type a character.
std::optional<char> keypadCharacter(char final) {
  if (final >= 'p' && final <= 'y') return static_cast<char>('0' + (final - 'p'));
  switch (final) {
    case 'X': return '=';
    case 'j': return '*';
    case 'k': return '+';
    case 'l': return ',';
    case 'm': return '-';
    case 'n': return '.';
    case 'o': return '/';
    default: return std::nullopt;
  }
}

Key keyStringKey(const KeyString& k) {
  const unsigned mods = k.shift ? kShift : 0;
  switch (k.key) {
    case KeyString::Key::Up: return named(Sym::Up, mods);
    case KeyString::Key::Down: return named(Sym::Down, mods);
    case KeyString::Key::Left: return named(Sym::Left, mods);
    case KeyString::Key::Right: return named(Sym::Right, mods);
    case KeyString::Key::Begin: return named(Sym::Begin, mods);
    case KeyString::Key::Home: return named(Sym::Home, mods);
    case KeyString::Key::End: return named(Sym::End, mods);
    case KeyString::Key::PageUp: return named(Sym::PageUp, mods);
    case KeyString::Key::PageDown: return named(Sym::PageDown, mods);
    case KeyString::Key::Insert: return named(Sym::Insert, mods);
    case KeyString::Key::Delete: return named(Sym::Delete, mods);
    case KeyString::Key::Backspace: return named(Sym::Backspace, mods);
    case KeyString::Key::Tab: return named(Sym::Tab, mods);
    case KeyString::Key::Enter: return named(Sym::Enter, mods);
    case KeyString::Key::Function: return function(k.function, mods);
    case KeyString::Key::Other: break;
  }
  return named(Sym::Other, mods);
}

// CSI parameters: numbers separated by ';' (-1 where one is left out, a last empty one is
// not counted). The framing lets only digits and ';' through, and no number longer than
// kMaxDigits.
struct Params {
  static constexpr std::size_t kMax = 16;
  std::array<long, kMax> v{};
  std::size_t n = 0;
  // The modifier bits of the second parameter (1 + bits); none when it is left out.
  unsigned mods() const { return n > 1 && v[1] >= 0 ? static_cast<unsigned>(v[1] - 1) & 7u : 0; }
};
std::optional<Params> parseParams(std::string_view s) {
  Params p;
  bool present = false;
  long value = 0;
  for (char c : s) {
    if (c == ';') {
      if (p.n == Params::kMax) return std::nullopt;
      p.v[p.n++] = present ? value : -1;
      present = false;
    } else {
      value = (present ? value * 10 : 0) + (c - '0');
      present = true;
    }
  }
  if (present) {
    if (p.n == Params::kMax) return std::nullopt;
    p.v[p.n++] = value;
  }
  return p;
}

// Ctrl with the keys that give the control characters 28..31 and NUL.
std::uint16_t controlKey(std::uint8_t c) {
  switch (c) {
    case 0x00:
      return keyWord(0x03, 0x00);  // Ctrl+2 (Ctrl+@)
    case 0x1C:
      return keyWord(0x2B, 0x1C);  // Ctrl+Backslash
    case 0x1D:
      return keyWord(0x1B, 0x1D);  // Ctrl+]
    case 0x1E:
      return keyWord(0x07, 0x1E);  // Ctrl+6
    case 0x1F:
      return keyWord(0x0C, 0x1F);  // Ctrl+-
    default:
      return charKey(c);
  }
}

// The BIOS words of a cursor or editing key: plain (also with Shift), with Ctrl, with Alt.
struct GreyKey {
  std::uint8_t plain, ctrl, alt;
};
std::optional<GreyKey> greyKey(Sym sym) {
  switch (sym) {
    case Sym::Up: return GreyKey{0x48, 0x8D, 0x98};
    case Sym::Down: return GreyKey{0x50, 0x91, 0xA0};
    case Sym::Left: return GreyKey{0x4B, 0x73, 0x9B};
    case Sym::Right: return GreyKey{0x4D, 0x74, 0x9D};
    case Sym::Begin: return GreyKey{0x4C, 0x8F, 0x4C};  // keypad 5
    case Sym::Home: return GreyKey{0x47, 0x77, 0x97};
    case Sym::End: return GreyKey{0x4F, 0x75, 0x9F};
    case Sym::PageUp: return GreyKey{0x49, 0x84, 0x99};
    case Sym::PageDown: return GreyKey{0x51, 0x76, 0xA1};
    case Sym::Insert: return GreyKey{0x52, 0x92, 0xA2};
    case Sym::Delete: return GreyKey{0x53, 0x93, 0xA3};
    default: return std::nullopt;
  }
}

}  // namespace

struct KeyDecoder::Impl {
  std::map<std::string, KeyString, std::less<>> strings;
  std::bitset<256> firstBytes;  // the bytes some key string starts with
  std::string held;  // a cut-off sequence or character, waiting for the rest
  bool skipping = false;  // inside a sequence too long to mean anything: drop up to its end
  bool inPaste = false;
  std::string pasteTail;  // paste bytes kept back: part of the end marker or of a character
  std::string pasted;     // the paste's text so far
  bool pasteTooLong = false;
  bool pasteAfterCr = false;
  bool altNext = false;  // the key being mapped came after an ESC
  milliseconds waited{0};
  std::uint8_t mouseHeld = 0;
  std::deque<InputEvent> out;

  explicit Impl(KeyStrings keys) {
    for (auto& k : keys) {
      if (k.bytes.empty()) continue;
      std::string bytes = k.bytes;
      firstBytes.set(static_cast<unsigned char>(bytes[0]));
      strings.emplace(std::move(bytes), std::move(k));  // the first string for some bytes wins
    }
  }

  void reset() {
    held.clear();
    skipping = inPaste = pasteAfterCr = pasteTooLong = altNext = false;
    pasteTail.clear();
    pasted.clear();
    waited = milliseconds{0};
    mouseHeld = 0;
    out.clear();
  }

  bool pending() const { return !held.empty() || inPaste; }

  // Escapes alone may be the Escape key; anything longer is a sequence on its way, and so
  // is a paste whose end has not come.
  milliseconds wait() const {
    if (inPaste) return kSequenceWait;
    return held.find_first_not_of('\x1b') == std::string::npos ? kEscapeWait : kSequenceWait;
  }

  void key(std::uint16_t word, bool shift = false, bool ctrl = false, bool alt = false) {
    out.push_back(KeyEvent{word, shift, ctrl, alt});
  }

  // One character or sequence, with Alt when an ESC came before it.
  void token(std::string_view bytes, bool alt) {
    altNext = alt;
    // A typed character is seldom a key string: the table is searched only when it could be.
    const auto it =
        firstBytes[static_cast<unsigned char>(bytes[0])] ? strings.find(bytes) : strings.end();
    if (it != strings.end()) {
      convert(keyStringKey(it->second));
    } else if (bytes[0] != '\x1b') {
      const Utf8Char c = decodeUtf8(bytes);
      if (c.kind == Utf8Char::Kind::Ok) convert(codePointKey(c.value));
    } else if (bytes[1] == 'O') {
      ss3(bytes[2]);
    } else if (bytes.size() == 6 && bytes[2] == 'M') {
      const auto at = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]) - 0x20; };
      mouse(at(3), at(4), at(5), false);
    } else {
      csi(bytes.substr(2, bytes.size() - 3), bytes.back());
    }
    altNext = false;
  }

  void ss3(char final) {
    if (const auto k = finalKey(final)) return convert(*k);
    if (const auto c = keypadCharacter(final)) return convert(character(*c));
    if (final == 'M') return;  // keypad Enter outside a terminal's own key strings
    convert(character('O', kAlt));
    convert(codePointKey(static_cast<unsigned char>(final)));
  }

  void csi(std::string_view params, char final) {
    const bool sgr = !params.empty() && params[0] == '<';
    const auto p = parseParams(sgr ? params.substr(1) : params);
    if (!p) return;
    if (sgr) return mouse(p->v[0], p->v[1], p->v[2], final == 'm');
    if (auto k = finalKey(final)) {
      k->mods |= p->mods();
      return convert(*k);
    }
    switch (final) {
      case '~': {
        if (p->n == 0) return;
        if (p->v[0] == 27) {  // xterm's other keys: 27 ; modifiers ; character
          if (p->n < 3 || p->v[2] < 0) return;
          Key k = codePointKey(static_cast<char32_t>(p->v[2]));
          k.mods |= p->mods();
          return convert(k);
        }
        if (auto k = tildeKey(p->v[0])) {
          k->mods |= p->mods();
          convert(*k);
        }
        return;
      }
      case 'u': {  // character ; modifiers
        if (p->n == 0 || p->v[0] < 0) return;
        Key k = codePointKey(static_cast<char32_t>(p->v[0]));
        k.mods |= p->mods();
        return convert(k);
      }
      case 'M':
      case 'm':  // rxvt: button ; column ; row
        if (p->n >= 3 && p->v[0] >= 0 && p->v[1] >= 0 && p->v[2] >= 0) {
          mouse(p->v[0], p->v[1], p->v[2], false);
        }
        return;
      case 'I':
        out.push_back(FocusEvent{true});
        return;
      case 'O':
        mouseHeld = 0;  // the release, if any, goes to another window
        out.push_back(FocusEvent{false});
        return;
      default:
        return;  // position and mode reports and the like
    }
  }

  // Text bytes, whole characters only (by their form): stray bytes are dropped. Returns
  // the length of a character cut off at the end when `last` (it waits for more).
  std::size_t plain(std::string_view text, bool last) {
    std::size_t i = 0;
    while (i < text.size()) {
      const std::size_t n = utf8FormLength(static_cast<unsigned char>(text[i]));
      std::size_t k = 1;
      while (k < n && i + k < text.size() && isContinuation(text[i + k])) ++k;
      if (n != 0 && k < n && i + k == text.size() && last) return text.size() - i;
      if (n == 0 || k < n) {  // malformed: drop what was read of it
        i += k;
        continue;
      }
      token(text.substr(i, n), false);
      i += n;
    }
    return 0;
  }

  // Skips the rest of a sequence too long to mean anything; returns the bytes it used.
  std::size_t skip(std::string_view data) {
    std::size_t i = 0;
    while (i < data.size() && (isParameter(data[i]) || isIntermediate(data[i]))) ++i;
    if (i == data.size()) return i;
    skipping = false;
    return isFinal(data[i]) ? i + 1 : i;
  }

  void process(std::string_view data) {
    std::size_t i = 0;
    while (i < data.size()) {
      if (skipping) {
        i += skip(data.substr(i));
        continue;
      }
      if (inPaste) {
        i += pasteBytes(data.substr(i));
        continue;
      }
      // Typed keys come a few bytes at a time: a plain loop, not a call into the C library.
      const auto escAt =
          std::find(data.begin() + static_cast<std::ptrdiff_t>(i), data.end(), '\x1b');
      const std::size_t esc = escAt == data.end() ? std::string_view::npos
                                                  : static_cast<std::size_t>(escAt - data.begin());
      if (esc == std::string_view::npos) {
        const std::size_t cut = plain(data.substr(i), true);
        if (cut != 0) held = std::string(data.substr(data.size() - cut));
        return;
      }
      plain(data.substr(i, esc - i), false);
      const std::string_view rest = data.substr(esc);
      const Framing f = frameEscape(rest);
      i = esc + f.length;
      switch (f.kind) {
        case Frame::Incomplete:
          held = std::string(rest);
          return;
        case Frame::Token:
          token(rest.substr(f.from, f.length - f.from), f.alt);
          break;
        case Frame::EscapeKey:
          key(keys::kEscape);
          break;
        case Frame::Drop:
          break;
        case Frame::DropRest:
          skipping = true;
          break;
        case Frame::PasteStart:
          inPaste = true;
          pasteAfterCr = pasteTooLong = false;
          pasted.clear();
          break;
        case Frame::LinuxF: {
          const char vt220[] = {'\x1b', '[', '1', static_cast<char>('0' + f.fkey), '~'};
          token(std::string_view(vt220, sizeof vt220), f.alt);
          break;
        }
      }
    }
  }

  // The wait is over: what is held counts as it stands. Escapes are Escape keys, ESC [
  // and ESC O are Alt with that character; a longer sequence or a character cut off is
  // dropped. A paste without its end is given up: its text so far is the paste (a cut-off
  // character or start of the end marker dropped), and what comes next is keys again.
  void resolve() {
    if (inPaste) {
      pasteTail.clear();
      endPaste();
      return;
    }
    std::string_view h = held;
    while (!h.empty() && h[0] == '\x1b' && (h.size() == 1 || h[1] == '\x1b')) {
      key(keys::kEscape);
      h.remove_prefix(1);
    }
    if (h.size() == 2 && h[0] == '\x1b' && (h[1] == '[' || h[1] == 'O')) token(h.substr(1), true);
    held.clear();
  }

  // Pasted bytes up to and including the end marker; returns how many of `data` it used.
  std::size_t pasteBytes(std::string_view data) {
    const std::size_t kept = pasteTail.size();
    std::string s = std::move(pasteTail) + std::string(data);
    pasteTail.clear();
    const std::size_t end = s.find(kPasteEnd);
    std::string_view text(s);
    if (end != std::string::npos) {
      text = text.substr(0, end);
    } else {
      std::size_t keep = markerTail(text, kPasteEnd);
      if (keep == 0) keep = incompleteUtf8(text);
      pasteTail = std::string(text.substr(text.size() - keep));
      text.remove_suffix(keep);
    }
    pasteText(text);
    if (end == std::string::npos) return data.size();
    endPaste();
    return end + kPasteEnd.size() - kept;
  }

  void endPaste() {
    inPaste = false;
    if (!pasteTooLong && !pasted.empty()) out.push_back(PasteEvent{std::move(pasted)});
    pasted.clear();
  }

  // Malformed UTF-8 is dropped, as when typed; CR LF, CR and LF are one CR each; other
  // control characters and characters the code page lacks are NUL.
  void pasteText(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
      const Utf8Char d = decodeUtf8(text.substr(i));
      i += std::max<std::size_t>(d.length, 1);
      if (d.kind != Utf8Char::Kind::Ok) continue;
      const char32_t c = d.value;
      const bool cr = c == U'\r';
      if (pasted.size() >= kLongestPaste) {
        pasteTooLong = true;
      } else if (cr || c == U'\n') {
        if (!(c == U'\n' && pasteAfterCr)) pasted.push_back('\r');
      } else {
        const auto b = c >= 0x20 && c != 0x7F ? unicodeToCp437(c) : std::nullopt;
        pasted.push_back(static_cast<char>(b.value_or(0)));
      }
      pasteAfterCr = cr;
    }
  }

  void convert(const Key& k) {
    const bool shift = (k.mods & kShift) != 0;
    const bool ctrl = (k.mods & kCtrl) != 0;
    const bool alt = altNext || (k.mods & kAlt) != 0;
    switch (k.kind) {
      case Key::Kind::Char:
        return characterKey(k.ch, shift, ctrl, alt);
      case Key::Kind::Named:
        return namedKey(k.sym, shift, ctrl, alt);
      case Key::Kind::Function:
        return functionKey(k.fn, shift, ctrl, alt);
    }
  }

  void characterKey(char32_t c, bool shift, bool ctrl, bool alt) {
    if (c > 0x10FFFF) return;
    if (ctrl && !alt && c >= 0x20 && c < 0x80) {
      const auto control = static_cast<std::uint8_t>(c == ' ' ? 0 : c & 0x1F);
      const bool realKey = control == 0x08 || control == 0x09 || control == 0x0D;
      return key(controlKey(control), shift, !realKey, false);
    }
    if (c < 0x80) {
      const auto b = static_cast<std::uint8_t>(c);
      if (alt) {
        if (const auto word = altCharKey(b)) return key(word, shift, ctrl, true);
        // Alt with another key of the main block: its scan code and no character.
        const auto scan = scanOf(charKey(b));
        if (b != ' ' && scan != 0) return key(keyWord(scan, 0), shift, ctrl, true);
        return key(charKey(b), shift, ctrl, true);
      }
      return key(charKey(b), shift || typedWithShift(b), ctrl, false);
    }
    if (const auto b = unicodeToCp437(c)) key(keyWord(0, *b), shift, ctrl, alt);
  }

  void namedKey(Sym sym, bool shift, bool ctrl, bool alt) {
    if (const auto g = greyKey(sym)) {
      const std::uint8_t scan = alt ? g->alt : ctrl ? g->ctrl : g->plain;
      return key(keyWord(scan, 0), shift, ctrl, alt);
    }
    switch (sym) {
      case Sym::Backspace:
        return key(alt    ? keyWord(0x0E, 0)
                   : ctrl ? keyWord(0x0E, 0x7F)
                          : keys::kBackspace,
                   shift, ctrl, alt);
      case Sym::Tab:
        return key(alt     ? keyWord(0xA5, 0)
                   : ctrl  ? keyWord(0x94, 0)
                   : shift ? keys::kShiftTab
                           : keys::kTab,
                   shift, ctrl, alt);
      case Sym::Enter:
        return key(alt    ? keyWord(0x1C, 0)
                   : ctrl ? keyWord(0x1C, 0x0A)
                          : keys::kEnter,
                   shift, ctrl, alt);
      case Sym::Escape:
        return key(keys::kEscape, shift, ctrl, false);
      default:
        return;
    }
  }

  void functionKey(int n, bool shift, bool ctrl, bool alt) {
    if (n >= 13 && n <= 60) {
      // F13..F60 stand for F1..F12 with Shift, Ctrl, Ctrl+Shift and Alt in turn.
      const int group = (n - 13) / 12;
      n = (n - 13) % 12 + 1;
      shift = shift || group == 0 || group == 2;
      ctrl = ctrl || group == 1 || group == 2;
      alt = alt || group == 3;
    }
    if (n < 1 || n > 12) return;
    const std::uint16_t word = alt     ? keys::altFKey(n)
                               : ctrl  ? keys::ctrlFKey(n)
                               : shift ? keys::shiftFKey(n)
                                       : keys::fKey(n);
    key(word, shift, ctrl, alt);
  }

  // A mouse report: the button code with its modifier bits (4 Shift, 8 Alt, 16 Ctrl, 32
  // motion), the 1-based column and row; `release` for SGR's final m.
  void mouse(long code, long col, long row, bool release) {
    const auto bits = static_cast<std::uint8_t>(code & 0xFF);
    const bool shift = (bits & 0x04) != 0, alt = altNext || (bits & 0x08) != 0,
               ctrl = (bits & 0x10) != 0;
    enum class Event { Press, Release, Unknown } event = Event::Unknown;
    int button = 0;  // 1 left, 2 middle, 3 right, 4 and 5 the wheel
    const int base = (bits & 0x80) != 0 ? -1 : bits & ~0x3C;
    if (base >= 0 && base <= 2) {
      event = Event::Press;  // a press, or motion with the button held
      button = base + 1;
    } else if (base == 3) {
      event = Event::Release;  // X10 does not say which button
    } else if (base == 64 || base == 65) {
      event = Event::Press;
      button = base - 60;
    }
    if (release) event = Event::Release;
    // Driver bits: 0 left, 1 right, 2 middle.
    const std::uint8_t bit = button == 1 ? 1 : button == 2 ? 4 : button == 3 ? 2 : 0;
    switch (event) {
      case Event::Press:
        if (bit == 0) return;  // the wheel
        mouseHeld = static_cast<std::uint8_t>(mouseHeld | bit);
        break;
      case Event::Release:
        if (button > 3) return;
        mouseHeld = bit != 0 ? static_cast<std::uint8_t>(mouseHeld & ~bit) : 0;
        break;
      case Event::Unknown:
        return;
    }
    out.push_back(MouseEvent{static_cast<int>(std::clamp<long>(col - 1, 0, 79)),
                             static_cast<int>(std::max<long>(row - 1, 0)), mouseHeld, shift,
                             ctrl, alt});
  }
};

KeyDecoder::KeyDecoder(KeyStrings strings) : impl_(std::make_unique<Impl>(std::move(strings))) {}
KeyDecoder::~KeyDecoder() = default;

void KeyDecoder::feed(std::string_view bytes) {
  if (bytes.empty()) return;
  impl_->waited = milliseconds{0};
  if (impl_->held.empty()) return impl_->process(bytes);
  std::string data = std::move(impl_->held);
  impl_->held.clear();
  data.append(bytes);
  impl_->process(data);
}

std::optional<InputEvent> KeyDecoder::next() {
  if (impl_->out.empty()) return std::nullopt;
  auto e = impl_->out.front();
  impl_->out.pop_front();
  return e;
}

std::optional<std::chrono::milliseconds> KeyDecoder::pendingTimeout() const {
  if (!impl_->pending()) return std::nullopt;
  return std::max(milliseconds{0}, impl_->wait() - impl_->waited);
}

void KeyDecoder::elapse(std::chrono::milliseconds d) {
  if (!impl_->pending() || d.count() <= 0) return;
  impl_->waited += d;
  if (impl_->waited < impl_->wait()) return;
  impl_->waited = milliseconds{0};
  impl_->resolve();
}

void KeyDecoder::reset() { impl_->reset(); }

}  // namespace torvane::platform
