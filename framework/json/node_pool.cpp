#include "framework/json/node_pool.hpp"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace VelPlugin::Data::Json::pool {

namespace {

constexpr std::size_t kClasses = kMaxPooled / kGranule;
// Chunks are huge-page sized and aligned: trees span many chunks' worth of small blocks, and
// fewer pages mean fewer address-translation misses when they are walked.
constexpr std::size_t kChunkBytes = 2 * 1024 * 1024;

struct FreeBlock {
  FreeBlock* next;
};

// Chunks stay reachable from here for the whole run.
struct Chunks {
  std::mutex mutex;
  std::vector<void*> all;
};
Chunks& AllChunks() {
  static Chunks* chunks = new Chunks();
  return *chunks;
}

struct ThreadLists {
  FreeBlock* heads[kClasses] = {};
  char* cursor = nullptr;  // the unused end of the current chunk
  std::size_t left = 0;
};
thread_local ThreadLists lists;

std::size_t ClassOf(std::size_t bytes) { return bytes == 0 ? 0 : (bytes - 1) / kGranule; }

}  // namespace

void* Allocate(std::size_t bytes) {
  std::size_t index = ClassOf(bytes);
  ThreadLists& local = lists;
  if (FreeBlock* block = local.heads[index]) {
    local.heads[index] = block->next;
    if (block->next) {
      // The next block handed out, which is written at once.
      __builtin_prefetch(block->next, 1);
      __builtin_prefetch(reinterpret_cast<char*>(block->next) + 48, 1);
    }
    return block;
  }
  std::size_t size = (index + 1) * kGranule;
  // Blocks of 64 bytes and more start on a 32-byte boundary, so that none spans one cache
  // line more than its size needs.
  if (size >= 64 && (reinterpret_cast<std::uintptr_t>(local.cursor) & 31) != 0 && local.left >= kGranule) {
    local.cursor += kGranule;
    local.left -= kGranule;
  }
  if (local.left < size) {
    void* chunk = std::aligned_alloc(kChunkBytes, kChunkBytes);
    if (!chunk) throw std::bad_alloc();
    madvise(chunk, kChunkBytes, MADV_HUGEPAGE);
    {
      Chunks& chunks = AllChunks();
      std::lock_guard lock(chunks.mutex);
      chunks.all.push_back(chunk);
    }
    local.cursor = static_cast<char*>(chunk);
    local.left = kChunkBytes;
  }
  void* block = local.cursor;
  local.cursor += size;
  local.left -= size;
  return block;
}

void Free(void* block, std::size_t bytes) {
  if (!block) return;
  std::size_t index = ClassOf(bytes);
  ThreadLists& local = lists;
  auto* freed = static_cast<FreeBlock*>(block);
  freed->next = local.heads[index];
  local.heads[index] = freed;
}

}  // namespace VelPlugin::Data::Json::pool
