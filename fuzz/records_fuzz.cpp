// Feeds arbitrary bytes to the record readers: as a button file and a form file (decoded
// record by record and described as text), and as a text description. Checks: no crash,
// decoding and encoding agree, and a description that builds gives back the file's whole
// records byte for byte.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "tools/records/record_text.hpp"
#include "torvane/toolkit/dialogs/records.hpp"

namespace {

using torvane::tools::RecordKind;
using torvane::tools::RecordTextError;

void check(bool ok) {
  if (!ok) std::abort();
}

void asRecordFile(RecordKind kind, std::string_view bytes) {
  const bool buttons = kind == RecordKind::Buttons;
  const std::size_t size =
      buttons ? torvane::toolkit::ButtonRecord::kBytes : torvane::toolkit::FieldRecord::kBytes;
  for (std::size_t at = 0; at < bytes.size(); at += size) {
    const std::string_view record = bytes.substr(at, size);
    if (record.size() < size) {
      // A short last record reads as if padded with NUL bytes.
      if (buttons) {
        (void)torvane::toolkit::decodeButtonRecord(record);
      } else {
        (void)torvane::toolkit::decodeFieldRecord(record);
      }
      continue;
    }
    const std::string again =
        buttons ? torvane::toolkit::encodeButtonRecord(torvane::toolkit::decodeButtonRecord(record))
                : torvane::toolkit::encodeFieldRecord(torvane::toolkit::decodeFieldRecord(record));
    check(again.size() == size);
  }
  const std::string text = torvane::tools::describeRecords(kind, bytes);
  try {
    const auto built = torvane::tools::buildRecords(text);
    check(built.kind == kind);
    check(built.bytes == bytes.substr(0, bytes.size() / size * size));
  } catch (const RecordTextError&) {
    // Records the build step refuses (out of range, another label position).
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  asRecordFile(RecordKind::Buttons, bytes);
  asRecordFile(RecordKind::Fields, bytes);
  try {
    const auto built = torvane::tools::buildRecords(bytes);
    const std::size_t record = built.kind == RecordKind::Buttons
                                   ? torvane::toolkit::ButtonRecord::kBytes
                                   : torvane::toolkit::FieldRecord::kBytes;
    check(built.bytes.size() == static_cast<std::size_t>(built.records) * record);
  } catch (const RecordTextError&) {
  }
  return 0;
}
