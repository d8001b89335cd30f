#include "torvane/platform/terminal/key_decoder.hpp"

#include <termkey.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <stdexcept>

#include "torvane/platform/bios/bios_keys.hpp"
#include "torvane/platform/text/cp437.hpp"
#include "torvane/platform/text/utf8.hpp"

namespace torvane::platform {

namespace {

using std::chrono::milliseconds;

constexpr std::string_view kPasteEnd = "\x1b[201~";
constexpr std::size_t kTermkeyBuffer = 4096;
constexpr std::size_t kLongestCsi = 32;

// Current terminfo databases give xterm key_mouse = \E[< (the SGR form), which makes the
// library's terminfo driver read SGR mouse reports as X10 ones; without the entry its CSI
// driver reads both forms.
const char* dropKeyMouse(const char* name, const char* value, void*) {
  return std::strcmp(name, "key_mouse") == 0 ? nullptr : value;
}

// The bytes are framed here before the terminal library sees them, and it gets only
// whole characters and sequences of the shapes it decodes safely: it crashes on a CSI
// with intermediate bytes (ESC [ - A), returns garbage for private ones (ESC [ > A) and
// takes stray 8-bit bytes for C1 introducers. An ESC that prefixes a key (Alt) is never
// handed over; the key after it is marked Alt here.
enum class Frame {
  Incomplete,  // cut off: wait for more bytes
  Token,       // hand rest[from, length) over, Alt if `alt`
  EscapeKey,   // the ESC alone is the Escape key
  Drop,        // means nothing here: skip `length` bytes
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

// The length of the UTF-8 character that starts with byte b; 0 for a byte no character
// starts with.
std::size_t utf8Length(unsigned char b) {
  if (b < 0x80) return 1;
  if (b >= 0xC2 && b <= 0xDF) return 2;
  if (b >= 0xE0 && b <= 0xEF) return 3;
  if (b >= 0xF0 && b <= 0xF4) return 4;
  return 0;
}

bool isContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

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
    const std::string_view number = params.substr(0, semi);
    if (!isDigits(number) || number.size() > 5) return false;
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
    const auto f = static_cast<unsigned char>(rest[2]);
    if (f >= 0x40 && f <= 0x7E) return {Frame::Token, 3};
    return {Frame::Token, 2, 1, true};
  }
  if (rest[2] == '[') {
    if (rest.size() < 4) return {Frame::Incomplete};
    if (rest[3] >= 'A' && rest[3] <= 'E') return {Frame::LinuxF, 4, 0, false, rest[3] - 'A' + 1};
    return {Frame::Drop, 3};
  }
  // ESC [ parameters (30-3F) intermediates (20-2F) final (40-7E)
  std::size_t i = 2;
  while (i < rest.size() && rest[i] >= 0x30 && rest[i] <= 0x3F) ++i;
  const std::size_t paramsEnd = i;
  while (i < rest.size() && rest[i] >= 0x20 && rest[i] <= 0x2F) ++i;
  if (i >= kLongestCsi) return {Frame::Drop, i};
  if (i >= rest.size()) return {Frame::Incomplete};
  const auto final = static_cast<unsigned char>(rest[i]);
  if (final < 0x40 || final > 0x7E) return {Frame::Drop, i};  // broken off by another byte
  const std::size_t length = i + 1;
  const std::string_view params = rest.substr(2, paramsEnd - 2);
  if (paramsEnd != i) return {Frame::Drop, length};  // intermediate bytes
  if (final == 'M' && params.empty()) {              // X10 mouse: three bytes follow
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
    return {Frame::EscapeKey, 1};
  }
  if (const Framing f = frameSequence(rest); f.kind != Frame::Drop || f.length != 0) return f;
  // ESC and a character: Alt with it.
  const std::size_t n = utf8Length(static_cast<unsigned char>(rest[1]));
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

// Characters typed with Shift held on a US keyboard.
bool typedWithShift(std::uint8_t c) {
  return (c >= 'A' && c <= 'Z') ||
         std::string_view("!@#$%^&*()_+{}:\"~|<>?").find(static_cast<char>(c)) !=
             std::string_view::npos;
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
std::optional<GreyKey> greyKey(TermKeySym sym) {
  switch (sym) {
    case TERMKEY_SYM_UP:
      return GreyKey{0x48, 0x8D, 0x98};
    case TERMKEY_SYM_DOWN:
      return GreyKey{0x50, 0x91, 0xA0};
    case TERMKEY_SYM_LEFT:
      return GreyKey{0x4B, 0x73, 0x9B};
    case TERMKEY_SYM_RIGHT:
      return GreyKey{0x4D, 0x74, 0x9D};
    case TERMKEY_SYM_BEGIN:
      return GreyKey{0x4C, 0x8F, 0x4C};  // keypad 5
    case TERMKEY_SYM_FIND:               // vt220 Find is Home
    case TERMKEY_SYM_HOME:
      return GreyKey{0x47, 0x77, 0x97};
    case TERMKEY_SYM_SELECT:  // vt220 Select is End
    case TERMKEY_SYM_END:
      return GreyKey{0x4F, 0x75, 0x9F};
    case TERMKEY_SYM_PAGEUP:
      return GreyKey{0x49, 0x84, 0x99};
    case TERMKEY_SYM_PAGEDOWN:
      return GreyKey{0x51, 0x76, 0xA1};
    case TERMKEY_SYM_INSERT:
      return GreyKey{0x52, 0x92, 0xA2};
    case TERMKEY_SYM_DELETE:
      return GreyKey{0x53, 0x93, 0xA3};
    default:
      return std::nullopt;
  }
}

}  // namespace

struct KeyDecoder::Impl {
  TermKey* tk = nullptr;
  std::string held;  // a cut-off sequence or character, waiting for the rest
  bool inPaste = false;
  std::string pasteTail;  // paste bytes kept back: part of the end marker or of a character
  bool pasteAfterCr = false;
  bool altNext = false;  // the key being decoded came after an ESC
  milliseconds waited{0};
  std::uint8_t mouseHeld = 0;
  std::deque<InputEvent> out;

  explicit Impl(const std::string& term) {
    const int flags =
        TERMKEY_FLAG_NOSTART | TERMKEY_FLAG_UTF8 | TERMKEY_FLAG_CONVERTKP | TERMKEY_FLAG_NOTERMIOS;
    tk = termkey_new_abstract(term.c_str(), flags);
    if (tk == nullptr) tk = termkey_new_abstract("vt100", flags);
    if (tk == nullptr) throw std::runtime_error("the terminal key decoder could not start");
    termkey_hook_terminfo_getstr(tk, dropKeyMouse, nullptr);
    termkey_set_buffer_size(tk, kTermkeyBuffer);
    if (!termkey_start(tk)) {
      termkey_destroy(tk);
      throw std::runtime_error("the terminal key decoder could not start");
    }
    termkey_set_canonflags(tk, termkey_get_canonflags(tk) | TERMKEY_CANON_DELBS);
  }
  ~Impl() { termkey_destroy(tk); }
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  bool pending() const { return !held.empty(); }

  // Escapes alone may be the Escape key; anything longer is a sequence on its way.
  milliseconds wait() const {
    return held.find_first_not_of('\x1b') == std::string::npos ? kEscapeWait : kSequenceWait;
  }

  void key(std::uint16_t word, bool shift = false, bool ctrl = false, bool alt = false) {
    out.push_back(KeyEvent{word, shift, ctrl, alt});
  }

  // Hands whole characters and sequences to the library and decodes them at once.
  void push(std::string_view bytes) {
    while (!bytes.empty()) {
      const std::size_t n =
          std::min(termkey_push_bytes(tk, bytes.data(), bytes.size()), bytes.size());
      bytes.remove_prefix(n);
      drain(n == 0);
    }
    drain(false);
  }

  // One character or sequence, with Alt when an ESC came before it.
  void token(std::string_view bytes, bool alt) {
    altNext = alt;
    push(bytes);
    altNext = false;
  }

  // Takes every key out of the library; with `force`, an incomplete one too.
  void drain(bool force) {
    for (;;) {
      TermKeyKey k;
      TermKeyResult r = termkey_getkey(tk, &k);
      if (r == TERMKEY_RES_AGAIN && force) r = termkey_getkey_force(tk, &k);
      if (r != TERMKEY_RES_KEY) return;
      convert(k);
    }
  }

  // Text bytes, whole UTF-8 characters only: stray bytes are dropped. Returns the length
  // of an incomplete character at the end when `last` (it waits for more).
  std::size_t plain(std::string_view text, bool last) {
    std::size_t from = 0, i = 0;
    while (i < text.size()) {
      const std::size_t n = utf8Length(static_cast<unsigned char>(text[i]));
      std::size_t k = 1;
      while (k < n && i + k < text.size() && isContinuation(text[i + k])) ++k;
      if (n != 0 && k < n && i + k == text.size() && last) {
        push(text.substr(from, i - from));
        return text.size() - i;
      }
      if (n == 0 || k < n) {  // malformed: drop what was read of it
        push(text.substr(from, i - from));
        i += k;
        from = i;
        continue;
      }
      i += n;
    }
    push(text.substr(from));
    return 0;
  }

  void process(std::string_view data) {
    std::size_t i = 0;
    while (i < data.size()) {
      if (inPaste) {
        i += pasteBytes(data.substr(i));
        continue;
      }
      const std::size_t esc = data.find('\x1b', i);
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
        case Frame::PasteStart:
          inPaste = true;
          pasteAfterCr = false;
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
  // dropped.
  void resolve() {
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
    inPaste = false;
    return end + kPasteEnd.size() - kept;
  }

  void pasteText(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
      const char32_t c = nextUtf8(text, i);
      const bool cr = c == U'\r';
      if (cr || c == U'\n') {
        if (!(c == U'\n' && pasteAfterCr)) key(keys::kEnter);  // CR LF is one line end
      } else if (c >= 0x20 && c != 0x7F) {
        if (c < 0x80) {
          key(charKey(static_cast<std::uint8_t>(c)));
        } else if (const auto b = unicodeToCp437(c)) {
          key(keyWord(0, *b));
        }
      }
      pasteAfterCr = cr;
    }
  }

  void convert(const TermKeyKey& k) {
    const bool shift = (k.modifiers & TERMKEY_KEYMOD_SHIFT) != 0;
    const bool ctrl = (k.modifiers & TERMKEY_KEYMOD_CTRL) != 0;
    const bool alt = altNext || (k.modifiers & TERMKEY_KEYMOD_ALT) != 0;
    switch (k.type) {
      case TERMKEY_TYPE_UNICODE:
        return character(k.code.codepoint, shift, ctrl, alt);
      case TERMKEY_TYPE_KEYSYM:
        return symbol(k.code.sym, shift, ctrl, alt);
      case TERMKEY_TYPE_FUNCTION:
        return function(k.code.number, shift, ctrl, alt);
      case TERMKEY_TYPE_MOUSE:
        return mouse(k, shift, ctrl, alt);
      case TERMKEY_TYPE_UNKNOWN_CSI:
        return csi(k);
      default:
        return;  // position and mode reports, DCS and OSC strings
    }
  }

  void character(long codepoint, bool shift, bool ctrl, bool alt) {
    if (codepoint < 0 || codepoint > 0x10FFFF) return;
    if (ctrl && !alt && codepoint >= 0x20 && codepoint < 0x80) {
      // The library reports control characters as Ctrl with the character 64 above.
      const auto control = static_cast<std::uint8_t>(codepoint == ' ' ? 0 : codepoint & 0x1F);
      const bool realKey = control == 0x08 || control == 0x09 || control == 0x0D;
      return key(controlKey(control), shift, !realKey, false);
    }
    if (codepoint < 0x80) {
      const auto c = static_cast<std::uint8_t>(codepoint);
      if (alt) {
        if (const auto word = altCharKey(c)) return key(word, shift, ctrl, true);
        // Alt with another key of the main block: its scan code and no character.
        const auto scan = scanOf(charKey(c));
        if (c != ' ' && scan != 0) return key(keyWord(scan, 0), shift, ctrl, true);
        return key(charKey(c), shift, ctrl, true);
      }
      return key(charKey(c), shift || typedWithShift(c), ctrl, false);
    }
    if (const auto b = unicodeToCp437(static_cast<char32_t>(codepoint))) {
      key(keyWord(0, *b), shift, ctrl, alt);
    }
  }

  void symbol(TermKeySym sym, bool shift, bool ctrl, bool alt) {
    if (const auto g = greyKey(sym)) {
      const std::uint8_t scan = alt ? g->alt : ctrl ? g->ctrl : g->plain;
      return key(keyWord(scan, 0), shift, ctrl, alt);
    }
    switch (sym) {
      case TERMKEY_SYM_BACKSPACE:
      case TERMKEY_SYM_DEL:
        return key(alt    ? keyWord(0x0E, 0)
                   : ctrl ? keyWord(0x0E, 0x7F)
                          : keys::kBackspace,
                   shift, ctrl, alt);
      case TERMKEY_SYM_TAB:
        return key(alt     ? keyWord(0xA5, 0)
                   : ctrl  ? keyWord(0x94, 0)
                   : shift ? keys::kShiftTab
                           : keys::kTab,
                   shift, ctrl, alt);
      case TERMKEY_SYM_ENTER:
        return key(alt    ? keyWord(0x1C, 0)
                   : ctrl ? keyWord(0x1C, 0x0A)
                          : keys::kEnter,
                   shift, ctrl, alt);
      case TERMKEY_SYM_ESCAPE:
        return key(keys::kEscape, shift, ctrl, false);
      case TERMKEY_SYM_SPACE:
        return character(' ', shift, ctrl, alt);
      default:
        return;
    }
  }

  void function(int n, bool shift, bool ctrl, bool alt) {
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

  void mouse(const TermKeyKey& k, bool shift, bool ctrl, bool alt) {
    TermKeyMouseEvent event = TERMKEY_MOUSE_UNKNOWN;
    int button = 0, line = 0, col = 0;
    if (termkey_interpret_mouse(tk, &k, &event, &button, &line, &col) != TERMKEY_RES_KEY) return;
    // Driver bits: 0 left, 1 right, 2 middle; the terminal numbers left, middle, right.
    std::uint8_t bit = 0;
    if (button == 1) bit = 1;
    if (button == 2) bit = 4;
    if (button == 3) bit = 2;
    switch (event) {
      case TERMKEY_MOUSE_PRESS:
      case TERMKEY_MOUSE_DRAG:
        if (bit == 0) return;  // the wheel
        mouseHeld = static_cast<std::uint8_t>(mouseHeld | bit);
        break;
      case TERMKEY_MOUSE_RELEASE:
        if (button > 3) return;
        // X10 and plain motion do not say which button: nothing is held afterwards.
        mouseHeld = bit != 0 ? static_cast<std::uint8_t>(mouseHeld & ~bit) : 0;
        break;
      default:
        return;
    }
    out.push_back(
        MouseEvent{std::clamp(col - 1, 0, 79), std::max(line - 1, 0), mouseHeld, shift, ctrl, alt});
  }

  void csi(const TermKeyKey& k) {
    long args[16];
    std::size_t nargs = 16;
    unsigned long command = 0;
    if (termkey_interpret_csi(tk, &k, args, &nargs, &command) != TERMKEY_RES_KEY) return;
    if (command == 'I') out.push_back(FocusEvent{true});
    if (command == 'O') {
      mouseHeld = 0;  // the release, if any, goes to another window
      out.push_back(FocusEvent{false});
    }
  }
};

KeyDecoder::KeyDecoder(const std::string& term) : impl_(std::make_unique<Impl>(term)) {}
KeyDecoder::~KeyDecoder() = default;

void KeyDecoder::feed(std::string_view bytes) {
  if (bytes.empty()) return;
  impl_->waited = milliseconds{0};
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

}  // namespace torvane::platform
