// Run by the web build under node, on the build machine's own files: makes a record file
// (einknopf.dat or EINFELD.DAT) from its text description, as torvane-records build does,
// for the page's demo drive. (The web build makes no native programs to run.)
//
//   node torvane-page-records.js DESCRIPTION.txt OUTPUT.dat
//
// Exit status 0 when OUTPUT was written; 1 with the reason on standard error otherwise.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "tools/records/record_text.hpp"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: torvane-page-records DESCRIPTION.txt OUTPUT.dat\n";
    return 1;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::ostringstream description;
  description << in.rdbuf();
  if (!in) {
    std::cerr << argv[1] << ": cannot be read\n";
    return 1;
  }
  try {
    const auto built = torvane::tools::buildRecords(description.str());
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(built.bytes.data(), static_cast<std::streamsize>(built.bytes.size()));
    out.close();
    if (!out) {
      std::remove(argv[2]);
      std::cerr << argv[2] << ": cannot be written\n";
      return 1;
    }
  } catch (const torvane::tools::RecordTextError& e) {
    std::cerr << argv[1] << ":" << e.line() << ": " << e.reason() << "\n";
    return 1;
  }
  return 0;
}
