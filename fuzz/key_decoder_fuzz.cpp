// Feeds arbitrary bytes to the key decoder in arbitrary splits with arbitrary pauses and
// checks what comes out: no crash, no hang, events within their ranges, and nothing left
// pending once enough time has passed. One decoder per terminal type serves every input,
// reset in between, as a terminal host keeps its decoder.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_support.hpp"
#include "torvane/platform/ansi/key_decoder.hpp"
#include "torvane/platform/ansi/terminal_types.hpp"

namespace {

using torvane::fuzz::check;
using torvane::platform::KeyDecoder;
using torvane::platform::MouseEvent;
using torvane::platform::PasteEvent;
using torvane::platform::knownTerminalType;

void drain(KeyDecoder& d) {
  while (auto e = d.next()) {
    if (const auto* m = std::get_if<MouseEvent>(&*e)) {
      check(m->col0 >= 0 && m->col0 < 80 && m->row0 >= 0);
      check((m->buttons & ~0x07) == 0);
    } else if (const auto* p = std::get_if<PasteEvent>(&*e)) {
      check(!p->text.empty() && p->text.size() <= KeyDecoder::kLongestPaste);
    }
  }
}

}  // namespace

// The first byte chooses the terminal type; then each step is a control byte (the low
// 4 bits: how many data bytes follow, the high bits: milliseconds of silence after them)
// and its data.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static KeyDecoder xterm(knownTerminalType("xterm-256color")->keys);
  static KeyDecoder tmux(knownTerminalType("tmux-256color")->keys);
  static KeyDecoder linuxConsole(knownTerminalType("linux")->keys);
  static KeyDecoder standard;
  static KeyDecoder* const kDecoders[] = {&xterm, &tmux, &linuxConsole, &standard};
  if (size == 0) return 0;
  KeyDecoder& d = *kDecoders[data[0] % 4];
  d.reset();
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
