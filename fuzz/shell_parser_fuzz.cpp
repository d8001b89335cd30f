// Feeds arbitrary command lines to the interpreter's parser. Checks: no crash, and every
// stage it gives back has a command name and no redirection without a file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "torvane/console/shell/shell_parser.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  const auto stages = torvane::console::parseCommandLine(line);
  if (!stages) return 0;
  for (const auto& stage : *stages) {
    if (stage.name.empty()) std::abort();
    if (stage.append && stage.outputFile.empty()) std::abort();
  }
  return 0;
}
