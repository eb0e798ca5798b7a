#pragma once
// Private helpers of the UI module: the list of enabled components of one kind (kept by the
// components themselves in OnEnable, OnDisable and their destructor) and a setter guard.

#include <algorithm>
#include <vector>

namespace engine::ui::detail {

template <typename T>
class EnabledList {
 public:
  // Moves `item` to the end (the most recently enabled).
  void Add(T* item) {
    Remove(item);
    items_.push_back(item);
  }
  void Remove(T* item) { items_.erase(std::remove(items_.begin(), items_.end(), item), items_.end()); }
  const std::vector<T*>& items() const { return items_; }

 private:
  std::vector<T*> items_;
};

// One list per type for the run.
template <typename T> EnabledList<T>& Enabled() {
  static EnabledList<T> list;
  return list;
}

// Calls set(wanted) only when it differs from current, so unchanged layouts do not ripple.
template <typename T, typename F> void SetIfChanged(const T& current, const T& wanted, F set) {
  if (!(current == wanted)) set(wanted);
}

}  // namespace engine::ui::detail
