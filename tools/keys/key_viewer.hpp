#pragma once
// The key viewer of torvane-keys.
namespace torvane::tools {

// Shows, newest at the top, for every key and click what a toolkit program reads: the
// toolkit key code (readEvent), the BIOS key word (scan code and character), the shift
// flags (interrupt 16h function 02h) and the mouse cell and buttons. Returns when Escape
// is pressed twice in a row.
void runKeyViewer();

}  // namespace torvane::tools
