// Feeds arbitrary bytes as a text file to readLine and readItem. Checks: no crash; every
// call takes something until the end of the file, which comes; no line holds a line end.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "fuzz/fuzz_support.hpp"
#include "torvane/console/files.hpp"

namespace {

using torvane::fuzz::check;
namespace console = torvane::console;

// Reads the whole file with `read`: at most one call per byte, plus one.
template <class Read>
void readAll(std::size_t size, Read read) {
  console::openFile("input.txt", console::FileMode::Input, 1);
  std::size_t calls = 0;
  while (!console::endOfFile(1)) {
    const std::string s = read();
    check(s.find('\n') == std::string::npos);
    check(++calls <= size + 1);
  }
  console::closeFile(1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  torvane::fuzz::Scratch::get();
  std::ofstream("input.txt", std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  torvane::fuzz::onMachine({}, [&] {
    readAll(size, [] { return console::readLine(1); });
    readAll(size, [] { return console::readItem(1); });
  });
  return 0;
}
