#include "torvane/toolkit/input/screen_saver.hpp"

namespace torvane::toolkit {

void runScreenSaver() {}  // being written

}  // namespace torvane::toolkit
