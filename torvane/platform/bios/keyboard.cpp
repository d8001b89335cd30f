/*
 * Keeps typed keys as words in a bounded first-in, first-out queue, beside a byte of flags in
 * which modifier and lock updates each replace their own bits and keep the rest.
 */
#include "torvane/platform/bios/keyboard.hpp"

#include "torvane/platform/bios/bios_keys.hpp"

namespace torvane::platform {

void Keyboard::push(std::uint16_t word) {
  // Insert toggles its flag even when the queue is full and the word itself is dropped.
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
  return w;
}

void Keyboard::setModifiers(bool shift, bool ctrl, bool alt) {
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
