#pragma once
/// \file
/// \ingroup errors
/// Numbered run-time errors and their handlers. A failing operation calls raiseError; the
/// innermost installed handler that is not running decides: Retry runs the operation
/// again, ResumeNext lets it return as if done, Leave unwinds to the procedure that
/// installed the handler. An error no handler takes ends the program with its number and
/// text.
#include <cstdint>
#include <functional>
#include <string>

#include "torvane/platform/dos/dos_errors.hpp"
#include "torvane/platform/machine/unwind.hpp"

namespace torvane::console {
/// \addtogroup errors
/// @{

/// The run-time error numbers.
enum class [[nodiscard]] RunError : std::int16_t {
  None = 0,
  BadArgument = 5,        ///< also a drive letter outside A..Z
  OutOfMemory = 7,
  IndexOutOfRange = 9,
  HandlerEndedPending = 19,
  BadFileNumber = 52,
  FileNotFound = 53,
  BadFileMode = 54,
  FileAlreadyOpen = 55,
  DeviceIo = 57,          ///< also an unformatted or unreadable disk
  FileExists = 58,
  BadRecordLength = 59,
  DiskFull = 61,
  InputPastEnd = 62,
  BadRecordNumber = 63,   ///< also a byte position below 1
  BadFileName = 64,
  TooManyFiles = 67,
  DeviceUnavailable = 68, ///< the drive cannot be selected
  PermissionDenied = 70,  ///< a write-protected disk
  DiskNotReady = 71,
  PathFileAccess = 75,
  PathNotFound = 76,
};

/// The number of run-time error `e`.
constexpr int number(RunError e) { return static_cast<int>(e); }
/// True for every run-time error but None.
constexpr bool failed(RunError e) { return e != RunError::None; }

/// The run-time error a DOS error code stands for: no such file 53, no such directory 76,
/// access refused 75, write-protected 70, not ready 71, invalid drive 68, unreadable or
/// unformatted disk 57, disk full 61, ...
RunError runErrorFromDos(platform::DosError e);

/// What a handler decides for the error it takes: run the failing operation again, let it
/// return as if done, or unwind to the procedure that installed the handler.
enum class Resolution { Retry, ResumeNext, Leave };
/// A handler: called with the error being handled (errorNumber) and answering how it ends.
using ErrorHandler = std::function<Resolution()>;

struct ErrorState;  // a machine's handler stack (errors.cpp)

/// Installs a handler for the rest of the enclosing procedure, on the current machine's
/// handler stack (module state of that machine: each machine has its own). A scope ends
/// before the machine it was made on.
class ErrorScope {
 public:
  /// Installs `handler` as the innermost handler of the current machine.
  explicit ErrorScope(ErrorHandler handler);
  ~ErrorScope();
  ErrorScope(const ErrorScope&) = delete;
  ErrorScope& operator=(const ErrorScope&) = delete;

  /// Runs `body`; returns true when the handler ended an error with Leave, which cut the
  /// body short. A Leave while no run() of this scope is active has no procedure to go
  /// back to: it ends the program as an error that no handler took.
  bool run(const std::function<void()>& body);

  /// The scope's number, unique on its machine.
  int id() const { return id_; }

 private:
  ErrorState* state_;
  int id_;
};

/// Reports run-time error n from a failing operation. True: run the operation again.
/// False: return as if it had been done.
[[nodiscard]] bool raiseError(RunError n);
/// The error being handled; None outside a handler.
RunError errorNumber();
/// For a handler that does not take the error being handled: hands it to the next handler
/// out and answers as that one does (Retry or ResumeNext; a Leave there unwinds past this
/// handler). An error no other handler takes ends the program.
Resolution passOn();

/// Thrown to end the program; the program's outermost frame (runProgram) catches it,
/// closes files, restores the terminal and exits with `status`. `message` (UTF-8), if any,
/// goes to stderr after the terminal is back.
struct ProgramEnd : platform::Unwind {
  /// The end of the program with status `s` and message `m`.
  ProgramEnd(int s = 0, std::string m = {}) : status(s), message(std::move(m)) {}
  /// The exit status.
  int status = 0;
  /// UTF-8, for stderr once the terminal is back; may be empty.
  std::string message;
};
/// Ends the program: throws ProgramEnd with `status` and `message`.
[[noreturn]] void endProgram(int status = 0, std::string message = {});

/// The meaning of error n in the system's own words (code page 437), or "" when unknown.
std::string errorText(RunError n);

/// @}
}  // namespace torvane::console
