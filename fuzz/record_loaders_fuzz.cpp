// Feeds arbitrary bytes to the toolkit's loaders of its record files: the first byte says
// where the bytes split into the field file (einfeld.dat) and the button file
// (einknopf.dat). The form is loaded and shown, and the first buttons drawn in each
// state. Checks: no crash, and the field table holds one row per whole record.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string_view>

#include "fuzz/fuzz_support.hpp"
#include "torvane/toolkit/dialogs/buttons.hpp"
#include "torvane/toolkit/dialogs/form_fields.hpp"
#include "torvane/toolkit/dialogs/records.hpp"

namespace {

using torvane::fuzz::check;
namespace toolkit = torvane::toolkit;

void write(const char* name, std::string_view bytes) {
  std::ofstream(name, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto& scratch = torvane::fuzz::Scratch::get();
  if (size == 0) return 0;
  const std::string_view in(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::size_t split = std::min<std::size_t>(in.size(), data[0] * 2u);
  scratch.clear();
  write(toolkit::kFieldFileName, in.substr(0, split));
  write(toolkit::kButtonFileName, in.substr(split));
  const auto fieldRecords = static_cast<int>(split / toolkit::FieldRecord::kBytes);
  const auto buttonRecords = static_cast<int>((in.size() - split) / toolkit::ButtonRecord::kBytes);
  torvane::fuzz::onMachine({}, [&] {
    toolkit::loadFieldTable();
    check(toolkit::fieldTable().lastRow() == fieldRecords);
    toolkit::showForm();
    for (int n = 1; n <= std::min(fieldRecords, 2); ++n) {
      toolkit::drawFormField(static_cast<std::int16_t>(n));
      toolkit::blankFormField(static_cast<std::int16_t>(n));
    }
    for (int n = 1; n <= std::min(buttonRecords, 2); ++n) {
      for (std::int16_t state = 0; state < 3; ++state) {
        toolkit::drawStoredButtonState(static_cast<std::int16_t>(n), state);
      }
      toolkit::drawStoredButton(static_cast<std::int16_t>(n));
      toolkit::eraseStoredButton(static_cast<std::int16_t>(n));
    }
  });
  return 0;
}
