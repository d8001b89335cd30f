#include "torvane/toolkit/screen/keyboard_routines.hpp"

#include "torvane/platform/devices/machine.hpp"

namespace torvane::toolkit {

namespace {
// The scan codes of Alt+1 .. Alt+0, Alt+Q .. Alt+P, Alt+A .. Alt+L, Alt+Z .. Alt+M, Alt+-
// and Alt+=, and position by position the characters on those keys.
constexpr char kAltScanCodes[] =
    "\x78\x79\x7A\x7B\x7C\x7D\x7E\x7F\x80\x81"
    "\x10\x11\x12\x13\x14\x15\x16\x17\x18\x19"
    "\x1E\x1F\x20\x21\x22\x23\x24\x25\x26"
    "\x2C\x2D\x2E\x2F\x30\x31\x32"
    "\x82\x83";
constexpr char kAltKeyChars[] = "1234567890QWERTYUIOPASDFGHJKLZXCVBNM-=";
static_assert(sizeof kAltScanCodes == 39 && sizeof kAltKeyChars == 39);
}  // namespace

Flag shiftStateBit(std::int16_t bit) {
  if (bit < 0 || bit > 7) return 0;
  platform::Registers r;
  r.setAh(0x02);
  platform::pc().interrupt(0x16, r);
  return (r.al() & (1 << bit)) != 0 ? console::kTrue : console::kFalse;
}

std::string altKeyChar(const std::string& key) {
  // An empty key has no last character and counts as found at the first position.
  if (key.empty()) return std::string(1, kAltKeyChars[0]);
  const std::string_view codes(kAltScanCodes, sizeof kAltScanCodes - 1);
  const auto p = codes.find(key.back());
  if (p == std::string_view::npos) return {};
  return std::string(1, kAltKeyChars[p]);
}

}  // namespace torvane::toolkit
