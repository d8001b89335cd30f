/*
 * Queues key words first in, first out, and keeps the shift flags beside them. Pasted keys share
 * that queue, while a side list remembers each paste's text and the running number of its first
 * key. A waiting key's number is taken_ plus its position, so whatever removes keys must advance
 * taken_ too.
 */
#include "torvane/platform/devices/keyboard.hpp"

#include <vector>

#include "torvane/platform/devices/bios_keys.hpp"

namespace torvane::platform {

void Keyboard::push(std::uint16_t word) {
  // Insert toggles its flag even when the full buffer drops the key.
  if (word == keys::kInsert) flags_ ^= kInsert;
  if (buffer_.size() < kCapacity) buffer_.push_back(word);
}

std::optional<std::uint16_t> Keyboard::peek() const {
  if (buffer_.empty()) return std::nullopt;
  return buffer_.front();
}

std::optional<std::uint16_t> Keyboard::pop() {
  if (buffer_.empty()) return std::nullopt;
  const auto w = buffer_.front();
  buffer_.pop_front();
  ++taken_;
  return w;
}

void Keyboard::clear() {
  taken_ += buffer_.size();
  buffer_.clear();
  pastes_.clear();
}

void Keyboard::pushPaste(std::string_view cp437) {
  std::vector<std::uint16_t> words;
  for (char ch : cp437) {
    const auto c = static_cast<std::uint8_t>(ch);
    if (c == '\r' || c == 0) continue;
    words.push_back(c < 0x80 ? charKey(c) : keyWord(0, c));
  }
  if (words.empty() || buffer_.size() + words.size() > kCapacity) return;
  // Must precede the insert: with taken_ at 10 and 3 keys waiting, first is 13, which taken_
  // reaches after three pops.
  pastes_.push_back({taken_ + buffer_.size(), words.size(), std::string(cp437)});
  buffer_.insert(buffer_.end(), words.begin(), words.end());
}

std::optional<std::string> Keyboard::takePaste() {
  while (!pastes_.empty() && pastes_.front().first < taken_) pastes_.pop_front();  // read in part
  if (pastes_.empty() || pastes_.front().first != taken_) return std::nullopt;
  Paste p = std::move(pastes_.front());
  pastes_.pop_front();
  buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(p.keys));
  taken_ += p.keys;
  return std::move(p.text);
}

void Keyboard::setModifiers(bool shift, bool ctrl, bool alt) {
  // Events don't tell the Shift keys apart, so a held one shows as left.
  std::uint8_t f = flags_ & static_cast<std::uint8_t>(~(kLeftShift | kRightShift | kCtrl | kAlt));
  if (shift) f |= kLeftShift;
  if (ctrl) f |= kCtrl;
  if (alt) f |= kAlt;
  flags_ = f;
}

void Keyboard::setLockFlags(std::uint8_t locks) {
  const std::uint8_t mask = kScrollLock | kNumLock | kCapsLock;
  flags_ = static_cast<std::uint8_t>((flags_ & ~mask) | (locks & mask));
}

}  // namespace torvane::platform
