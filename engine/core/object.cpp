#include "engine/core/object.hpp"

#include <atomic>
#include <new>
#include <thread>
#include <vector>

namespace engine {
namespace {
std::atomic<std::int64_t> nextInstanceId{1};

// Tokens come with every object and outlive it while Refs hold them: their blocks go back to
// a bounded free list and are handed out again, so making objects costs no more than before
// tokens came with them. Only the thread that made the first token (the main thread, where
// objects live) uses the list; a block let go on any other thread is simply freed.
template <typename T>
struct TokenAllocator {
  using value_type = T;
  TokenAllocator() = default;
  template <typename U>
  TokenAllocator(const TokenAllocator<U>&) noexcept {}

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
  bool operator==(const TokenAllocator<U>&) const noexcept {
    return true;
  }

 private:
  static constexpr std::size_t kKept = 16384;
  static bool OnOwner() {
    static const std::thread::id owner = std::this_thread::get_id();
    return std::this_thread::get_id() == owner;
  }
  static std::vector<T*>& FreeList() {
    // Kept for the life of the process: Refs may outlive any static.
    static std::vector<T*>* free = [] {
      auto* list = new std::vector<T*>;
      list->reserve(kKept);
      return list;
    }();
    return *free;
  }
};

}  // namespace

Object::Object()
    : instanceId_(nextInstanceId.fetch_add(1, std::memory_order_relaxed)),
      life_(std::allocate_shared<detail::LifeToken>(TokenAllocator<detail::LifeToken>())) {}

Object::~Object() {
  if (life_) life_->alive = false;
}

void Object::MarkDead() {
  dead_ = true;
  if (life_) life_->alive = false;
}

}  // namespace engine
