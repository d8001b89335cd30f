// One operation of every layer, as a program outside Torvane calls them when it links the
// installed package alone (the pkg-config file, torvane::toolkit): headless, console,
// screen, input, dialogs, files, platform and the test kit on the headless back end, then
// runProgram
// (the program layer and the terminal back end). It writes "all_layers_consumer: headless
// ok" when the headless part did what it should; without a terminal runProgram then ends
// it with status 1 and a message under its own name.
#include <cstdint>
#include <cstdio>
#include <string>

#include "torvane/console/console.hpp"
#include "torvane/program/program.hpp"
#include "torvane/platform/headless/headless.hpp"
#include "torvane/platform/text/cp437.hpp"
#include "torvane/testkit/golden_screen.hpp"
#include "torvane/toolkit/dialogs/message_box.hpp"
#include "torvane/toolkit/files/number_conversion.hpp"
#include "torvane/toolkit/input/event_reader.hpp"
#include "torvane/toolkit/screen/frames.hpp"

int main() {
  using namespace torvane;
  bool ok = true;
  const auto expect = [&ok](bool passed, const char* operation) {
    if (!passed) std::fprintf(stderr, "all_layers_consumer: %s went wrong\n", operation);
    ok = ok && passed;
  };
  {
    platform::Headless pc;  // headless
    console::locate(2, 1);
    console::printText("Zeile");         // console
    toolkit::printCentered(3, "Mitte");  // screen
    pc.type("x");
    std::int16_t key = 0, column = 0, row = 0, buttons = 0;
    toolkit::readEvent(key, column, row, buttons, 20);  // input
    pc.type("n");
    std::int16_t choice = 0;
    toolkit::messageBox(5, 10, "Weiter?", "Ja", "Nein", "", choice);  // dialogs
    std::string hex, oct, bin;
    toolkit::convertNumber(171, hex, oct, bin);  // files
    expect(pc.row(2).starts_with("Zeile"), "console::printText");
    expect(pc.row(3).find("Mitte") == 36, "toolkit::printCentered");
    expect(key == 'x', "toolkit::readEvent");
    expect(choice == 2, "toolkit::messageBox");
    expect(hex == "0000-00AB" && oct == "253" && bin == "10101011   ", "toolkit::convertNumber");
    expect(platform::cp437ToUtf8("\x81") == "\xc3\xbc", "platform::cp437ToUtf8");  // ü
    expect(pc.scriptDone(), "the script");
    expect(testkit::goldenForm(pc).starts_with("text\n|"), "testkit::goldenForm");  // testkit
  }
  if (!ok) return 2;
  std::puts("all_layers_consumer: headless ok");
  std::fflush(stdout);
  return program::runProgram([] { console::printText("Hallo"); });  // program
}
