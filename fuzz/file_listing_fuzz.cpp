// Feeds arbitrary bytes to listDirectoryFiles as the output of the interpreter's "dir"
// (a command of the fuzzer's own writes them). Checks: no crash, at most 250 entries of
// at most 22 characters, and the work file gone.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "torvane/console/shell/shell.hpp"
#include "torvane/platform/devices/bios_keys.hpp"
#include "fuzz/fuzz_support.hpp"
#include "torvane/platform/dos/drives.hpp"
#include "torvane/platform/headless/headless.hpp"
#include "torvane/toolkit/files/directory_files.hpp"

namespace {

using torvane::fuzz::check;

const std::filesystem::path& workDirectory() { return torvane::fuzz::Scratch::get().path(); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace torvane;
  platform::Headless pc;
  check(!platform::failed(platform::drives().mountHostFolder('D', workDirectory().string())));
  check(!platform::failed(platform::drives().selectDrive('D')));
  const std::string output(reinterpret_cast<const char*>(data), size);
  console::registerShellCommand("dir", [&](console::ShellCall& call) { call.output = output; });
  pc.key(platform::keys::kEnter);  // for the message box of a listing past 250 files
  std::vector<std::string> files;
  std::int16_t count = -1;
  toolkit::listDirectoryFiles("D:\\", files, count, "");
  check(count >= 0 && count <= toolkit::kMaxListedFiles);
  check(files.size() == toolkit::kMaxListedFiles + 1);
  for (const auto& f : files) check(f.size() <= 22);
  check(!std::filesystem::exists(workDirectory() / "liste.msk"));
  return 0;
}
