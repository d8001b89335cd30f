#pragma once
// State that a module keeps between calls, one object per module and machine: a new machine
// (every test builds one) starts every module afresh.
#include <memory>
#include <typeindex>
#include <unordered_map>

namespace torvane::platform {

class ModuleStates {
 public:
  // The machine's T, default-constructed at first use.
  template <class T>
  T& get() {
    auto& slot = slots_[std::type_index(typeid(T))];
    if (!slot) slot = std::shared_ptr<void>(std::make_shared<T>());
    return *static_cast<T*>(slot.get());
  }
  // Puts T back to its initial value.
  template <class T>
  void reset() {
    slots_.erase(std::type_index(typeid(T)));
  }

 private:
  std::unordered_map<std::type_index, std::shared_ptr<void>> slots_;
};

}  // namespace torvane::platform
