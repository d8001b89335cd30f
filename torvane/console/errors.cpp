/*
 * Keeps a stack of error handlers per machine and lets them decide how a failed operation goes on.
 * An ErrorScope pushes its handler, and raiseError walks from the newest entry outwards, skipping
 * those already running. Retry and ResumeNext travel back as raiseError's true or false, while
 * Leave becomes an exception carrying the scope's id, which that scope's run() catches. Entries
 * are found again by id after a handler has run, because handlers may install or remove others
 * meanwhile.
 */
#include "torvane/console/errors.hpp"

#include <vector>

#include "torvane/console/error_texts.hpp"
#include "torvane/platform/devices/machine.hpp"
#include "torvane/platform/text/cp437.hpp"

namespace torvane::console {

namespace detail {
struct InstalledHandler {
  int id;
  ErrorHandler handler;
  bool running = false;
  int runs = 0;  // run() calls of the scope now active
};
}  // namespace detail

// The handler stack of one machine: module state, like the rest of a program's state.
struct ErrorState {
  std::vector<detail::InstalledHandler> handlers;
  std::vector<RunError> handling;  // the errors whose handlers are running
  int nextId = 1;

  // The pointer is good only until `handlers` next grows or shrinks, so look the entry up again
  // instead of keeping it.
  detail::InstalledHandler* find(int id) {
    for (auto& h : handlers) {
      if (h.id == id) return &h;
    }
    return nullptr;
  }
};

namespace {
using Installed = detail::InstalledHandler;

// A Leave on its way back to the run() of the scope that installed the handler.
struct LeaveProcedure : platform::Unwind {
  explicit LeaveProcedure(int id) : scopeId(id) {}
  int scopeId;
};

ErrorState& errors() { return platform::pc().modules.get<ErrorState>(); }

// Marks a handler as running while it decides, and undoes that however it ends.
class Running {
 public:
  Running(ErrorState& s, int id, RunError n) : s_(s), id_(id) {
    s_.find(id_)->running = true;
    s_.handling.push_back(n);
  }
  ~Running() {
    s_.handling.pop_back();
    // The handler may have ended its own scope, so the entry can be gone by now.
    if (Installed* h = s_.find(id_)) h->running = false;
  }
  Running(const Running&) = delete;
  Running& operator=(const Running&) = delete;

 private:
  ErrorState& s_;
  int id_;
};

[[noreturn]] void endUnhandled(RunError n) {
  const std::string text = platform::cp437ToUtf8(errorText(n));
  endProgram(1, "run-time error " + std::to_string(number(n)) + (text.empty() ? "" : ": " + text));
}
}  // namespace

RunError runErrorFromDos(platform::DosError e) {
  using platform::DosError;
  // clang-format off
  switch (e) {
    case DosError::None:             return RunError::None;
    case DosError::FileNotFound:
    case DosError::NoMoreFiles:      return RunError::FileNotFound;
    case DosError::PathNotFound:     return RunError::PathNotFound;
    case DosError::TooManyOpenFiles: return RunError::TooManyFiles;
    case DosError::AccessDenied:     return RunError::PathFileAccess;
    case DosError::InvalidHandle:    return RunError::BadFileNumber;
    case DosError::OutOfMemory:      return RunError::OutOfMemory;
    case DosError::InvalidDrive:     return RunError::DeviceUnavailable;
    case DosError::WriteProtected:   return RunError::PermissionDenied;
    case DosError::NotReady:         return RunError::DiskNotReady;
    case DosError::DiskFull:         return RunError::DiskFull;
    case DosError::FileExists:       return RunError::FileExists;
    case DosError::InvalidName:      return RunError::BadFileName;
    case DosError::InvalidFunction:
    case DosError::InvalidParameter: return RunError::BadArgument;
    case DosError::UnknownMedia:
    case DosError::SectorNotFound:
    case DosError::WriteFault:
    case DosError::ReadFault:
    case DosError::GeneralFailure:   return RunError::DeviceIo;
  }
  // clang-format on
  return RunError::DeviceIo;
}

// `state_` is declared before `id_` and so is set first, which the read of `nextId` relies on.
ErrorScope::ErrorScope(ErrorHandler handler) : state_(&errors()), id_(state_->nextId++) {
  state_->handlers.push_back({id_, std::move(handler)});
}

ErrorScope::~ErrorScope() {
  auto& hs = state_->handlers;
  for (auto it = hs.begin(); it != hs.end(); ++it) {
    // Matching by id instead of popping the last entry lets scopes end in any order.
    if (it->id == id_) {
      hs.erase(it);
      break;
    }
  }
}

bool ErrorScope::run(const std::function<void()>& body) {
  struct Active {
    ErrorState& s;
    int id;
    // A count, not a flag: when run() is nested on one scope, the inner return must leave the
    // outer call active.
    Active(ErrorState& state, int i) : s(state), id(i) { ++s.find(id)->runs; }
    ~Active() {
      if (Installed* h = s.find(id)) --h->runs;
    }
  } active(*state_, id_);
  try {
    body();
    return false;
  } catch (const LeaveProcedure& leave) {
    // A Leave for another scope travels on outwards; `active` still lowers this scope's count on
    // the way.
    if (leave.scopeId != id_) throw;
    return true;
  }
}

bool raiseError(RunError n) {
  auto& s = errors();
  // With handlers 0, 1 and 2 installed and 2 running, an error raised inside 2 goes to 1. The
  // index cannot go stale, since each resolution returns or throws.
  for (auto i = s.handlers.size(); i-- > 0;) {
    if (s.handlers[i].running) continue;
    const int id = s.handlers[i].id;
    const ErrorHandler handler = s.handlers[i].handler;  // a copy: the handler may install more
    Resolution r;
    {
      // The inner block clears the running mark before the resolution is acted on, and also when
      // the handler itself throws.
      Running running(s, id, n);
      r = handler();
    }
    switch (r) {
      case Resolution::Retry: return true;
      case Resolution::ResumeNext: return false;
      case Resolution::Leave: {
        const Installed* h = s.find(id);
        // Checked after the handler has run, as without an active run() no frame would catch the
        // LeaveProcedure.
        if (h == nullptr || h->runs == 0) endUnhandled(n);
        throw LeaveProcedure(id);
      }
    }
  }
  endUnhandled(n);
}

RunError errorNumber() {
  const auto& h = errors().handling;
  return h.empty() ? RunError::None : h.back();
}

Resolution passOn() {
  // The calling handler is still marked as running, so raiseError passes over it and reaches the
  // next one out.
  return raiseError(errorNumber()) ? Resolution::Retry : Resolution::ResumeNext;
}

void endProgram(int status, std::string message) { throw ProgramEnd(status, std::move(message)); }

std::string errorText(RunError n) {
  const auto* e = findErrorEntry(number(n));
  return e ? e->text : std::string();
}

}  // namespace torvane::console
