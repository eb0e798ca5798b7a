/*
 * Carves equal-sized nodes out of large blocks kept sorted by address, so a binary search can find
 * which block a node came from. The owner thread's slow paths open slabs, recycle free nodes and
 * release slabs that fall empty beyond the kept number. Other threads push nodes onto one atomic
 * list, which the owner drains through the same slow give. The count of empty slabs changes on
 * these slow paths alone, because the inline ones turn away when a slab is, or would become,
 * empty.
 */
#include "engine/core/slab_pool.hpp"

#include <algorithm>
#include <new>

namespace engine::detail {
namespace {
std::atomic<std::size_t> slabBytes{0};

constexpr std::size_t RoundUp(std::size_t n, std::size_t to) { return (n + to - 1) / to * to; }
constexpr std::size_t kHeader = RoundUp(sizeof(void*) * 5, alignof(std::max_align_t));
}  // namespace

// A free node stores the link to the next one in its own first bytes, so a node must hold and
// align a pointer. With 8-byte pointers, size 20 and alignment 4 become max(20, 8) = 20, rounded
// up to 24.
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

std::size_t SlabPool::nodesInUse() const {
  std::size_t n = 0;
  for (const Slab* s : slabs_) n += s->live;
  return n;
}

// With slabs beginning at 1000 and 5000, node 5200 selects the second; the end test then rejects
// addresses in the gap after a slab.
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
  SKYRAID_SLAB_POISON(s->begin, bytes - kHeader);
  slabs_.insert(std::upper_bound(slabs_.begin(), slabs_.end(), s, std::less<const Slab*>()), s);
  ++empty_;
  slabBytes.fetch_add(bytes, std::memory_order_relaxed);
  return s;
}

void* SlabPool::TakeSlow() {
  // Settling comes before current_ is read, since it may release that very slab and set current_
  // to null.
  if (fromOtherThreads_.load(std::memory_order_relaxed) != nullptr) SettleOtherThreads();
  Slab* s = current_;
  if (s == nullptr || !s->HasRoom()) s = current_ = OpenSlab();
  if (s->live++ == 0) --empty_;
  void* node;
  if (s->free != nullptr) {
    node = s->free;
    SKYRAID_SLAB_UNPOISON(node, nodeSize_);
    s->free = *static_cast<void**>(node);
  } else {
    node = s->fresh;
    SKYRAID_SLAB_UNPOISON(node, nodeSize_);
    s->fresh += nodeSize_;
  }
  return node;
}

void SlabPool::GiveSlow(void* node) noexcept {
  Slab* s = Find(node);
  if (s == nullptr) {
    ::operator delete(node);
    return;
  }
  *static_cast<void**>(node) = s->free;
  s->free = node;
  SKYRAID_SLAB_POISON(node, nodeSize_);
  // Release lowers empty_ again, so the count stays at keptEmpty_.
  if (--s->live == 0 && ++empty_ > keptEmpty_) Release(s);
}

void SlabPool::Release(Slab* slab) noexcept {
  slabs_.erase(std::lower_bound(slabs_.begin(), slabs_.end(), slab, std::less<const Slab*>()));
  if (current_ == slab) current_ = nullptr;
  --empty_;
  const std::size_t bytes = kHeader + nodeSize_ * nodesPerSlab_;
  // The allocator gets the block back unpoisoned, so its next user raises no false report.
  SKYRAID_SLAB_UNPOISON(slab->begin, bytes - kHeader);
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
  // Taking the whole list at once pairs with the release in the push, making the links written by
  // other threads visible here.
  void* node = fromOtherThreads_.exchange(nullptr, std::memory_order_acquire);
  while (node != nullptr) {
    // The link is read first because GiveSlow overwrites it or frees the node.
    void* next = *static_cast<void**>(node);
    GiveSlow(node);
    node = next;
  }
}

}  // namespace engine::detail
