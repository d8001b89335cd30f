// The interpreter's "ver".
#include <cstdio>

#include "torvane/console/shell/shell_commands.hpp"
#include "torvane/platform/devices/machine.hpp"

namespace torvane::console {

void versionCommand(ShellCall& call) {
  platform::Registers r;
  r.setAh(0x30);
  platform::pc().interrupt(0x21, r);
  char line[40];
  // "TV-DOS Version " is 15 characters: the major version is the 16th.
  std::snprintf(line, sizeof line, "TV-DOS Version %u.%02u", r.al() % 10u, r.ah() % 100u);
  call.output += "\r\n";
  call.output += line;
  call.output += "\r\n\r\n";
}

}  // namespace torvane::console
