/*
 * Converts between a text description of buttons or form fields and the bytes of the toolkit's
 * record files. To build, LineParser splits each line into a word and key=value items, buttonFrom
 * or fieldFrom draws those items through Items, which checks them, and the toolkit encodes the
 * result. An error on the way throws RecordTextError, so a caller gets either the whole file's
 * bytes or none. describeRecords goes the other way, writing the same syntax from decoded records.
 * Texts are UTF-8 in the description and code page 437 in the records.
 */
#include "tools/records/record_text.hpp"

#include <charconv>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "torvane/platform/text/cp437.hpp"
#include "torvane/platform/text/utf8.hpp"
#include "torvane/toolkit/dialogs/records.hpp"

namespace torvane::tools {

namespace {

using toolkit::ButtonRecord;
using toolkit::FieldRecord;

struct Value {
  std::string text;  // code page 437 for quoted values, the word itself otherwise
  // Kept because the quotes decide the type: Items::text insists on them, while number and choice
  // refuse them, so row="5" is an error.
  bool quoted = false;
};

// Decodes one UTF-8 character at s[i] and advances i; nullopt for a malformed one.
std::optional<char32_t> nextCodePoint(std::string_view s, std::size_t& i) {
  const auto d = platform::decodeUtf8(s.substr(i));
  if (d.kind != platform::Utf8Char::Kind::Ok) return std::nullopt;
  // Moves on only after a good character; a malformed one leaves i where it was.
  i += d.length;
  return d.value;
}

// Gives -1 for a character that is no hex digit; quoted() tests for that before it combines two
// digits.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// One record line: its word and its key=value items.
struct Line {
  std::string word;
  std::map<std::string, Value> items;
};

// Splits one line, without knowing which keys a record has or what their values may be. It keeps
// only a view of the text, so the text must outlive the parser.
class LineParser {
 public:
  LineParser(std::string_view text, int number) : s_(text), number_(number) {}

  Line parse() {
    Line line;
    skipBlanks();
    line.word = bareWord();
    for (;;) {
      skipBlanks();
      if (at_ >= s_.size()) break;
      const std::string key = bareWord('=');
      // Catches a missing key, a word that ends the line and a blank before the equals sign: "row
      // =5" stops at the blank and is refused. The message quotes the rest of the line from
      // keyStart_, where bareWord began.
      if (key.empty() || at_ >= s_.size() || s_[at_] != '=') {
        fail("expected key=value, found \"" + std::string(s_.substr(keyStart_)) + "\"");
      }
      ++at_;
      Value v;
      if (at_ < s_.size() && s_[at_] == '"') {
        v.text = quoted();
        v.quoted = true;
      } else {
        // With the default stop an equals sign is part of the value, so a=b=c gives key a the
        // value b=c. A double quote still ends the word, and the next round then refuses it as a
        // missing key.
        v.text = bareWord();
        if (v.text.empty()) fail("no value for " + key);
      }
      // emplace keeps the first value and reports false for a repeated key, which makes a
      // duplicate an error instead of a silent choice.
      if (!line.items.emplace(key, v).second) fail(key + " given twice");
    }
    return line;
  }

 private:
  [[noreturn]] void fail(const std::string& message) const {
    throw RecordTextError(number_, message);
  }

  void skipBlanks() {
    while (at_ < s_.size() && (s_[at_] == ' ' || s_[at_] == '\t')) ++at_;
  }

  // Reads up to a blank, a double quote or `stop`, and may return an empty word; the callers
  // decide whether that is an error.
  std::string bareWord(char stop = ' ') {
    keyStart_ = at_;
    const std::size_t start = at_;
    while (at_ < s_.size() && s_[at_] != ' ' && s_[at_] != '\t' && s_[at_] != stop &&
           s_[at_] != '"') {
      ++at_;
    }
    return std::string(s_.substr(start, at_ - start));
  }

  // Turns the text between the quotes into code page 437 bytes, starting at the opening quote and
  // ending just behind the closing one.
  std::string quoted() {
    ++at_;  // the opening quote
    std::string out;
    for (;;) {
      if (at_ >= s_.size()) fail("a text without its closing quote");
      const char c = s_[at_];
      if (c == '"') {
        ++at_;
        break;
      }
      if (c == '\\') {
        if (at_ + 1 >= s_.size()) fail("a backslash at the end of the line");
        const char e = s_[at_ + 1];
        if (e == '"' || e == '\\') {
          out.push_back(e);
          at_ += 2;
          continue;
        }
        // Both digits must lie within the line. The byte is taken as it stands, without
        // conversion, so \x9F gives 9 * 16 + 15 = 159; this is also the way to write control
        // characters, which are refused below when they appear raw.
        if (e == 'x' && at_ + 3 < s_.size() && hexDigit(s_[at_ + 2]) >= 0 &&
            hexDigit(s_[at_ + 3]) >= 0) {
          out.push_back(static_cast<char>(hexDigit(s_[at_ + 2]) * 16 + hexDigit(s_[at_ + 3])));
          at_ += 4;
          continue;
        }
        fail("unknown escape in a text (use \\\", \\\\ or \\xHH)");
      }
      const auto cp = nextCodePoint(s_, at_);
      if (!cp) fail("a text that is not UTF-8");
      if (*cp < 0x20 || *cp == 0x7F) fail("a control character in a text (write it as \\xHH)");
      const auto b = platform::unicodeToCp437(*cp);
      if (!b) fail("a character without a code page 437 byte in a text");
      out.push_back(static_cast<char>(*b));
    }
    // Without this check, label="A"row=5 would be read as two items.
    if (at_ < s_.size() && s_[at_] != ' ' && s_[at_] != '\t') fail("a blank must follow a text");
    return out;
  }

  std::string_view s_;
  int number_;
  std::size_t at_ = 0;
  std::size_t keyStart_ = 0;
};

// Takes the items of one record line, checking each against its range.
class Items {
 public:
  Items(Line line, int number) : line_(std::move(line)), number_(number) {}

  // An item without a fallback is required. The range is checked on the int, before the narrowing
  // cast, so lo and hi must themselves fit in 16 bits.
  std::int16_t number(const std::string& key, int lo, int hi, std::optional<int> fallback = {}) {
    const Value* v = take(key, fallback.has_value());
    // take returns null only when a fallback exists, so the dereference holds; text and choice
    // rely on the same rule.
    if (!v) return static_cast<std::int16_t>(*fallback);
    int n = 0;
    const char* first = v->text.data();
    const char* last = first + v->text.size();
    const auto [end, ec] = std::from_chars(first, last, n);
    // from_chars stops at the first character it cannot use, so 12a is caught by end != last, and
    // a number too large for an int by ec.
    if (v->quoted || ec != std::errc() || end != last) fail(key + " must be a whole number");
    if (n < lo || n > hi) {
      fail(key + " " + v->text + " is outside " + std::to_string(lo) + ".." + std::to_string(hi));
    }
    return static_cast<std::int16_t>(n);
  }

  std::string text(const std::string& key, std::size_t maxBytes,
                   std::optional<std::string> fallback = {}) {
    const Value* v = take(key, fallback.has_value());
    if (!v) return *fallback;
    if (!v->quoted) fail(key + " must be a text in double quotes");
    // Counts code page 437 bytes, one per character, not the UTF-8 bytes of the description.
    if (v->text.size() > maxBytes) {
      fail(key + " is longer than " + std::to_string(maxBytes) + " characters");
    }
    return v->text;
  }

  // The index of the value among `words`.
  int choice(const std::string& key, const std::vector<std::string>& words,
             std::optional<int> fallback = {}) {
    const Value* v = take(key, fallback.has_value());
    if (!v) return *fallback;
    for (std::size_t i = 0; i < words.size(); ++i) {
      if (!v->quoted && v->text == words[i]) return static_cast<int>(i);
    }
    std::string list;
    for (const auto& w : words) list += (list.empty() ? "" : ", ") + w;
    fail(key + " must be one of " + list);
  }

  // Every item must have been taken.
  void finish() const {
    // Call this after the last item has been asked for: a key nobody took is a misspelt one or
    // belongs to the other kind of record.
    for (const auto& [key, value] : line_.items) {
      if (!taken_.count(key)) fail("unknown key " + key + " for a " + line_.word);
    }
  }

  [[noreturn]] void fail(const std::string& message) const {
    throw RecordTextError(number_, message);
  }

 private:
  // Marks the key as taken for finish(). The pointer refers into line_.items, which is not changed
  // after construction, so it stays valid as long as this object.
  const Value* take(const std::string& key, bool optional) {
    const auto it = line_.items.find(key);
    if (it == line_.items.end()) {
      if (!optional) fail("a " + line_.word + " needs " + key + "=");
      return nullptr;
    }
    taken_.insert(key);
    return &it->second;
  }

  Line line_;
  int number_;
  std::set<std::string> taken_;
};

ButtonRecord buttonFrom(Items& items) {
  ButtonRecord b;
  b.row = items.number("row", 1, 24);
  b.column = items.number("column", 1, 80 - 17);
  const int kind = items.choice("kind", {"push", "check", "option", "1", "2", "3"});
  // The words and the digits name the same kinds three places apart: "check" is index 1 and "2" is
  // index 4, and both give 1 % 3 + 1 = 4 % 3 + 1 = 2.
  b.kind = static_cast<std::int16_t>(kind % 3 + 1);
  b.label = items.text("label", ButtonRecord::kLabelBytes);
  b.unused = items.number("unused", -32768, 32767, 0);
  items.finish();
  return b;
}

FieldRecord fieldFrom(Items& items) {
  FieldRecord f;
  f.row = items.number("row", 3, 21);
  f.column = items.number("column", 3, 76);
  f.label = items.text("label", FieldRecord::kLabelBytes);
  const int place = items.choice("place", {"left", "above"}, 0);
  f.labelPosition = place == 0 ? 'l' : 'o';
  // The field editor needs input column + length <= 80.
  const auto first = f.label.find_first_not_of(' ');
  // Width of the label without the blanks at either end; a blank or empty label counts as 0.
  const int shown =
      first == std::string::npos ? 0 : static_cast<int>(f.label.find_last_not_of(' ') - first + 1);
  // A label on the left pushes the input to the right: "Name:" at column 10 gives 10 + 5 + 2 = 17
  // and a length of at most 63. With the label above, the input starts at column 10 and may be 70
  // long. Place and label must therefore be read before length.
  const int inputColumn = place == 0 ? f.column + shown + 2 : f.column;
  f.length = items.number("length", 1, 80 - inputColumn);
  const std::string type = items.text("type", 1, std::string(" "));
  // text() has already refused anything longer, so this catches the empty text "".
  if (type.size() != 1) items.fail("type must be one character");
  f.type = type[0];
  f.clickDelay = items.number("delay", 0, 32767, 20);
  f.foreground = items.number("fg", 0, 31, 15);
  f.background = items.number("bg", 0, 15, 1);
  f.unused = items.number("unused", -32768, 32767, 0);
  items.finish();
  return f;
}

// A code page 437 text as the inside of a quoted value.
std::string quote(std::string_view cp437) {
  std::string out = "\"";
  for (char ch : cp437) {
    const auto b = static_cast<std::uint8_t>(ch);
    if (b == '"' || b == '\\') {
      out += '\\';
      out += ch;
    } else if (b < 0x20 || b == 0x7F) {
      // Written as \xHH because quoted() refuses raw control characters; Escape becomes \x1B.
      static const char* kHex = "0123456789ABCDEF";
      out += "\\x";
      out += kHex[b >> 4];
      out += kHex[b & 15];
    } else {
      platform::appendUtf8(out, platform::cp437ToUnicode(b));
    }
  }
  return out + "\"";
}

// Blanks at the end of a label do not reach the description, and a label of blanks alone comes out
// as "".
std::string withoutPadding(std::string label) {
  while (!label.empty() && label.back() == ' ') label.pop_back();
  return label;
}

std::string kindName(std::int16_t kind) {
  switch (kind) {
    case 1:
      return "push";
    case 2:
      return "check";
    case 3:
      return "option";
    default:
      // A kind without a word is shown as its number, so a dump still displays what the file
      // holds.
      return std::to_string(kind);
  }
}

std::string placeName(char place) {
  if (place == 'l') return "left";
  if (place == 'o') return "above";
  return quote(std::string(1, place));
}

}  // namespace

RecordTextError::RecordTextError(int line, const std::string& reason)
    : std::runtime_error(line > 0 ? "line " + std::to_string(line) + ": " + reason : reason),
      line_(line),
      reason_(reason) {}

BuiltRecords buildRecords(std::string_view description) {
  BuiltRecords out;
  std::optional<RecordKind> kind;
  int number = 0;
  std::size_t start = 0;
  while (start < description.size()) {
    std::size_t end = description.find('\n', start);
    if (end == std::string_view::npos) end = description.size();
    std::string_view text = description.substr(start, end - start);
    // For a last line without a newline this lands one past the end, which also finishes the loop.
    start = end + 1;
    // Counted before blank and comment lines are skipped, so that errors give the line number an
    // editor shows.
    ++number;
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    const auto first = text.find_first_not_of(" \t");
    // A # opens a comment only as the first character after the blanks; behind an item it is
    // parsed as a key and refused.
    if (first == std::string_view::npos || text[first] == '#') continue;

    Line line = LineParser(text, number).parse();
    RecordKind lineKind;
    if (line.word == "button") {
      lineKind = RecordKind::Buttons;
    } else if (line.word == "field") {
      lineKind = RecordKind::Fields;
    } else {
      throw RecordTextError(
          number, "a record starts with \"button\" or \"field\", not \"" + line.word + "\"");
    }
    // The first record settles the kind of the whole file, since the output has nothing that tells
    // the two kinds apart for describeRecords.
    if (kind && *kind != lineKind) {
      throw RecordTextError(number, "buttons and fields go into different files");
    }
    kind = lineKind;
    Items items(std::move(line), number);
    out.bytes += lineKind == RecordKind::Buttons ? toolkit::encodeButtonRecord(buttonFrom(items))
                                                 : toolkit::encodeFieldRecord(fieldFrom(items));
    ++out.records;
  }
  if (!kind) throw RecordTextError(0, "the description holds no record");
  out.kind = *kind;
  return out;
}

std::string describeRecords(RecordKind kind, std::string_view bytes) {
  const bool buttons = kind == RecordKind::Buttons;
  const std::size_t size = buttons ? ButtonRecord::kBytes : FieldRecord::kBytes;
  std::string out = buttons
                        ? "# Buttons (einknopf.dat), one per line; made with torvane-records.\n"
                        : "# Form fields (EINFELD.DAT), one per line; made with torvane-records.\n";
  std::size_t at = 0;
  // Takes whole records only. Empty input gives just the heading, and a rest shorter than one
  // record leaves `at` at its start for the note below.
  for (; at + size <= bytes.size(); at += size) {
    const std::string_view record = bytes.substr(at, size);
    if (buttons) {
      const ButtonRecord b = toolkit::decodeButtonRecord(record);
      out += "button row=" + std::to_string(b.row) + " column=" + std::to_string(b.column) +
             " kind=" + kindName(b.kind) + " label=" + quote(withoutPadding(b.label));
      // Left out when 0, the value buildRecords assumes for a missing item.
      if (b.unused != 0) out += " unused=" + std::to_string(b.unused);
    } else {
      const FieldRecord f = toolkit::decodeFieldRecord(record);
      out += "field row=" + std::to_string(f.row) + " column=" + std::to_string(f.column) +
             " length=" + std::to_string(f.length) + " label=" + quote(withoutPadding(f.label)) +
             " type=" + quote(std::string(1, f.type)) + " delay=" + std::to_string(f.clickDelay) +
             " fg=" + std::to_string(f.foreground) + " bg=" + std::to_string(f.background) +
             " place=" + placeName(f.labelPosition);
      if (f.unused != 0) out += " unused=" + std::to_string(f.unused);
    }
    out += '\n';
  }
  if (at < bytes.size()) {
    // The note starts with #, so buildRecords skips it when the dump is built again.
    out += "# " + std::to_string(bytes.size() - at) +
           " trailing bytes make no whole record; the toolkit ignores them.\n";
  }
  return out;
}

}  // namespace torvane::tools
