#pragma once
/// \file
/// \ingroup machine
/// State that a module keeps between calls, one object per module and machine: a new machine
/// (every test builds one) starts every module afresh.
#include <memory>
#include <typeinfo>
#include <typeindex>
#include <unordered_map>

namespace torvane::platform {
/// \addtogroup machine
/// @{

/// The module states of one machine (see above).
class ModuleStates {
 public:
  /// The machine's T, default-constructed at first use.
  template <class T>
  T& get() {
    // The last one asked for is kept at hand: the console asks for its state per character.
    if (last_ != nullptr && *lastType_ == typeid(T)) return *static_cast<T*>(last_);
    auto& slot = slots_[std::type_index(typeid(T))];
    if (!slot) slot = std::shared_ptr<void>(std::make_shared<T>());
    lastType_ = &typeid(T);
    last_ = slot.get();
    return *static_cast<T*>(last_);
  }
  /// Puts T back to its initial value.
  template <class T>
  void reset() {
    slots_.erase(std::type_index(typeid(T)));
    last_ = nullptr;
  }

 private:
  std::unordered_map<std::type_index, std::shared_ptr<void>> slots_;
  const std::type_info* lastType_ = nullptr;
  void* last_ = nullptr;
};

/// @}
}  // namespace torvane::platform
