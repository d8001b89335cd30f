/*
 * Converts fixed-length byte records to structs and back. Both decoders first bring their input to
 * the exact record size through fitted, so the fixed offsets after it need no bounds checks; both
 * encoders overwrite a NUL-filled string of that size in place. The offsets in each decode and
 * encode pair have to stay matched.
 */
#include "torvane/toolkit/dialogs/records.hpp"

namespace torvane::toolkit {

namespace {

// The record's bytes, padded with NUL bytes to `size` (and cut to it).
std::string fitted(std::string_view bytes, std::size_t size) {
  std::string out(bytes.substr(0, size));
  out.resize(size, '\0');
  return out;
}

// Going through uint8_t keeps a negative char from spreading its sign into the other byte: 34h 12h
// gives 4660, FFh FFh gives -1.
std::int16_t wordAt(const std::string& b, std::size_t offset0) {
  const auto lo = static_cast<std::uint8_t>(b[offset0]);
  const auto hi = static_cast<std::uint8_t>(b[offset0 + 1]);
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | (hi << 8)));
}

void putWord(std::string& b, std::size_t offset0, std::int16_t value) {
  const auto v = static_cast<std::uint16_t>(value);
  b[offset0] = static_cast<char>(v & 0xFF);
  b[offset0 + 1] = static_cast<char>(v >> 8);
}

void putText(std::string& b, std::size_t offset0, std::size_t size, const std::string& text) {
  std::string padded = text.substr(0, size);
  padded.resize(size, ' ');
  b.replace(offset0, size, padded);
}

}  // namespace

ButtonRecord decodeButtonRecord(std::string_view bytes) {
  const std::string b = fitted(bytes, ButtonRecord::kBytes);
  ButtonRecord r;
  r.unused = wordAt(b, 0);
  // The padding stays in the label, so "OK" encoded and decoded again comes back with 12 blanks
  // and compares unequal to the original.
  r.label = b.substr(2, ButtonRecord::kLabelBytes);
  r.row = wordAt(b, 16);
  r.column = wordAt(b, 18);
  r.kind = wordAt(b, 20);
  return r;
}

std::string encodeButtonRecord(const ButtonRecord& r) {
  std::string b(ButtonRecord::kBytes, '\0');
  putWord(b, 0, r.unused);
  putText(b, 2, ButtonRecord::kLabelBytes, r.label);
  putWord(b, 16, r.row);
  putWord(b, 18, r.column);
  putWord(b, 20, r.kind);
  return b;
}

FieldRecord decodeFieldRecord(std::string_view bytes) {
  const std::string b = fitted(bytes, FieldRecord::kBytes);
  FieldRecord r;
  r.unused = wordAt(b, 0);
  r.row = wordAt(b, 2);
  r.column = wordAt(b, 4);
  r.length = wordAt(b, 6);
  r.label = b.substr(8, FieldRecord::kLabelBytes);
  r.type = b[28];
  // An odd offset, since the one-byte type sits at 28; wordAt builds the value bytewise and needs
  // no alignment.
  r.clickDelay = wordAt(b, 29);
  r.foreground = wordAt(b, 31);
  r.background = wordAt(b, 33);
  r.labelPosition = b[35];
  return r;
}

std::string encodeFieldRecord(const FieldRecord& r) {
  std::string b(FieldRecord::kBytes, '\0');
  putWord(b, 0, r.unused);
  putWord(b, 2, r.row);
  putWord(b, 4, r.column);
  putWord(b, 6, r.length);
  putText(b, 8, FieldRecord::kLabelBytes, r.label);
  b[28] = r.type;
  putWord(b, 29, r.clickDelay);
  putWord(b, 31, r.foreground);
  putWord(b, 33, r.background);
  b[35] = r.labelPosition;
  return b;
}

}  // namespace torvane::toolkit
