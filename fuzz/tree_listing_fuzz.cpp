// Feeds arbitrary bytes to listDirectoryTree as the output of the interpreter's "tree" (a
// command of the fuzzer's own writes them), in both listing forms. Checks: no crash, a
// count in range, the screen and current directory as before, and no work file left.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "torvane/console/shell/shell.hpp"
#include "fuzz/fuzz_support.hpp"
#include "torvane/platform/dos/drives.hpp"
#include "torvane/platform/headless/headless.hpp"
#include "torvane/toolkit/files/directory_tree.hpp"

namespace {

using torvane::fuzz::check;

const std::filesystem::path& driveRoot() { return torvane::fuzz::Scratch::get().path(); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace torvane;
  if (size == 0) return 0;
  platform::HeadlessOptions options;
  options.machine.dosMajor = (data[0] & 1) ? 6 : 3;
  platform::Headless pc(options);
  check(!platform::failed(platform::drives().mountHostFolder('D', driveRoot().string())));
  const std::string output(reinterpret_cast<const char*>(data + 1), size - 1);
  console::registerShellCommand("tree", [&](console::ShellCall& call) { call.output = output; });
  const std::string screen = pc.cells();
  const std::string directory = platform::drives().resolve(".").path;
  toolkit::StringTable table;
  std::int16_t count = -1;
  toolkit::listDirectoryTree(table, "D", count);
  check(count >= 0 && count <= toolkit::kTreeRows);
  check(pc.cells() == screen);
  check(platform::drives().resolve(".").path == directory);  // the same directory again
  check(std::filesystem::is_empty(driveRoot()));
  return 0;
}
