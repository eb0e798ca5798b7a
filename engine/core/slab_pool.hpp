#pragma once
// Nodes of one size carved from slabs of many: what is made together lies together, apart from
// everything else on the heap.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::detail {

// A slab is one block of `nodesPerSlab` nodes. A new slab hands its nodes out in address
// order; a node let go returns to its own slab, which hands it out again before any untouched
// node. A slab whose nodes are all free is kept for reuse while at most `keptEmptySlabs` are;
// beyond that it is given back at once, so memory falls back after a burst.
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

  void* Take();
  void Give(void* node) noexcept;
  void GiveFromAnotherThread(void* node) noexcept;

  std::size_t slabCount() const { return slabs_.size(); }
  std::size_t nodesInUse() const { return inUse_; }

 private:
  struct Slab;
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
  std::size_t inUse_ = 0;
  std::atomic<void*> fromOtherThreads_{nullptr};
};

// Bytes held in slabs by every pool of the process (owner threads' view).
std::size_t SlabBytes();

}  // namespace engine::detail
