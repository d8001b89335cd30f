// A program's own test as a project outside Torvane writes it: toolkit operations run on
// the headless back end. Exit status 0 when they did what they should.
#include <cstdint>
#include <cstdio>
#include <string>

#include "torvane/platform/devices/bios_keys.hpp"
#include "torvane/platform/headless/headless.hpp"
#include "torvane/toolkit/dialogs/message_box.hpp"
#include "torvane/toolkit/screen/frames.hpp"

int main() {
  using namespace torvane;
  platform::Headless pc({.machine = {.screenRows = 43}});
  toolkit::printCentered(43, "unten");
  pc.type("n");
  std::int16_t choice = 0;
  toolkit::messageBox(5, 10, "Weiter?", "Ja", "Nein", "", choice);
  const std::string bottom = pc.row(43);
  if (choice != 2 || bottom.find("unten") != 36 || !pc.scriptDone()) {
    std::fprintf(stderr, "headless_consumer: choice %d, row 43 \"%s\"\n", choice, bottom.c_str());
    return 1;
  }
  std::puts("headless_consumer: ok");
  return 0;
}
