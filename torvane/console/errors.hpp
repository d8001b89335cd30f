#pragma once
// Numbered run-time errors and their handlers. A failing operation calls raiseError; the
// innermost installed handler that is not running decides: Retry runs the operation
// again, ResumeNext lets it return as if done, Leave unwinds to the procedure that
// installed the handler. An error no handler takes ends the program with its number and
// text.
#include <functional>
#include <string>

namespace torvane::console {

enum class Resolution { Retry, ResumeNext, Leave };
using ErrorHandler = std::function<Resolution()>;

// Installs a handler for the rest of the enclosing procedure.
class ErrorScope {
 public:
  explicit ErrorScope(ErrorHandler handler);
  ~ErrorScope();
  ErrorScope(const ErrorScope&) = delete;
  ErrorScope& operator=(const ErrorScope&) = delete;

  // Runs `body`; returns true when the handler ended an error with Leave, which cut the
  // body short. Without run(), a Leave ends the program.
  bool run(const std::function<void()>& body);

  int id() const { return id_; }

 private:
  int id_;
};

// Reports run-time error n from a failing operation. True: run the operation again.
// False: return as if it had been done.
[[nodiscard]] bool raiseError(int n);
// The number of the error being handled; 0 outside a handler.
int errorNumber();

// Thrown to end the program; main() catches it, closes files, restores the terminal and
// exits with `status`. `message` (UTF-8), if any, goes to stderr after the terminal is back.
struct ProgramEnd {
  int status = 0;
  std::string message;
};
[[noreturn]] void endProgram(int status = 0, std::string message = {});

// The meaning of error n in the system's own words (code page 437), or "" when unknown.
std::string errorText(int n);

}  // namespace torvane::console
