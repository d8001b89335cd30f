// The interpreter's "sort".
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "torvane/console/shell/shell_commands.hpp"
#include "torvane/platform/dos/dos_names.hpp"

namespace torvane::console {

void sortCommand(ShellCall& call) {
  bool reverse = false;
  std::size_t column0 = 0;
  for (const auto& a : call.args) {
    if (a == "/R" || a == "/r") reverse = true;
    if (a.size() > 2 && a[0] == '/' && a[1] == '+') {
      const unsigned long n = std::strtoul(a.c_str() + 2, nullptr, 10);
      // Columns count from 1 in the switch and from 0 here, so /+3 skips two characters. Zero,
      // text that is no number or a value above 65535 leaves the column as it was.
      if (n >= 1 && n <= 65535) column0 = n - 1;
    }
  }
  struct Line {
    std::string text, key;
  };
  std::vector<Line> lines;
  const std::string& in = call.input;
  std::size_t start = 0;
  while (start < in.size()) {
    auto end = in.find('\n', start);
    if (end == std::string::npos) end = in.size();
    std::string text = in.substr(start, end - start);
    if (!text.empty() && text.back() == '\r') text.pop_back();
    if (!(end == in.size() && text.empty())) {
      // A line that ends before the column gets an empty key and so sorts first, or last with /R.
      std::string key = column0 < text.size() ? text.substr(column0) : std::string();
      lines.push_back({std::move(text), platform::foldDosCase(key)});
      call.step("Zeilen");
    }
    start = end + 1;
  }
  // Reversing swaps the operands instead of the finished list, so lines with equal keys keep their
  // input order either way.
  std::stable_sort(lines.begin(), lines.end(), [reverse](const Line& a, const Line& b) {
    return reverse ? b.key < a.key : a.key < b.key;
  });
  for (const auto& l : lines) call.output += l.text + "\r\n";
}

}  // namespace torvane::console
