/*
 * Routes one decoded host event by the alternative its variant holds. Modifiers are set before the
 * key word or mouse report goes in, so the shift flags already match it.
 */
#include "torvane/platform/devices/input_event.hpp"

#include "torvane/platform/devices/machine.hpp"

namespace torvane::platform {

void deliver(Machine& m, const InputEvent& event) {
  if (const auto* k = std::get_if<KeyEvent>(&event)) {
    m.keyboard.setModifiers(k->shift, k->ctrl, k->alt);
    m.keyboard.push(k->word);
  } else if (const auto* e = std::get_if<MouseEvent>(&event)) {
    m.keyboard.setModifiers(e->shift, e->ctrl, e->alt);
    m.mouse.report(e->col0, e->row0, e->buttons);
  } else if (const auto* f = std::get_if<FocusEvent>(&event)) {
    // Gaining the focus changes nothing.
    if (!f->gained) m.mouse.releaseAll();
  } else if (const auto* p = std::get_if<PasteEvent>(&event)) {
    m.keyboard.pushPaste(p->text);
  }
}

}  // namespace torvane::platform
