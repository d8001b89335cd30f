#include "torvane/console/errors.hpp"

#include <vector>

#include "torvane/console/error_texts.hpp"
#include "torvane/platform/text/cp437.hpp"

namespace torvane::console {

namespace {
struct Installed {
  int id;
  ErrorHandler handler;
  bool running = false;
};

struct LeaveProcedure {
  int scopeId;
};

// One program, one thread: the handler stack is process-wide.
struct ErrorState {
  std::vector<Installed> handlers;
  std::vector<int> handling;  // numbers of the errors whose handlers are running
  int nextId = 1;
};

ErrorState& errors() {
  static ErrorState s;
  return s;
}
}  // namespace

ErrorScope::ErrorScope(ErrorHandler handler) : id_(errors().nextId++) {
  errors().handlers.push_back({id_, std::move(handler)});
}

ErrorScope::~ErrorScope() {
  auto& hs = errors().handlers;
  for (auto it = hs.begin(); it != hs.end(); ++it) {
    if (it->id == id_) {
      hs.erase(it);
      break;
    }
  }
}

bool ErrorScope::run(const std::function<void()>& body) {
  try {
    body();
    return false;
  } catch (const LeaveProcedure& leave) {
    if (leave.scopeId != id_) throw;
    return true;
  }
}

bool raiseError(int n) {
  auto& s = errors();
  for (auto i = s.handlers.size(); i-- > 0;) {
    if (s.handlers[i].running) continue;
    const int id = s.handlers[i].id;
    const ErrorHandler handler = s.handlers[i].handler;  // a copy: the handler may install more
    s.handlers[i].running = true;
    s.handling.push_back(n);
    Resolution r;
    try {
      r = handler();
    } catch (...) {
      s.handling.pop_back();
      for (auto& h : s.handlers) {
        if (h.id == id) h.running = false;
      }
      throw;
    }
    s.handling.pop_back();
    for (auto& h : s.handlers) {
      if (h.id == id) h.running = false;
    }
    switch (r) {
      case Resolution::Retry: return true;
      case Resolution::ResumeNext: return false;
      case Resolution::Leave: throw LeaveProcedure{id};
    }
  }
  std::string text = platform::cp437ToUtf8(errorText(n));
  endProgram(1, "run-time error " + std::to_string(n) + (text.empty() ? "" : ": " + text));
}

int errorNumber() {
  const auto& h = errors().handling;
  return h.empty() ? 0 : h.back();
}

void endProgram(int status, std::string message) { throw ProgramEnd{status, std::move(message)}; }

std::string errorText(int n) {
  const auto* e = findErrorEntry(n);
  return e ? e->text : std::string();
}

}  // namespace torvane::console
