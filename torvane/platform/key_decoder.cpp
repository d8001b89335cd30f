/*
 * Turns each byte fed in into one key event at once and queues it, so that events come out in the
 * order the bytes went in.
 */
#include "torvane/platform/key_decoder.hpp"

#include <deque>

#include "torvane/platform/bios_keys.hpp"

namespace torvane::platform {

// Placeholder until the terminal decoder lands: plain bytes become character keys.
struct KeyDecoder::Impl {
  std::deque<InputEvent> out;
};

KeyDecoder::KeyDecoder(const std::string&) : impl_(std::make_unique<Impl>()) {}
KeyDecoder::~KeyDecoder() = default;
void KeyDecoder::feed(std::string_view bytes) {
  // The cast keeps bytes from 80h up in the range 128 to 255, where a signed char would be
  // negative.
  for (char c : bytes) impl_->out.push_back(KeyEvent{charKey(static_cast<std::uint8_t>(c))});
}
std::optional<InputEvent> KeyDecoder::next() {
  if (impl_->out.empty()) return std::nullopt;
  auto e = impl_->out.front();
  impl_->out.pop_front();
  return e;
}
std::optional<std::chrono::milliseconds> KeyDecoder::pendingTimeout() const { return std::nullopt; }
void KeyDecoder::elapse(std::chrono::milliseconds) {}

}  // namespace torvane::platform
