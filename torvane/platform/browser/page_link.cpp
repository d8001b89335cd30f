/*
 * Carries bytes and input between the C++ back end and the JavaScript functions linked into the
 * program, turning views and optionals into the pointers, int lengths and negative markers those
 * functions take.
 */
#include "torvane/platform/browser/page_link.hpp"

#include <climits>

// Defined by page_link.js, which the program is linked with (--js-library).
extern "C" {
void torvane_page_write(const char* bytes, int length);
int torvane_page_next_length();
void torvane_page_take(char* into);
void torvane_page_wait(int timeout_ms);
void torvane_page_rows(int rows);
void torvane_page_printed(const char* text, int length);
}

namespace torvane::platform::page {

namespace {
int clampedLength(std::string_view bytes) {
  return bytes.size() > INT_MAX ? INT_MAX : static_cast<int>(bytes.size());
}
}  // namespace

void write(std::string_view bytes) {
  // Lengths cross as an int, so a view longer than INT_MAX goes out in several calls, in order.
  while (!bytes.empty()) {
    const int n = clampedLength(bytes);
    torvane_page_write(bytes.data(), n);
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

std::optional<std::string> takeChunk() {
  const int length = torvane_page_next_length();
  // Negative means nothing waits; zero is still a chunk and gives an empty string.
  if (length < 0) return std::nullopt;
  std::string chunk(static_cast<std::size_t>(length), '\0');
  torvane_page_take(chunk.data());
  return chunk;
}

bool chunkWaiting() { return torvane_page_next_length() >= 0; }

void wait(std::optional<int> timeout_ms) {
  // A negative timeout becomes 0, since -1 tells the page to wait without a limit.
  torvane_page_wait(timeout_ms ? (*timeout_ms < 0 ? 0 : *timeout_ms) : -1);
}

void setRows(int rows) { torvane_page_rows(rows); }

void showPrinted(std::string_view text) { torvane_page_printed(text.data(), clampedLength(text)); }

}  // namespace torvane::platform::page
