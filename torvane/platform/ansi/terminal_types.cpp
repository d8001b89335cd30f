/*
 * Holds fixed tables that tell, for four terminal names, which byte strings stand for which keys
 * and what the screen can do. The tables are function-local statics, built on first use and not
 * changed afterwards, so callers get references and pointers into storage that lasts as long as
 * the program. Two of the types share one long list of modified keys, copied behind their own
 * shorter lists while the table is built. A lookup by name walks the table and returns the entry
 * itself, whose keys and features can then set up a decoder and a renderer.
 */
#include "torvane/platform/ansi/terminal_types.hpp"

namespace torvane::platform {

namespace {
using Key = KeyString::Key;

// The keys that xterm-256color and tmux-256color both list after their own: F11 to F63
// (F13 on with Shift, Ctrl or Alt in xterm's encoding, CSI 1;<modifier> and
// CSI n;<modifier>~) and the shifted editing and arrow keys.
const KeyStrings& modifiedKeys() {
  // clang-format off
  static const KeyStrings kModifiedKeys = {
    {"\033[3;2~", Key::Delete, 0, true},
    {"\033[1;2F", Key::End, 0, true},
    {"\033[1;2H", Key::Home, 0, true},
    {"\033[2;2~", Key::Insert, 0, true},
    {"\033[1;2D", Key::Left, 0, true},
    {"\033[6;2~", Key::PageDown, 0, true},
    {"\033[5;2~", Key::PageUp, 0, true},
    {"\033[1;2C", Key::Right, 0, true},
    {"\033[23~", Key::Function, 11, false},
    {"\033[24~", Key::Function, 12, false},
    {"\033[1;2P", Key::Function, 13, false},
    {"\033[1;2Q", Key::Function, 14, false},
    {"\033[1;2R", Key::Function, 15, false},
    {"\033[1;2S", Key::Function, 16, false},
    {"\033[15;2~", Key::Function, 17, false},
    {"\033[17;2~", Key::Function, 18, false},
    {"\033[18;2~", Key::Function, 19, false},
    {"\033[19;2~", Key::Function, 20, false},
    {"\033[20;2~", Key::Function, 21, false},
    {"\033[21;2~", Key::Function, 22, false},
    {"\033[23;2~", Key::Function, 23, false},
    {"\033[24;2~", Key::Function, 24, false},
    {"\033[1;5P", Key::Function, 25, false},
    {"\033[1;5Q", Key::Function, 26, false},
    {"\033[1;5R", Key::Function, 27, false},
    {"\033[1;5S", Key::Function, 28, false},
    {"\033[15;5~", Key::Function, 29, false},
    {"\033[17;5~", Key::Function, 30, false},
    {"\033[18;5~", Key::Function, 31, false},
    {"\033[19;5~", Key::Function, 32, false},
    {"\033[20;5~", Key::Function, 33, false},
    {"\033[21;5~", Key::Function, 34, false},
    {"\033[23;5~", Key::Function, 35, false},
    {"\033[24;5~", Key::Function, 36, false},
    {"\033[1;6P", Key::Function, 37, false},
    {"\033[1;6Q", Key::Function, 38, false},
    {"\033[1;6R", Key::Function, 39, false},
    {"\033[1;6S", Key::Function, 40, false},
    {"\033[15;6~", Key::Function, 41, false},
    {"\033[17;6~", Key::Function, 42, false},
    {"\033[18;6~", Key::Function, 43, false},
    {"\033[19;6~", Key::Function, 44, false},
    {"\033[20;6~", Key::Function, 45, false},
    {"\033[21;6~", Key::Function, 46, false},
    {"\033[23;6~", Key::Function, 47, false},
    {"\033[24;6~", Key::Function, 48, false},
    {"\033[1;3P", Key::Function, 49, false},
    {"\033[1;3Q", Key::Function, 50, false},
    {"\033[1;3R", Key::Function, 51, false},
    {"\033[1;3S", Key::Function, 52, false},
    {"\033[15;3~", Key::Function, 53, false},
    {"\033[17;3~", Key::Function, 54, false},
    {"\033[18;3~", Key::Function, 55, false},
    {"\033[19;3~", Key::Function, 56, false},
    {"\033[20;3~", Key::Function, 57, false},
    {"\033[21;3~", Key::Function, 58, false},
    {"\033[23;3~", Key::Function, 59, false},
    {"\033[24;3~", Key::Function, 60, false},
    {"\033[1;4P", Key::Function, 61, false},
    {"\033[1;4Q", Key::Function, 62, false},
    {"\033[1;4R", Key::Function, 63, false},
  };
  // clang-format on
  return kModifiedKeys;
}

// Takes the list by value, so it extends its own copy and leaves the shared one alone. The type's
// own keys keep the front and the 61 shared ones follow: xterm-256color ends with 24 + 61 = 85
// entries, tmux-256color with 22 + 61 = 83. Nothing here drops duplicates, so the lists passed in
// leave out F11 and F12, which the shared list has; screen-256color and linux do not come through
// here and spell those two out themselves.
KeyStrings withModifiedKeys(KeyStrings own) {
  // Both calls return a reference to the same static, so begin and end belong to one container, as
  // insert requires. The appended function keys carry a modifier in their number, not in the Shift
  // field: \033[15;2~ is F17 with Shift false, twelve above the F5 of \033[15~. The editing and
  // arrow keys set Shift instead.
  own.insert(own.end(), modifiedKeys().begin(), modifiedKeys().end());
  // A by-value parameter returned by name is moved out, so the joined list is not copied again.
  return own;
}
}  // namespace

// The first call builds the table, once even if several threads arrive together, and later calls
// return the same object. Each type needs its own list because one key differs between them: Home
// is \033OH on xterm-256color but \033[1~ on the other three, and F13 is \033[1;2P on the first
// two but \033[25~ on linux. The feature flags are positional, so two swapped values still compile
// but describe another screen. The browser host relies on finding xterm-256color here, so that
// entry must stay.
const std::vector<TerminalType>& knownTerminalTypes() {
  // Features: the Linux console, erase in the background colour, erase characters,
  // scroll regions with insert and delete line, scroll up and down. Keys: the bytes, the
  // key, F<n> for a function key, Shift.
  // clang-format off
  static const std::vector<TerminalType> kTypes = {
    {"xterm-256color",
     {false, true, true, true, true},
     withModifiedKeys({
         {"\177", Key::Backspace, 0, false},
         {"\033[3~", Key::Delete, 0, false},
         {"\033OB", Key::Down, 0, false},
         {"\033OP", Key::Function, 1, false},
         {"\033[21~", Key::Function, 10, false},
         {"\033OQ", Key::Function, 2, false},
         {"\033OR", Key::Function, 3, false},
         {"\033OS", Key::Function, 4, false},
         {"\033[15~", Key::Function, 5, false},
         {"\033[17~", Key::Function, 6, false},
         {"\033[18~", Key::Function, 7, false},
         {"\033[19~", Key::Function, 8, false},
         {"\033[20~", Key::Function, 9, false},
         {"\033OH", Key::Home, 0, false},
         {"\033[2~", Key::Insert, 0, false},
         {"\033OD", Key::Left, 0, false},
         {"\033[6~", Key::PageDown, 0, false},
         {"\033[5~", Key::PageUp, 0, false},
         {"\033OC", Key::Right, 0, false},
         {"\033OA", Key::Up, 0, false},
         {"\033[Z", Key::Tab, 0, true},
         {"\033OE", Key::Begin, 0, false},
         {"\033OF", Key::End, 0, false},
         {"\033OM", Key::Enter, 0, false},
     })},
    {"tmux-256color",
     {false, true, true, true, true},
     withModifiedKeys({
         {"\177", Key::Backspace, 0, false},
         {"\033[3~", Key::Delete, 0, false},
         {"\033OB", Key::Down, 0, false},
         {"\033OP", Key::Function, 1, false},
         {"\033[21~", Key::Function, 10, false},
         {"\033OQ", Key::Function, 2, false},
         {"\033OR", Key::Function, 3, false},
         {"\033OS", Key::Function, 4, false},
         {"\033[15~", Key::Function, 5, false},
         {"\033[17~", Key::Function, 6, false},
         {"\033[18~", Key::Function, 7, false},
         {"\033[19~", Key::Function, 8, false},
         {"\033[20~", Key::Function, 9, false},
         {"\033[1~", Key::Home, 0, false},
         {"\033[2~", Key::Insert, 0, false},
         {"\033OD", Key::Left, 0, false},
         {"\033[6~", Key::PageDown, 0, false},
         {"\033[5~", Key::PageUp, 0, false},
         {"\033OC", Key::Right, 0, false},
         {"\033OA", Key::Up, 0, false},
         {"\033[Z", Key::Tab, 0, true},
         {"\033[4~", Key::End, 0, false},
     })},
    {"screen-256color",
     {false, false, false, true, true},
     {
         {"\177", Key::Backspace, 0, false},
         {"\033[3~", Key::Delete, 0, false},
         {"\033OB", Key::Down, 0, false},
         {"\033OP", Key::Function, 1, false},
         {"\033[21~", Key::Function, 10, false},
         {"\033OQ", Key::Function, 2, false},
         {"\033OR", Key::Function, 3, false},
         {"\033OS", Key::Function, 4, false},
         {"\033[15~", Key::Function, 5, false},
         {"\033[17~", Key::Function, 6, false},
         {"\033[18~", Key::Function, 7, false},
         {"\033[19~", Key::Function, 8, false},
         {"\033[20~", Key::Function, 9, false},
         {"\033[1~", Key::Home, 0, false},
         {"\033[2~", Key::Insert, 0, false},
         {"\033OD", Key::Left, 0, false},
         {"\033[6~", Key::PageDown, 0, false},
         {"\033[5~", Key::PageUp, 0, false},
         {"\033OC", Key::Right, 0, false},
         {"\033OA", Key::Up, 0, false},
         {"\033[Z", Key::Tab, 0, true},
         {"\033[4~", Key::End, 0, false},
         {"\033[23~", Key::Function, 11, false},
         {"\033[24~", Key::Function, 12, false},
     }},
    {"linux",
     {true, true, true, true, false},
     {
         {"\177", Key::Backspace, 0, false},
         {"\033[3~", Key::Delete, 0, false},
         {"\033[B", Key::Down, 0, false},
         {"\033[[A", Key::Function, 1, false},
         {"\033[21~", Key::Function, 10, false},
         {"\033[[B", Key::Function, 2, false},
         {"\033[[C", Key::Function, 3, false},
         {"\033[[D", Key::Function, 4, false},
         {"\033[[E", Key::Function, 5, false},
         {"\033[17~", Key::Function, 6, false},
         {"\033[18~", Key::Function, 7, false},
         {"\033[19~", Key::Function, 8, false},
         {"\033[20~", Key::Function, 9, false},
         {"\033[1~", Key::Home, 0, false},
         {"\033[2~", Key::Insert, 0, false},
         {"\033[D", Key::Left, 0, false},
         {"\033[6~", Key::PageDown, 0, false},
         {"\033[5~", Key::PageUp, 0, false},
         {"\033[C", Key::Right, 0, false},
         {"\033[A", Key::Up, 0, false},
         {"\033\011", Key::Tab, 0, true},
         {"\033[4~", Key::End, 0, false},
         {"\032", Key::Other, 0, false},
         {"\033[23~", Key::Function, 11, false},
         {"\033[24~", Key::Function, 12, false},
         {"\033[25~", Key::Function, 13, false},
         {"\033[26~", Key::Function, 14, false},
         {"\033[28~", Key::Function, 15, false},
         {"\033[29~", Key::Function, 16, false},
         {"\033[31~", Key::Function, 17, false},
         {"\033[32~", Key::Function, 18, false},
         {"\033[33~", Key::Function, 19, false},
         {"\033[34~", Key::Function, 20, false},
     }},
  };
  // clang-format on
  return kTypes;
}

// Compares whole names, case included: "xterm-256color" finds the first entry, while "xterm" and
// an empty name find none. The result points into the static table, so the caller must not free it
// and may keep it after `name` is gone.
const TerminalType* knownTerminalType(std::string_view name) {
  // The loop variable has to be a reference: its address is returned, and the address of a copy
  // would dangle once the function returns.
  for (const auto& t : knownTerminalTypes()) {
    // The names in the table are distinct; a second entry with the same name would never be
    // reached.
    if (t.name == name) return &t;
  }
  // There is no fallback to a similar type, so a caller with an arbitrary name must test for null.
  return nullptr;
}

}  // namespace torvane::platform
