#pragma once
// Private helpers of the UI module: the list of enabled components of one kind (kept by the
// components themselves in OnEnable, OnDisable and their destructor) and a setter guard.

#include <algorithm>
#include <cstddef>
#include <deque>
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

// Lists kept between calls, so a steady frame allocates nothing. Each nesting level takes its
// own list: a call made from inside another (a callback that forces an update) never clears a
// list still being walked.
template <typename T>
class ScratchLists {
 public:
  class Lease {
   public:
    Lease(ScratchLists& owner, std::vector<T>& list) : owner_(owner), list_(list) {}
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    ~Lease() {
      list_.clear();
      --owner_.depth_;
    }
    std::vector<T>& operator*() const { return list_; }
    std::vector<T>* operator->() const { return &list_; }

   private:
    ScratchLists& owner_;
    std::vector<T>& list_;
  };

  Lease Take() {
    if (depth_ == lists_.size()) lists_.emplace_back();
    std::vector<T>& list = lists_[depth_++];
    list.clear();
    return Lease(*this, list);
  }

 private:
  std::deque<std::vector<T>> lists_;  // stable addresses as levels are added
  std::size_t depth_ = 0;
};

// Calls set(wanted) only when it differs from current, so unchanged layouts do not ripple.
template <typename T, typename F> void SetIfChanged(const T& current, const T& wanted, F set) {
  if (!(current == wanted)) set(wanted);
}

}  // namespace engine::ui::detail
