#pragma once
// The services the machine installs in its interrupt vector table, one file each.
#include "torvane/platform/machine/registers.hpp"

namespace torvane::platform {

class Machine;

void videoService(Machine& m, Registers& r);        // interrupt 10h
void diskService(Machine& m, Registers& r);         // interrupt 13h
void keyboardService(Machine& m, Registers& r);     // interrupt 16h
void mouseService(Machine& m, Registers& r);        // interrupt 33h
void idleService(Machine& m, Registers& r);         // interrupt 28h
void dosService(Machine& m, Registers& r);          // interrupt 21h
void printScreenService(Machine& m, Registers& r);  // interrupt 05h

}  // namespace torvane::platform
