#pragma once
/// \file
/// \ingroup machine
/// State that a module keeps between calls, one object per module and machine: a new machine
/// (every test builds one) starts every module afresh.
#include <atomic>
#include <cstddef>
#include <memory>
#include <vector>

namespace torvane::platform {
/// \addtogroup machine
/// @{

/// The module states of one machine (see above).
class ModuleStates {
 public:
  /// The machine's T, default-constructed at first use.
  template <class T>
  T& get() {
    // The console asks for its state per character, the mouse calls for theirs in between:
    // each type has a slot number of its own, so that a look costs an index, not a search.
    const std::size_t i = slotOf<T>();
    if (i >= slots_.size()) slots_.resize(i + 1);
    auto& slot = slots_[i];
    if (!slot) slot = std::make_shared<T>();
    return *static_cast<T*>(slot.get());
  }
  /// Puts T back to its initial value.
  template <class T>
  void reset() {
    const std::size_t i = slotOf<T>();
    if (i < slots_.size()) slots_[i].reset();
  }

 private:
  // Slot numbers are handed out in the order the types are first asked for, the same for
  // every machine of the process.
  static std::size_t nextSlot() {
    static std::atomic<std::size_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
  }
  template <class T>
  static std::size_t slotOf() {
    static const std::size_t slot = nextSlot();
    return slot;
  }

  std::vector<std::shared_ptr<void>> slots_;
};

/// @}
}  // namespace torvane::platform
