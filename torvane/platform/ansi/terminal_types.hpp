#pragma once
// Internal to the back ends, not installed. The terminal types this system knows without
// a terminfo database: the key strings each sends besides the standard sequences, and
// what its screen does, as their terminfo entries say (a test of the terminal back end
// holds the two against the database). The terminal back end takes these for a TERM of
// one of these names, so that a headless machine given terminal bytes of a type (and the
// browser's widget, an xterm) decodes exactly as the terminal does.
#include <string_view>
#include <vector>

#include "torvane/platform/ansi/key_decoder.hpp"
#include "torvane/platform/ansi/renderer.hpp"

namespace torvane::platform {

struct TerminalType {
  std::string_view name;
  TerminalFeatures features;
  KeyStrings keys;
};

// xterm-256color, tmux-256color, screen-256color and linux.
const std::vector<TerminalType>& knownTerminalTypes();
// The one of those called `name`, or nullptr.
const TerminalType* knownTerminalType(std::string_view name);

}  // namespace torvane::platform
