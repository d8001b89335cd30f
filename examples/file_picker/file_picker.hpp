#pragma once
// pickFiles: files picked one after another from a directory, each shown with its size and
// first line.
#include <string>
#include <vector>

namespace torvane::examples {

// Lets the user pick a file of `directory` ("D:\", as the interpreter's dir takes it) in
// the selection list, then shows its size and first line in a message box, and again, until
// the user cancels the list. A file that cannot be read shows its error text instead.
// Returns the names picked ("A.TXT", "README."), in order.
std::vector<std::string> pickFiles(const std::string& directory);

}  // namespace torvane::examples
