// A program on the terminal, as a project outside Torvane writes it.
#include "torvane/console/console.hpp"
#include "torvane/program/program.hpp"

int main() {
  return torvane::program::runProgram([] { torvane::console::printText("Hallo"); });
}
