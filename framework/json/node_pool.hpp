#pragma once
// Allocation of nodes and their child lists (an implementation detail of the JSON library). Documents are made of many small nodes that
// live and die together; a size-class pool with per-thread free lists makes them cheap to make
// and free and keeps the general allocator's free lists short. Memory taken by the pool is kept
// for reuse and never handed back. Sanitizer builds use the plain allocator so that every node
// stays visible to the checks.

#include <cstddef>
#include <memory>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define SKYRAID_JSON_PLAIN_ALLOCATION 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SKYRAID_JSON_PLAIN_ALLOCATION 1
#endif
#endif

namespace VelPlugin::Data::Json::pool {

inline constexpr std::size_t kGranule = 16;
inline constexpr std::size_t kMaxPooled = 1024;

void* Allocate(std::size_t bytes);        // bytes <= kMaxPooled
void Free(void* block, std::size_t bytes);

template <class T>
struct Allocator {
  using value_type = T;
  Allocator() = default;
  template <class U>
  Allocator(const Allocator<U>&) {}

  T* allocate(std::size_t n) {
#if defined(SKYRAID_JSON_PLAIN_ALLOCATION)
    return std::allocator<T>().allocate(n);
#endif
    std::size_t bytes = n * sizeof(T);
    if (bytes <= kMaxPooled && alignof(T) <= kGranule) return static_cast<T*>(Allocate(bytes));
    return static_cast<T*>(::operator new(bytes));
  }
  void deallocate(T* block, std::size_t n) {
#if defined(SKYRAID_JSON_PLAIN_ALLOCATION)
    return std::allocator<T>().deallocate(block, n);
#endif
    std::size_t bytes = n * sizeof(T);
    if (bytes <= kMaxPooled && alignof(T) <= kGranule) Free(block, bytes);
    else ::operator delete(block);
  }
  template <class U>
  bool operator==(const Allocator<U>&) const { return true; }
};

// A new node of type T.
template <class T, class... Args>
std::shared_ptr<T> New(Args&&... args) {
#if defined(SKYRAID_JSON_PLAIN_ALLOCATION)
  return std::make_shared<T>(std::forward<Args>(args)...);
#else
  return std::allocate_shared<T>(Allocator<T>(), std::forward<Args>(args)...);
#endif
}

}  // namespace VelPlugin::Data::Json::pool
