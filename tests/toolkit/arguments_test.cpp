// The operations take what they only read by value or const reference, so that a caller
// can pass literals; what they write back stays a reference, so that a literal there does
// not compile. Checked when this file compiles.
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "torvane/console/console.hpp"
#include "torvane/console/files.hpp"
#include "torvane/toolkit/dialogs/buttons.hpp"
#include "torvane/toolkit/dialogs/error_messages.hpp"
#include "torvane/toolkit/dialogs/file_attributes.hpp"
#include "torvane/toolkit/dialogs/form_fields.hpp"
#include "torvane/toolkit/dialogs/message_box.hpp"
#include "torvane/toolkit/dialogs/scrambler.hpp"
#include "torvane/toolkit/dialogs/selection_list.hpp"
#include "torvane/toolkit/input/event_reader.hpp"
#include "torvane/toolkit/input/field_editor.hpp"
#include "torvane/toolkit/screen/boxes.hpp"
#include "torvane/toolkit/screen/frames.hpp"
#include "torvane/toolkit/screen/keyboard_routines.hpp"
#include "torvane/toolkit/screen/mouse.hpp"
#include "torvane/toolkit/screen/mouse_operations.hpp"
#include "torvane/toolkit/screen/rectangles.hpp"
#include "torvane/toolkit/screen/screen_utilities.hpp"

namespace torvane::toolkit {
namespace {

// Whether F can be called with these arguments: `int` and `const char*` stand for
// literals, `V&` and `std::string&` for the caller's variables.
template <auto F, class... Args>
constexpr bool takes = std::is_invocable_v<decltype(F), Args...>;
using V = std::int16_t&;
using Text = std::string&;
using Lit = const char*;

// Screen and mouse.
static_assert(takes<&drawBox, int, int, int, int, int, int, Lit, int>);
// The check goes through a pointer to the function, so the arguments must match its whole
// parameter list. A variable fits a value parameter as well as a reference, so this line alone
// does not show that the corners are references. The negated line below does, since an int
// temporary cannot bind to a non-const std::int16_t&.
static_assert(takes<&scrollRectangle, V, V, V, V, int, int>);
static_assert(!takes<&scrollRectangle, int, int, int, int, int, int>, "the corners come back");
static_assert(takes<&drawWindowFrame, int, int, int, int, V, V, V>);
// The first four arguments are the same in both lines, so what stops this call is among the last
// three. One reference parameter there is enough to make the whole call ill-formed.
static_assert(!takes<&drawWindowFrame, int, int, int, int, int, int, int>, "width, height, style");
static_assert(takes<&drawFrame, V, V, V, V, int, int>);
static_assert(takes<&showBanner, int, Lit>);
static_assert(takes<&printCentered, int, Lit>);
static_assert(takes<&saveRectangle, int, int, int, int, Text>);
static_assert(!takes<&saveRectangle, int, int, int, int, std::string>, "the buffer is written");
// The buffer that saveRectangle fills is just read here, so a temporary string is accepted. Making
// this parameter a non-const reference would break the assertion.
static_assert(takes<&restoreRectangle, int, int, std::string>);
static_assert(takes<&copyRectangleIn, int, int, std::string>);
static_assert(takes<&paintAttributes, int, int, int, int, int>);
static_assert(takes<&shiftStateBit, int>);
static_assert(takes<&altKeyChar, Lit>);
static_assert(takes<&paintDesktop, int>);
static_assert(takes<&mouseCall, V, V, V, V>);
static_assert(!takes<&mouseCall, int, int, int, int>, "the registers come back");
static_assert(takes<&mouseStatus, V, V, V>);
static_assert(takes<&mouseSetLimits, int, int, int, int>);
static_assert(takes<&mouseLimitBox, int, int, int, int>);
static_assert(takes<&mouseSetTextCursor, int, int>);
static_assert(takes<&mouseSetRatio, int, int>);
static_assert(takes<&mouseSetDoubleSpeed, int>);
static_assert(takes<&mouseMoveTo, V, V>);
// A caller that needs the cell afterwards has to keep its own copy, because both arguments are
// overwritten.
static_assert(!takes<&mouseMoveTo, int, int>, "the cell comes back as pixels");
static_assert(takes<&roundedCell, int>);

// Input.
static_assert(takes<&readEvent, V, V, V, V, int, std::string*>);  // the last: a paste, or none
static_assert(takes<&keyCodeOf, Lit>);
static_assert(takes<&editField, int, int, int, Text, V, Lit, int, int, int, V, V, V>);
// Differs from the line above in the fourth argument alone. A const char* could reach a const
// std::string& through a temporary, but it cannot bind to a std::string&, so the refusal comes
// from the edited text.
static_assert(!takes<&editField, int, int, int, Lit, V, Lit, int, int, int, V, V, V>, "the text");

// Dialogs and forms.
static_assert(takes<&messageBox, int, int, Lit, Lit, Lit, Lit, V>);
// The other six arguments are those of the line above, so the refusal comes from the last one.
static_assert(!takes<&messageBox, int, int, Lit, Lit, Lit, Lit, int>, "the choice");
static_assert(takes<&drawShadowBox, V, V, V, V, int, int>);
// A list built in the call itself is accepted, so a caller needs no named vector.
static_assert(takes<&selectFromList, std::vector<std::string>, int, int, int>);
static_assert(takes<&drawListBox, int, int, int, int>);
static_assert(takes<&drawButton, Lit, int, int, int>);
static_assert(takes<&drawButtonState, Lit, int, int, int, int>);
static_assert(takes<&drawStoredButton, int>);
static_assert(takes<&drawStoredButtonState, int, int>);
static_assert(takes<&eraseStoredButton, int>);
static_assert(takes<&drawFormField, int>);
static_assert(takes<&blankFormField, int>);
static_assert(takes<&showFieldText, int, Lit>);
static_assert(takes<&editFormField, int, Text, V, V, V, V>);
static_assert(takes<&errorMessageText, int, Text, V>);
static_assert(takes<&setFileAttributes, Lit, int>);
static_assert(takes<&scrambleText, Text>);
static_assert(!takes<&scrambleText, Lit>, "changed in place");

// The console.
static_assert(takes<&console::setColor, int, int>);
static_assert(takes<&console::printText, Lit, bool>);
static_assert(takes<&console::sleepSeconds, double>);
// Default arguments are not part of a function pointer's type. The fourth argument therefore has
// to be listed here, although a call such as openFile("other.txt", FileMode::Output, 3) leaves it
// out.
static_assert(takes<&console::openFile, Lit, console::FileMode, int, int>);
static_assert(takes<&console::putRecord, int, int, Lit>);
// The record comes back through the caller's string, whereas putRecord above takes a literal
// because it reads its text.
static_assert(takes<&console::getRecord, int, int, Text>);
static_assert(takes<&console::writeLine, int, Lit>);
static_assert(takes<&console::changeDirectory, Lit>);

}  // namespace
}  // namespace torvane::toolkit
