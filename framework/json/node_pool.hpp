#pragma once
// Allocation of nodes and their child lists (an implementation detail of the JSON library).
//
// Documents are made of many small nodes that live and die together. The pool hands them out
// from 64 KiB pages, each page serving one block size; a page that is new, or whose blocks have
// all been freed, hands its blocks out in address order, so the nodes of one tree lie close
// together in the order they were made and every tree of a document costs the same to walk,
// however many trees came before it. A page whose blocks are all freed goes back to the pool
// whole (a freed block of a page that still holds others is handed out again by that page), and
// pages come from 4 MiB segments of the system. A wholly unused segment is kept for the next
// tree; beyond a few, its memory is lent back to the system (which takes it when it needs it),
// and beyond a bound the segment is unmapped.
//
// Threads: each thread has its own pages. A block may be freed on any thread: a block freed on
// another thread than the one that made it is queued to its page and taken back when the making
// thread next needs a page (or, once that thread has ended, when any thread does). So a tree
// built on one thread and freed on another is supported; its memory returns a little later.
//
// Sanitizer builds hand nodes to the plain allocator so that every node stays visible to the
// checks (the pool itself is still tested directly).

#include <atomic>
#include <cstddef>
#include <cstdint>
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

// Block sizes step by kGranule bytes; blocks are aligned to it.
inline constexpr std::size_t kGranule = 8;
inline constexpr std::size_t kMaxPooled = 1024;

void* Allocate(std::size_t bytes);  // 1 <= bytes <= kMaxPooled
// A block of Allocate, on any thread; a null pointer does nothing.
void Free(void* block, std::size_t bytes);
// For measurements: the bytes the pool holds from the system, and the bytes of its pages in use
// (pages holding live blocks, and each thread's current page of a size).
std::size_t MappedBytes();
std::size_t PageBytes();

namespace detail {

inline constexpr std::size_t kClasses = kMaxPooled / kGranule;
inline constexpr std::size_t kPageBytes = std::size_t{64} << 10;

struct FreeBlock {
  FreeBlock* next;
};

struct Heap;

// The header at the start of each page. `owner` and `remote` are shared between threads; the
// rest belongs to the owning heap's thread (or to the holder of the pool's lock for the heap of
// ended threads). `freePages` is the segment's, kept in its first page and guarded by the lock.
struct Page {
  std::atomic<Heap*> owner{nullptr};
  std::atomic<FreeBlock*> remote{nullptr};  // blocks freed on other threads
  FreeBlock* free = nullptr;                // blocks freed on the owning thread
  char* cursor = nullptr;                   // the part never handed out: cursor to end
  char* end = nullptr;
  std::uint32_t used = 0;                   // blocks handed out and not taken back
  std::uint32_t size = 0;
  std::uint32_t sizeClass = 0;
  bool listed = false;  // on the heap's list of pages with room
  Page* prevRoom = nullptr;
  Page* nextRoom = nullptr;
  Page* prevAll = nullptr;
  Page* nextAll = nullptr;
  std::uint64_t freePages = 0;
};

// The pages of one thread (or of the ended threads), by size class.
struct Heap {
  Page* current[kClasses] = {};  // the page blocks of the class come from
  Page* room[kClasses] = {};     // other pages of the class with room
  Page* all = nullptr;           // every page of the heap
  std::uint64_t seenRemote = 0;  // the count of frees on other threads at the last sweep
  Heap* nextSpare = nullptr;
};

// The heap of this thread; null before its first block and after its end.
extern __thread Heap* tHeap;

void* AllocateSlow(std::size_t sizeClass);
void FreeSlow(Page* page, FreeBlock* block);

inline std::size_t ClassOf(std::size_t bytes) { return bytes == 0 ? 0 : (bytes - 1) / kGranule; }
inline Page* PageOf(const void* block) {
  return reinterpret_cast<Page*>(reinterpret_cast<std::uintptr_t>(block) & ~(kPageBytes - 1));
}
inline bool HasRoom(const Page* page) {
  return page->free != nullptr || page->cursor + page->size <= page->end;
}
inline void* TakeBlock(Page* page) {
  ++page->used;
  if (FreeBlock* block = page->free) {
    page->free = block->next;
    return block;
  }
  void* block = page->cursor;
  page->cursor += page->size;
  return block;
}

}  // namespace detail

inline void* Allocate(std::size_t bytes) {
  const std::size_t sizeClass = detail::ClassOf(bytes);
  if (detail::Heap* heap = detail::tHeap) [[likely]] {
    detail::Page* page = heap->current[sizeClass];
    if (page && detail::HasRoom(page)) [[likely]] return detail::TakeBlock(page);
  }
  return detail::AllocateSlow(sizeClass);
}

inline void Free(void* block, std::size_t) {
  if (!block) return;
  detail::Page* page = detail::PageOf(block);
  auto* freed = static_cast<detail::FreeBlock*>(block);
  detail::Heap* heap = detail::tHeap;
  if (heap && page->owner.load(std::memory_order_relaxed) == heap) [[likely]] {
    freed->next = page->free;
    page->free = freed;
    // Only the last block of a page, or the first freed of a full page, needs more.
    if (--page->used != 0 && (page->listed || heap->current[page->sizeClass] == page)) [[likely]] return;
  }
  detail::FreeSlow(page, freed);
}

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
