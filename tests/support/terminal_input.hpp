#pragma once
// What a terminal sends, as headless script steps.
#include <string>
#include <string_view>

#include "torvane/platform/headless/headless.hpp"

namespace torvane::test_support {

// One step: a bracketed paste of UTF-8 text, as the machine's terminal type sends it.
inline platform::Headless& pasteText(platform::Headless& pc, std::string_view utf8) {
  return pc.bytes(std::string("\x1b[200~") + std::string(utf8) + "\x1b[201~");
}

}  // namespace torvane::test_support
