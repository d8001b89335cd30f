// Feeds arbitrary bytes to the key decoder in arbitrary splits with arbitrary pauses and
// checks what comes out: no crash, no hang, events within their ranges, and nothing left
// pending once enough time has passed.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "torvane/platform/terminal/key_decoder.hpp"

namespace {

using torvane::platform::FocusEvent;
using torvane::platform::KeyDecoder;
using torvane::platform::KeyEvent;
using torvane::platform::MouseEvent;

void check(bool ok) {
  if (!ok) std::abort();
}

void drain(KeyDecoder& d) {
  while (auto e = d.next()) {
    if (const auto* m = std::get_if<MouseEvent>(&*e)) {
      check(m->col0 >= 0 && m->col0 < 80 && m->row0 >= 0);
      check((m->buttons & ~0x07) == 0);
    }
  }
}

}  // namespace

// The first byte chooses the terminal type; then each step is a control byte (the low
// 4 bits: how many data bytes follow, the high bits: milliseconds of silence after them)
// and its data.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const char* const kTerms[] = {"xterm-256color", "tmux-256color", "linux", "vt100"};
  if (size == 0) return 0;
  KeyDecoder d(kTerms[data[0] % 4]);
  std::size_t i = 1;
  while (i < size) {
    const std::uint8_t control = data[i++];
    const std::size_t n = std::min<std::size_t>(control & 0x0F, size - i);
    d.feed(std::string_view(reinterpret_cast<const char*>(data + i), n));
    i += n;
    drain(d);
    d.elapse(std::chrono::milliseconds(control >> 4 << 3));
    drain(d);
  }
  d.elapse(std::chrono::milliseconds(1000));
  drain(d);
  check(!d.pendingTimeout().has_value());
  return 0;
}
