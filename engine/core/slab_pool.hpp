#pragma once
// Nodes of one size carved from slabs of many: what is made together lies together, apart from
// everything else on the heap.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define SKYRAID_SLAB_POISON(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define SKYRAID_SLAB_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#else
#define SKYRAID_SLAB_POISON(p, n) ((void)(p), (void)(n))
#define SKYRAID_SLAB_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace engine::detail {

// A slab is one block of `nodesPerSlab` nodes. A new slab hands its nodes out in address
// order; a node let go returns to its own slab, which hands it out again before any untouched
// node. A slab whose nodes are all free is kept for reuse while at most `keptEmptySlabs` are;
// beyond that it is given back at once, so memory falls back after a burst. Free nodes are
// poisoned in sanitizer builds, so a use after free still shows.
//
// Take and Give belong to one thread (the owner); any other thread hands nodes back with
// GiveFromAnotherThread, which the owner settles on its next Take. A node Give does not
// recognise as its own (made by operator new on another thread) is deleted.
class SlabPool {
 public:
  // `nodeAlign` at most alignof(std::max_align_t).
  SlabPool(std::size_t nodeSize, std::size_t nodeAlign, std::size_t nodesPerSlab, std::size_t keptEmptySlabs);
  SlabPool(const SlabPool&) = delete;
  SlabPool& operator=(const SlabPool&) = delete;
  // Gives every slab back: only for a pool whose nodes are all back (the engine's pools live
  // as long as the process).
  ~SlabPool();

  void* Take() {
    Slab* s = current_;
    // The slab handing out is in use and has room, and nothing waits to be settled.
    if (s == nullptr || s->live == 0 || fromOtherThreads_.load(std::memory_order_relaxed) != nullptr) [[unlikely]]
      return TakeSlow();
    void* node;
    if (s->free != nullptr) {
      node = s->free;
      SKYRAID_SLAB_UNPOISON(node, nodeSize_);
      s->free = *static_cast<void**>(node);
    } else if (s->fresh != s->end) {
      node = s->fresh;
      SKYRAID_SLAB_UNPOISON(node, nodeSize_);
      s->fresh += nodeSize_;
    } else [[unlikely]] {
      return TakeSlow();
    }
    ++s->live;
    return node;
  }
  void Give(void* node) noexcept {
    Slab* s = current_;
    const auto less = std::less<const void*>();
    // Most nodes go back to the slab handing out, which keeps others in use.
    if (s == nullptr || less(node, s->begin) || !less(node, s->end) || s->live == 1) [[unlikely]] {
      GiveSlow(node);
      return;
    }
    --s->live;
    *static_cast<void**>(node) = s->free;
    s->free = node;
    SKYRAID_SLAB_POISON(node, nodeSize_);
  }
  void GiveFromAnotherThread(void* node) noexcept;

  std::size_t slabCount() const { return slabs_.size(); }
  std::size_t nodesInUse() const;

 private:
  // The header sits at the start of its block; the nodes follow it.
  struct Slab {
    char* begin;  // first node
    char* end;    // past the last node
    char* fresh;  // first node never handed out
    void* free = nullptr;
    std::size_t live = 0;

    bool HasRoom() const { return free != nullptr || fresh != end; }
  };
  void* TakeSlow();
  void GiveSlow(void* node) noexcept;
  Slab* Find(const void* node) const noexcept;
  Slab* OpenSlab();
  void Release(Slab* slab) noexcept;
  void SettleOtherThreads() noexcept;

  std::size_t nodeSize_;
  std::size_t nodesPerSlab_;
  std::size_t keptEmpty_;
  std::vector<Slab*> slabs_;  // by address
  Slab* current_ = nullptr;
  std::size_t empty_ = 0;
  std::atomic<void*> fromOtherThreads_{nullptr};
};

// Bytes held in slabs by every pool of the process (owner threads' view).
std::size_t SlabBytes();

}  // namespace engine::detail
