#pragma once
// An allocator for node-based containers and pooled objects of the engine.

#include <cstddef>
#include <new>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/slab_pool.hpp"

namespace engine {

namespace detail {
// True on the thread that first asked on behalf of `Owner` (the main thread, where the engine's
// objects live), for the life of the process.
template <typename Owner>
bool OnFirstThread() {
  static const std::thread::id first = std::this_thread::get_id();
  return std::this_thread::get_id() == first;
}
}  // namespace detail

// Hands single nodes back out of a bounded free list, so a contact that begins once others
// have ended allocates nothing; anything larger goes to operator new. Only the thread that made
// the first node of a type (the main thread, where the engine's objects live) uses its list; a
// node let go on any other thread is simply freed.
template <typename T>
struct RecyclingAllocator {
  using value_type = T;
  RecyclingAllocator() = default;
  template <typename U>
  RecyclingAllocator(const RecyclingAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) {
    if (n == 1 && OnOwner()) {
      auto& free = FreeList();
      if (!free.empty()) {
        T* p = free.back();
        free.pop_back();
        return p;
      }
    }
    return static_cast<T*>(::operator new(n * sizeof(T)));
  }
  void deallocate(T* p, std::size_t n) noexcept {
    if (n == 1 && OnOwner()) {
      auto& free = FreeList();
      if (free.size() < kKept) {
        free.push_back(p);  // room reserved up front: never throws
        return;
      }
    }
    ::operator delete(p);
  }
  template <typename U>
  bool operator==(const RecyclingAllocator<U>&) const noexcept {
    return true;
  }

 private:
  static constexpr std::size_t kKept = 16384;
  static bool OnOwner() { return detail::OnFirstThread<RecyclingAllocator>(); }
  static std::vector<T*>& FreeList() {
    // Kept for the life of the process: what it serves may outlive any static.
    static std::vector<T*>* free = [] {
      auto* list = new std::vector<T*>;
      list->reserve(kKept);
      return list;
    }();
    return *free;
  }
};

// Single nodes from slabs of their own (detail::SlabPool): for small blocks made along with
// other objects, such as life tokens, which would otherwise sit between those objects on the
// heap. A slab's nodes go out in address order and come back to it; of the slabs whose nodes
// are all free at most kKept nodes' worth are kept, the rest given back. The thread that made
// the first node of a type (the main thread) uses its slabs; any other thread takes its nodes
// from operator new, and what it lets go is settled by the owner on its next allocation.
template <typename T>
struct SlabAllocator {
  using value_type = T;
  SlabAllocator() = default;
  template <typename U>
  SlabAllocator(const SlabAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) {
    if (n == 1 && OnOwner()) return static_cast<T*>(Pool().Take());
    return static_cast<T*>(::operator new(n * sizeof(T)));
  }
  void deallocate(T* p, std::size_t n) noexcept {
    if (n != 1) {
      ::operator delete(p);
    } else if (OnOwner()) {
      Pool().Give(p);
    } else {
      Pool().GiveFromAnotherThread(p);
    }
  }
  template <typename U>
  bool operator==(const SlabAllocator<U>&) const noexcept {
    return true;
  }

 private:
  static_assert(alignof(T) <= alignof(std::max_align_t));
  static constexpr std::size_t kPerSlab = 512;
  static constexpr std::size_t kKept = 16384;
  static bool OnOwner() { return detail::OnFirstThread<SlabAllocator>(); }
  static detail::SlabPool& Pool() {
    // Kept for the life of the process: what it serves may outlive any static.
    static detail::SlabPool* pool = new detail::SlabPool(sizeof(T), alignof(T), kPerSlab, kKept / kPerSlab);
    return *pool;
  }
};

// A small callable held in place: callables up to `Size` bytes need no allocation, larger
// ones live on the heap. Move-only.
template <typename Signature, std::size_t Size = 48>
class InlineCall;

template <typename R, typename... Args, std::size_t Size>
class InlineCall<R(Args...), Size> {
 public:
  InlineCall() = default;
  template <typename F, typename = std::enable_if_t<!std::is_same_v<std::decay_t<F>, InlineCall>>>
  InlineCall(F&& f) {  // NOLINT: converting, as std::function
    using T = std::decay_t<F>;
    if constexpr (sizeof(T) <= Size && alignof(T) <= alignof(std::max_align_t) &&
                  std::is_nothrow_move_constructible_v<T>) {
      new (buffer_) T(std::forward<F>(f));
      ops_ = &kInline<T>;
    } else {
      new (buffer_) T*(new T(std::forward<F>(f)));
      ops_ = &kHeap<T>;
    }
  }
  InlineCall(InlineCall&& other) noexcept { Take(other); }
  InlineCall& operator=(InlineCall&& other) noexcept {
    if (this != &other) {
      Reset();
      Take(other);
    }
    return *this;
  }
  InlineCall(const InlineCall&) = delete;
  InlineCall& operator=(const InlineCall&) = delete;
  ~InlineCall() { Reset(); }

  explicit operator bool() const { return ops_ != nullptr; }
  R operator()(Args... args) const { return ops_->call(const_cast<unsigned char*>(buffer_), std::forward<Args>(args)...); }
  void Reset() {
    if (ops_) {
      ops_->destroy(buffer_);
      ops_ = nullptr;
    }
  }

 private:
  struct Ops {
    R (*call)(void*, Args&&...);
    void (*move)(void* from, void* to);
    void (*destroy)(void*);
  };
  template <typename T>
  static constexpr Ops kInline{
      [](void* p, Args&&... args) -> R { return (*static_cast<T*>(p))(std::forward<Args>(args)...); },
      [](void* from, void* to) {
        new (to) T(std::move(*static_cast<T*>(from)));
        static_cast<T*>(from)->~T();
      },
      [](void* p) { static_cast<T*>(p)->~T(); }};
  template <typename T>
  static constexpr Ops kHeap{
      [](void* p, Args&&... args) -> R { return (**static_cast<T**>(p))(std::forward<Args>(args)...); },
      [](void* from, void* to) { *static_cast<T**>(to) = *static_cast<T**>(from); },
      [](void* p) { delete *static_cast<T**>(p); }};
  void Take(InlineCall& other) noexcept {
    if (!other.ops_) return;
    other.ops_->move(other.buffer_, buffer_);
    ops_ = other.ops_;
    other.ops_ = nullptr;
  }
  alignas(std::max_align_t) unsigned char buffer_[Size];
  const Ops* ops_ = nullptr;
};

}  // namespace engine
