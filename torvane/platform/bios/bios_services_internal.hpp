#pragma once
// The BIOS's services, one file each, as the vector table's entries run them.
#include "torvane/platform/devices/machine.hpp"

namespace torvane::platform {

void videoService(Machine& m, Registers& r);     // interrupt 10h
void diskService(Machine& m, Registers& r);      // interrupt 13h
void keyboardService(Machine& m, Registers& r);  // interrupt 16h
void idleService(Machine& m, Registers& r);      // interrupt 28h
void mouseService(Machine& m, Registers& r);     // interrupt 33h, the mouse driver

}  // namespace torvane::platform
