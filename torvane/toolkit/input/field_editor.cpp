#include "torvane/toolkit/input/field_editor.hpp"

namespace torvane::toolkit {

void editField(std::int16_t, std::int16_t, std::int16_t, std::string&, std::int16_t& endKey,
               const std::string&, std::int16_t, std::int16_t, std::int16_t, std::int16_t&,
               std::int16_t&, std::int16_t&) {
  endKey = 0;  // being written
}

}  // namespace torvane::toolkit
