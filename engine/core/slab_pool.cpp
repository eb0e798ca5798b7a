#include "engine/core/slab_pool.hpp"

#include <algorithm>
#include <functional>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define SKYRAID_POISON(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define SKYRAID_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#else
#define SKYRAID_POISON(p, n) ((void)(p), (void)(n))
#define SKYRAID_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace engine::detail {
namespace {
std::atomic<std::size_t> slabBytes{0};

constexpr std::size_t RoundUp(std::size_t n, std::size_t to) { return (n + to - 1) / to * to; }
}  // namespace

// The header sits at the start of its block; the nodes follow it. Free nodes are poisoned in
// sanitizer builds, so a use after free still shows.
struct SlabPool::Slab {
  char* begin;  // first node
  char* end;    // past the last node
  char* fresh;  // first node never handed out
  void* free = nullptr;
  std::size_t live = 0;

  bool HasRoom() const { return free != nullptr || fresh != end; }
};

namespace {
constexpr std::size_t kHeader = RoundUp(sizeof(void*) * 5, alignof(std::max_align_t));
}  // namespace

SlabPool::SlabPool(std::size_t nodeSize, std::size_t nodeAlign, std::size_t nodesPerSlab, std::size_t keptEmptySlabs)
    : nodeSize_(RoundUp(std::max(nodeSize, sizeof(void*)), std::max(nodeAlign, alignof(void*)))),
      nodesPerSlab_(std::max<std::size_t>(nodesPerSlab, 1)),
      keptEmpty_(keptEmptySlabs) {
  static_assert(sizeof(Slab) <= kHeader);
}

SlabPool::~SlabPool() {
  SettleOtherThreads();
  while (!slabs_.empty()) Release(slabs_.back());
}

std::size_t SlabBytes() { return slabBytes.load(std::memory_order_relaxed); }

SlabPool::Slab* SlabPool::Find(const void* node) const noexcept {
  const auto less = std::less<const void*>();
  // The last slab that starts at or before the node.
  auto it = std::upper_bound(slabs_.begin(), slabs_.end(), node,
                             [&](const void* p, const Slab* s) { return less(p, s->begin); });
  if (it == slabs_.begin()) return nullptr;
  Slab* s = *(it - 1);
  return less(node, s->end) ? s : nullptr;
}

SlabPool::Slab* SlabPool::OpenSlab() {
  // The first slab by address with room, so what is made next lies near what was made before.
  for (Slab* s : slabs_) {
    if (s->HasRoom()) return s;
  }
  const std::size_t bytes = kHeader + nodeSize_ * nodesPerSlab_;
  char* block = static_cast<char*>(::operator new(bytes));
  auto* s = new (block) Slab{block + kHeader, block + bytes, block + kHeader};
  SKYRAID_POISON(s->begin, bytes - kHeader);
  const auto less = std::less<const Slab*>();
  slabs_.insert(std::upper_bound(slabs_.begin(), slabs_.end(), s, less), s);
  ++empty_;
  slabBytes.fetch_add(bytes, std::memory_order_relaxed);
  return s;
}

void* SlabPool::Take() {
  if (fromOtherThreads_.load(std::memory_order_relaxed) != nullptr) [[unlikely]]
    SettleOtherThreads();
  Slab* s = current_;
  if (s == nullptr || !s->HasRoom()) [[unlikely]]
    s = current_ = OpenSlab();
  if (s->live++ == 0) --empty_;
  ++inUse_;
  void* node;
  if (s->free != nullptr) {
    node = s->free;
    SKYRAID_UNPOISON(node, nodeSize_);
    s->free = *static_cast<void**>(node);
  } else {
    node = s->fresh;
    SKYRAID_UNPOISON(node, nodeSize_);
    s->fresh += nodeSize_;
  }
  return node;
}

void SlabPool::Give(void* node) noexcept {
  Slab* s = Find(node);
  if (s == nullptr) {
    ::operator delete(node);
    return;
  }
  *static_cast<void**>(node) = s->free;
  s->free = node;
  SKYRAID_POISON(node, nodeSize_);
  --inUse_;
  if (--s->live == 0 && ++empty_ > keptEmpty_) Release(s);
}

void SlabPool::Release(Slab* slab) noexcept {
  slabs_.erase(std::lower_bound(slabs_.begin(), slabs_.end(), slab, std::less<const Slab*>()));
  if (current_ == slab) current_ = nullptr;
  --empty_;
  const std::size_t bytes = kHeader + nodeSize_ * nodesPerSlab_;
  SKYRAID_UNPOISON(slab->begin, bytes - kHeader);
  slabBytes.fetch_sub(bytes, std::memory_order_relaxed);
  slab->~Slab();
  ::operator delete(static_cast<void*>(slab));
}

void SlabPool::GiveFromAnotherThread(void* node) noexcept {
  void* head = fromOtherThreads_.load(std::memory_order_relaxed);
  do {
    *static_cast<void**>(node) = head;
  } while (!fromOtherThreads_.compare_exchange_weak(head, node, std::memory_order_release, std::memory_order_relaxed));
}

void SlabPool::SettleOtherThreads() noexcept {
  void* node = fromOtherThreads_.exchange(nullptr, std::memory_order_acquire);
  while (node != nullptr) {
    void* next = *static_cast<void**>(node);
    Give(node);
    node = next;
  }
}

}  // namespace engine::detail
