#pragma once
// What a terminal sends, as headless script steps: the bytes decoded by the terminal back
// end's key decoder, so a test that uses these links torvane_terminal.
#include <chrono>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "torvane/platform/headless/headless.hpp"
#include "torvane/platform/terminal/key_decoder.hpp"
#include "torvane/platform/terminal/terminfo.hpp"

namespace torvane::test_support {

// Every event the bytes decode to, pending sequences resolved as a pause would.
inline std::vector<platform::InputEvent> terminalEvents(
    std::string_view bytes, const std::string& term = "xterm-256color") {
  // The terminfo entry is read once per terminal type.
  static std::map<std::string, platform::KeyStrings> strings;
  auto it = strings.find(term);
  if (it == strings.end()) it = strings.emplace(term, platform::terminfoKeyStrings(term)).first;
  platform::KeyDecoder decoder(it->second);
  decoder.feed(bytes);
  std::vector<platform::InputEvent> events;
  for (int round = 0; round < 2; ++round) {
    while (auto e = decoder.next()) events.push_back(*e);
    decoder.elapse(std::chrono::milliseconds(1000));
  }
  return events;
}

// One step: the bytes as a terminal would send them.
inline platform::Headless& sendBytes(platform::Headless& pc, std::string_view bytes) {
  return pc.events(terminalEvents(bytes));
}

// One step: a bracketed paste of UTF-8 text.
inline platform::Headless& pasteText(platform::Headless& pc, std::string_view utf8) {
  return sendBytes(pc, std::string("\x1b[200~") + std::string(utf8) + "\x1b[201~");
}

}  // namespace torvane::test_support
