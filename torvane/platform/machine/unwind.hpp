#pragma once
// The base of every throw that is control flow, not an error: ending the program, a
// signal that stops it, a handler leaving its procedure. It is deliberately not a
// std::exception, so that code which handles ordinary errors cannot take it by mistake;
// only the program's outermost frame (runProgram, the headless runner) catches it.
namespace torvane::platform {

struct Unwind {
  virtual ~Unwind() = default;
};

}  // namespace torvane::platform
