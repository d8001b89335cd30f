#pragma once
/// \file
/// \ingroup event_reader
/// readEvent: the toolkit's single way of waiting for input.
#include <cstdint>
#include <string>

namespace torvane::toolkit {
/// \addtogroup event_reader
/// @{

/// Waits until a key is pressed or a mouse button is down and hands back one event:
/// `key` the toolkit key code (0 for a click); on a click, after waiting `clickDelay_cs`
/// hundredths of a second, the click's column, row and button word (these three are
/// written only for a click). After 120 idle seconds the screen saver runs. Waiting costs
/// no CPU. With `paste`, a bracketed paste waiting whole is an event too: its text goes
/// there (see console::takePaste) and `key` is 0; without, a paste is the keys it types.
void readEvent(std::int16_t& key, std::int16_t& clickColumn, std::int16_t& clickRow,
               std::int16_t& buttons, std::int16_t clickDelay_cs, std::string* paste = nullptr);

/// The toolkit key code of a key text as readKey gives it (one character, or NUL and a
/// scan code); 0 for an empty text.
std::int16_t keyCodeOf(const std::string& keyText);

/// @}
}  // namespace torvane::toolkit
