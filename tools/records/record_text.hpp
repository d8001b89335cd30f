#pragma once
// The text description of the toolkit's data files, and its conversion to and from the
// record files: buttons to "einknopf.dat" (22-byte ButtonRecord), form fields to
// "EINFELD.DAT" (36-byte FieldRecord).
//
// A description is UTF-8 text, one record per line, in file order:
//
//   # a comment: a line whose first non-blank character is "#"
//   button row=20 column=5 kind=push label="Starten"
//   field row=5 column=3 length=20 label="Name" type="A" delay=20 fg=15 bg=1 place=left
//
// Each record is a word ("button" or "field") followed by key=value items in any order,
// separated by blanks. Values are decimal integers (-32768..32767), words, or texts in
// double quotes; inside quotes \" is a quote, \\ a backslash and \xHH the byte HH, and
// every other character must have a code page 437 byte. A description holds buttons or
// fields, not both; blank lines and comments are ignored.
//
// button: row (1..24), column (1..63: the 18 cells must fit), kind (push, check, option
// or 1, 2, 3), label (at most 14 bytes, padded with blanks); unused (the record's first
// two bytes, default 0).
// field: row (3..21), column (3..76), length (1 or more, with the input area's column +
// length <= 80, as the field editor needs), label (at most 20 bytes, padded with blanks); type (one
// character, default " " for any character), delay (click delay in hundredths of a second, 0 or
// more, default 20), fg (0..31, default 15), bg (0..15, default 1), place (left or above, default
// left), unused (default 0).
//
// describe* writes every record of a file with all its keys, labels without their
// padding blanks; building that text again gives the same bytes. It accepts any bytes,
// also records the build step would refuse, and notes trailing bytes that make no whole
// record (the toolkit ignores them).
#include <stdexcept>
#include <string>
#include <string_view>

namespace torvane::tools {

enum class RecordKind { Buttons, Fields };

// A description that cannot be built; `line` is 1-based (0: the description as a whole).
class RecordTextError : public std::runtime_error {
 public:
  RecordTextError(int line, const std::string& reason);
  int line() const { return line_; }
  const std::string& reason() const { return reason_; }

 private:
  int line_;
  std::string reason_;
};

struct BuiltRecords {
  RecordKind kind = RecordKind::Buttons;
  std::string bytes;  // the record file's contents
  int records = 0;
};

// Builds the record file that `description` describes. Throws RecordTextError.
BuiltRecords buildRecords(std::string_view description);

// The description of a record file's bytes (UTF-8).
std::string describeRecords(RecordKind kind, std::string_view bytes);

}  // namespace torvane::tools
