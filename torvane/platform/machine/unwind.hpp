#pragma once
/// \file
/// \ingroup machine
/// The base of every throw that is control flow, not an error: ending the program, a
/// signal that stops it, a handler leaving its procedure. It is deliberately not a
/// std::exception, so that code which handles ordinary errors cannot take it by mistake;
/// only the program's outermost frame (runProgram, the headless runner) catches it.
namespace torvane::platform {
/// \addtogroup machine
/// @{

/// The base of every control-flow throw (see above).
struct Unwind {
  virtual ~Unwind() = default;
};

/// SIGINT, SIGTERM, SIGHUP or SIGQUIT asked the program to end, or its terminal went away
/// (reported as SIGHUP). The program unwinds, gives the terminal back and then ends by the
/// signal, so that a shell sees 128 + signal.
struct StopSignal : Unwind {
  /// A stop by signal `s`.
  explicit StopSignal(int s = 0) : signal(s) {}
  int signal = 0;  ///< the signal's number
};

/// @}
}  // namespace torvane::platform
