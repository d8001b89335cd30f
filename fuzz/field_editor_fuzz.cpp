// Feeds the field editor arbitrary terminal bytes, pastes, key words and clicks. The first
// byte chooses the field's width and type; then each step is a control byte (the low 2
// bits: terminal bytes, a paste, a key word, a click; the rest: how many data bytes
// follow) and its data. Checks: no crash, no hang, and the result fits the field.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.hpp"
#include "tests/support/terminal_input.hpp"
#include "torvane/platform/devices/bios_keys.hpp"
#include "torvane/toolkit/input/field_editor.hpp"

namespace {

using torvane::fuzz::check;
using torvane::platform::Headless;

void script(Headless& pc, std::string_view in) {
  std::size_t i = 1;
  while (i < in.size()) {
    const auto control = static_cast<std::uint8_t>(in[i++]);
    const std::size_t n = std::min<std::size_t>(control >> 2, in.size() - i);
    const std::string_view bytes = in.substr(i, n);
    i += n;
    switch (control & 3) {
      case 0:
        pc.bytes(bytes);
        break;
      case 1:
        torvane::test_support::pasteText(pc, bytes);
        break;
      case 2:
        if (bytes.size() >= 2) {
          pc.key(static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[0]) << 8 |
                                            static_cast<std::uint8_t>(bytes[1])));
        }
        break;
      default:
        if (bytes.size() >= 2) {
          pc.click(1 + static_cast<std::uint8_t>(bytes[0]) % 25,
                   1 + static_cast<std::uint8_t>(bytes[1]) % 80);
        }
        break;
    }
  }
  pc.key(torvane::platform::keys::kEnter);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const char* const kTypes[] = {" ", "N", "HID", "FILE", "A", "B", "L", "Z", "ZEIT", "xy"};
  if (size == 0) return 0;
  const std::string_view in(reinterpret_cast<const char*>(data), size);
  const int width = 1 + data[0] % 70;
  const std::string type = kTypes[(data[0] >> 4) % 10];
  torvane::fuzz::onMachine([&](Headless& pc) { script(pc, in); },
                           [&] {
                             std::string text = "initial";
                             std::int16_t endKey = 0, column = 0, row = 0, buttons = 0;
                             torvane::toolkit::editField(10, 5, static_cast<std::int16_t>(width),
                                                         text, endKey, type, 0, 14, 4, column, row,
                                                         buttons);
                             check(endKey >= 300);
                             check(text.size() <= static_cast<std::size_t>(width));
                             check(buttons >= 0);
                           });
  return 0;
}
