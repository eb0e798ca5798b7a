#include "framework/json/node_pool.hpp"

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

namespace VelPlugin::Data::Json::pool {

namespace detail {
__thread Heap* tHeap = nullptr;
}  // namespace detail

using namespace detail;

namespace {

constexpr std::size_t kPagesPerSegment = 64;
constexpr std::size_t kSegmentBytes = kPageBytes * kPagesPerSegment;
// Wholly unused segments kept for the next tree as they are; beyond them, up to kLentSegments
// more stay mapped with their memory lent back to the system (the system takes it when it needs
// it, and a segment it has not taken costs nothing to use again); beyond those, segments are
// unmapped. A segment is lent whole, header included: lending part of a huge page would split it
// into small pages for good, and a tree in small pages is slower to build and to walk.
constexpr std::size_t kKeptSegments = 4;
constexpr std::size_t kLentSegments = 60;
constexpr std::uint64_t kAllPages = ~std::uint64_t{0};

constexpr std::size_t kHeaderBytes = (sizeof(Page) + 63) / 64 * 64;
static_assert(kHeaderBytes <= 256);

char* PageStart(Page* page) { return reinterpret_cast<char*>(page) + kHeaderBytes; }
Page* SegmentOf(Page* page) {
  return reinterpret_cast<Page*>(reinterpret_cast<std::uintptr_t>(page) & ~(kSegmentBytes - 1));
}

// A segment of the system. Its header (the first page's) holds which of its pages are free,
// except while its memory is lent: then all are, and the header is made again when the segment
// is next used (the system may have taken the memory and give it back zeroed).
struct Segment {
  Page* header;
  bool lent = false;
};

// Everything shared, under one lock: the segments, the heap of ended threads and the heaps
// left by ended threads for new ones.
struct Global {
  std::mutex mutex;
  std::vector<Segment> segments;
  std::size_t unusedSegments = 0;
  Heap orphans;
  Heap* spareHeaps = nullptr;
  std::atomic<std::size_t> mappedBytes{0};
  std::atomic<std::size_t> pageBytes{0};  // of the pages given to heaps
  // Frees on other threads than the owner's, ever: a heap that has seen every one has nothing
  // queued.
  std::atomic<std::uint64_t> remoteFrees{0};
};
Global& TheGlobal() {
  static Global* global = new Global();  // lives for the whole run: blocks may die at exit
  return *global;
}

// ---- segments (under the lock) ----

Page* MapSegment(Global& g) {
  // Twice the size, trimmed to an aligned segment.
  void* raw = mmap(nullptr, 2 * kSegmentBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) throw std::bad_alloc();
  const auto start = reinterpret_cast<std::uintptr_t>(raw);
  const std::uintptr_t aligned = (start + kSegmentBytes - 1) & ~(kSegmentBytes - 1);
  if (aligned > start) munmap(raw, aligned - start);
  const std::uintptr_t tail = aligned + kSegmentBytes;
  if (start + 2 * kSegmentBytes > tail) munmap(reinterpret_cast<void*>(tail), start + 2 * kSegmentBytes - tail);
  madvise(reinterpret_cast<void*>(aligned), kSegmentBytes, MADV_HUGEPAGE);
  auto* segment = new (reinterpret_cast<void*>(aligned)) Page();
  segment->freePages = kAllPages;
  g.segments.push_back(Segment{segment});
  g.mappedBytes.fetch_add(kSegmentBytes, std::memory_order_relaxed);
  ++g.unusedSegments;
  return segment;
}

// The first segment with a free page whose memory is at hand, else the first lent one (its
// header made again), else a new one.
Page* SegmentWithRoom(Global& g) {
  Segment* lent = nullptr;
  for (Segment& candidate : g.segments) {
    if (candidate.lent) {
      if (!lent) lent = &candidate;
    } else if (candidate.header->freePages != 0) {
      return candidate.header;
    }
  }
  if (!lent) return MapSegment(g);
  lent->lent = false;
  Page* segment = new (lent->header) Page();
  segment->freePages = kAllPages;
  return segment;
}

Page* TakePageLocked(Global& g) {
  Page* segment = SegmentWithRoom(g);
  if (segment->freePages == kAllPages) --g.unusedSegments;
  const int index = __builtin_ctzll(segment->freePages);
  segment->freePages &= ~(std::uint64_t{1} << index);
  g.pageBytes.fetch_add(kPageBytes, std::memory_order_relaxed);
  char* at = reinterpret_cast<char*>(segment) + static_cast<std::size_t>(index) * kPageBytes;
  if (index == 0) return segment;  // its header is already made; the page fields are reset below
  return new (at) Page();
}

void GivePageLocked(Global& g, Page* page) {
  Page* segment = SegmentOf(page);
  const auto index = static_cast<std::size_t>(reinterpret_cast<char*>(page) - reinterpret_cast<char*>(segment)) / kPageBytes;
  segment->freePages |= std::uint64_t{1} << index;
  g.pageBytes.fetch_sub(kPageBytes, std::memory_order_relaxed);
  if (segment->freePages != kAllPages) return;
  auto slot = std::find_if(g.segments.begin(), g.segments.end(),
                           [&](const Segment& s) { return s.header == segment; });
  if (g.unusedSegments < kKeptSegments + kLentSegments) {
    if (g.unusedSegments >= kKeptSegments) {
      madvise(segment, kSegmentBytes, MADV_FREE);
      slot->lent = true;
    }
    ++g.unusedSegments;
    return;
  }
  *slot = g.segments.back();
  g.segments.pop_back();
  munmap(segment, kSegmentBytes);
  g.mappedBytes.fetch_sub(kSegmentBytes, std::memory_order_relaxed);
}

// ---- heap lists (owner only) ----

void LinkRoom(Heap& heap, Page* page) {
  page->listed = true;
  page->prevRoom = nullptr;
  page->nextRoom = heap.room[page->sizeClass];
  if (page->nextRoom) page->nextRoom->prevRoom = page;
  heap.room[page->sizeClass] = page;
}

void UnlinkRoom(Heap& heap, Page* page) {
  if (!page->listed) return;
  page->listed = false;
  if (page->prevRoom) page->prevRoom->nextRoom = page->nextRoom;
  else heap.room[page->sizeClass] = page->nextRoom;
  if (page->nextRoom) page->nextRoom->prevRoom = page->prevRoom;
}

void LinkAll(Heap& heap, Page* page) {
  page->prevAll = nullptr;
  page->nextAll = heap.all;
  if (heap.all) heap.all->prevAll = page;
  heap.all = page;
}

void UnlinkAll(Heap& heap, Page* page) {
  if (page->prevAll) page->prevAll->nextAll = page->nextAll;
  else heap.all = page->nextAll;
  if (page->nextAll) page->nextAll->prevAll = page->prevAll;
}

// The page's blocks freed on other threads, taken back.
void TakeRemote(Page* page) {
  FreeBlock* block = page->remote.exchange(nullptr, std::memory_order_acquire);
  while (block) {
    FreeBlock* next = block->next;
    block->next = page->free;
    page->free = block;
    --page->used;
    block = next;
  }
}

// A page none of whose blocks is in use: the current page of its class starts over in place,
// any other goes back to its segment.
void Emptied(Heap& heap, Page* page, bool locked) {
  if (heap.current[page->sizeClass] == page) {
    page->free = nullptr;
    page->cursor = PageStart(page);
    return;
  }
  UnlinkRoom(heap, page);
  UnlinkAll(heap, page);
  page->owner.store(nullptr, std::memory_order_relaxed);
  Global& g = TheGlobal();
  if (locked) {
    GivePageLocked(g, page);
  } else {
    std::lock_guard lock(g.mutex);
    GivePageLocked(g, page);
  }
}

// Takes back every block freed on other threads into the heap's pages.
void Sweep(Heap& heap, bool locked) {
  Global& g = TheGlobal();
  const std::uint64_t seen = g.remoteFrees.load(std::memory_order_acquire);
  if (seen == heap.seenRemote) return;
  heap.seenRemote = seen;
  for (Page* page = heap.all; page;) {
    Page* next = page->nextAll;
    if (page->remote.load(std::memory_order_relaxed)) {
      TakeRemote(page);
      if (page->used == 0) Emptied(heap, page, locked);
      else if (!page->listed && heap.current[page->sizeClass] != page) LinkRoom(heap, page);
    }
    page = next;
  }
}

void StartPage(Heap& heap, Page* page, std::size_t sizeClass) {
  page->free = nullptr;
  page->remote.store(nullptr, std::memory_order_relaxed);
  page->size = static_cast<std::uint32_t>((sizeClass + 1) * kGranule);
  page->sizeClass = static_cast<std::uint32_t>(sizeClass);
  page->cursor = PageStart(page);
  page->end = reinterpret_cast<char*>(page) + kPageBytes;
  page->used = 0;
  page->listed = false;
  page->owner.store(&heap, std::memory_order_release);
  LinkAll(heap, page);
}


// A block of the class when the current page has no room. `locked`: the caller holds the lock
// (the heap of ended threads).
void* Refill(Heap& heap, std::size_t sizeClass, bool locked) {
  Sweep(heap, locked);
  Page* page = heap.current[sizeClass];
  if (page && HasRoom(page)) return TakeBlock(page);
  if (Page* roomy = heap.room[sizeClass]) {
    UnlinkRoom(heap, roomy);
    heap.current[sizeClass] = roomy;
    return TakeBlock(roomy);
  }
  Global& g = TheGlobal();
  std::unique_lock lock(g.mutex, std::defer_lock);
  if (!locked) lock.lock();
  // Pages of ended threads go back once their blocks have died.
  if (&heap != &g.orphans && g.orphans.all) Sweep(g.orphans, true);
  Page* fresh = TakePageLocked(g);
  if (lock.owns_lock()) lock.unlock();
  StartPage(heap, fresh, sizeClass);
  heap.current[sizeClass] = fresh;
  return TakeBlock(fresh);
}

// ---- threads ----

// Hands an ending thread's pages to the heap of ended threads and keeps the heap for a new
// thread.
void Retire(Heap* heap) {
  Global& g = TheGlobal();
  std::lock_guard lock(g.mutex);
  for (std::size_t c = 0; c < kClasses; ++c) heap->current[c] = nullptr;
  for (Page* page = heap->all; page;) {
    Page* next = page->nextAll;
    TakeRemote(page);
    UnlinkRoom(*heap, page);
    UnlinkAll(*heap, page);
    if (page->used == 0) {
      page->owner.store(nullptr, std::memory_order_relaxed);
      GivePageLocked(g, page);
    } else {
      page->owner.store(&g.orphans, std::memory_order_release);
      LinkAll(g.orphans, page);
      if (HasRoom(page)) LinkRoom(g.orphans, page);
    }
    page = next;
  }
  *heap = Heap();
  heap->nextSpare = g.spareHeaps;
  g.spareHeaps = heap;
}

thread_local bool tEnded = false;

struct HeapOfThread {
  Heap* heap = nullptr;
  ~HeapOfThread() {
    tEnded = true;
    tHeap = nullptr;
    if (heap) Retire(heap);
  }
};
thread_local HeapOfThread tHeapOfThread;

Heap* StartHeap() {
  if (tEnded) return nullptr;
  Global& g = TheGlobal();
  Heap* heap;
  {
    std::lock_guard lock(g.mutex);
    heap = g.spareHeaps;
    if (heap) g.spareHeaps = heap->nextSpare;
  }
  if (!heap) heap = new Heap();
  heap->nextSpare = nullptr;
  heap->seenRemote = g.remoteFrees.load(std::memory_order_acquire);
  tHeapOfThread.heap = heap;
  tHeap = heap;
  return heap;
}


}  // namespace

namespace detail {

void* AllocateSlow(std::size_t sizeClass) {
  Heap* heap = tHeap;
  if (!heap) heap = StartHeap();
  if (!heap) {
    // A thread past its end (a node made by another thread-local's destructor).
    Global& g = TheGlobal();
    std::lock_guard lock(g.mutex);
    Page* page = g.orphans.current[sizeClass];
    if (page && HasRoom(page)) return TakeBlock(page);
    return Refill(g.orphans, sizeClass, true);
  }
  Page* page = heap->current[sizeClass];
  if (page && HasRoom(page)) return TakeBlock(page);
  return Refill(*heap, sizeClass, false);
}

void FreeSlow(Page* page, FreeBlock* freed) {
  Heap* heap = tHeap;
  if (heap && page->owner.load(std::memory_order_relaxed) == heap) {
    // The last block of the page, or the first freed of a page that was full.
    if (page->used == 0) Emptied(*heap, page, false);
    else LinkRoom(*heap, page);
    return;
  }
  // Made by another thread (or by one that has ended): queued to the page.
  FreeBlock* head = page->remote.load(std::memory_order_relaxed);
  do {
    freed->next = head;
  } while (!page->remote.compare_exchange_weak(head, freed, std::memory_order_release, std::memory_order_relaxed));
  TheGlobal().remoteFrees.fetch_add(1, std::memory_order_release);
}

}  // namespace detail

std::size_t MappedBytes() { return TheGlobal().mappedBytes.load(std::memory_order_relaxed); }
std::size_t PageBytes() { return TheGlobal().pageBytes.load(std::memory_order_relaxed); }

}  // namespace VelPlugin::Data::Json::pool
