#pragma once
// Internal to the browser back end, not installed. The C++ side of page_link.js: what the
// back end asks of the page it runs in. The page holds the terminal widget; its input
// arrives in chunks, each what the widget sent at once (one key, one mouse report, one
// paste), and waits for it are the only place where the program gives the browser back
// its thread.
#include <optional>
#include <string>
#include <string_view>

namespace torvane::platform::page {

// Writes terminal bytes (UTF-8) to the widget, in order with every earlier write.
void write(std::string_view bytes);
// The oldest chunk of input the widget sent and the back end has not taken yet, as UTF-8.
std::optional<std::string> takeChunk();
// Whether a chunk is waiting, without taking it.
bool chunkWaiting();
// Gives the thread back to the browser until a chunk arrives or timeout_ms pass (none:
// until a chunk arrives). Returns at once when a chunk is already waiting. The page shows
// what was written meanwhile and costs no CPU while it waits.
void wait(std::optional<int> timeout_ms);
// The widget shows `rows` lines of 80 columns from the next write on.
void setRows(int rows);
// The printer's output so far (UTF-8), for the page to show beside the widget.
void showPrinted(std::string_view text);

}  // namespace torvane::platform::page
