// A program on the terminal, as a project outside Torvane writes it.
#include "torvane/console/console.hpp"
#include "torvane/console/program.hpp"

int main() {
  return torvane::console::runProgram([] { torvane::console::printText("Hallo"); });
}
