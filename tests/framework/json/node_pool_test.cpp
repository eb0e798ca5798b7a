#include "framework/json/node_pool.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <thread>
#include <vector>

namespace VelPlugin::Data::Json::pool {
namespace {

constexpr std::size_t kPage = 64 * 1024;

std::uintptr_t PageNumber(const char* at) { return reinterpret_cast<std::uintptr_t>(at) / kPage; }

struct Block {
  char* at;
  std::size_t bytes;
};

void Fill(const Block& block, int seed) { std::memset(block.at, static_cast<unsigned char>(seed), block.bytes); }
bool Intact(const Block& block, int seed) {
  for (std::size_t i = 0; i < block.bytes; ++i) {
    if (block.at[i] != static_cast<char>(static_cast<unsigned char>(seed))) return false;
  }
  return true;
}

// Sanitizer builds hand nodes to the plain allocator, so the pool itself is tested directly.
TEST(NodePoolTest, BlocksAreAlignedDisjointAndKeepTheirContents) {
  std::vector<Block> blocks;
  for (int i = 0; i < 20000; ++i) {
    std::size_t bytes = 1 + static_cast<std::size_t>(i * 37) % kMaxPooled;
    Block block{static_cast<char*>(Allocate(bytes)), bytes};
    ASSERT_EQ(reinterpret_cast<std::uintptr_t>(block.at) % kGranule, 0u);
    Fill(block, i);
    blocks.push_back(block);
  }
  std::map<char*, std::size_t> byAddress;
  for (const Block& block : blocks) byAddress[block.at] = block.bytes;
  ASSERT_EQ(byAddress.size(), blocks.size());
  for (auto it = byAddress.begin(); std::next(it) != byAddress.end(); ++it) {
    ASSERT_LE(it->first + it->second, std::next(it)->first);
  }
  for (std::size_t i = 0; i < blocks.size(); ++i) ASSERT_TRUE(Intact(blocks[i], static_cast<int>(i))) << i;
  for (const Block& block : blocks) Free(block.at, block.bytes);
  Free(nullptr, 16);
}

// Blocks made one after another lie in address order within each page, in every generation: the
// pages of a freed tree go back whole and start over.
TEST(NodePoolTest, SuccessiveTreesAreLaidOutInOrderAndGiveTheirPagesBack) {
  constexpr std::size_t kBytes = 1000;  // a size the library's own nodes do not use
  constexpr int kCount = 3000;          // about 46 pages
  Free(Allocate(kBytes), kBytes);  // the size's current page exists from here on
  const std::size_t baseline = PageBytes();
  for (int generation = 0; generation < 4; ++generation) {
    std::vector<char*> blocks;
    int backwards = 0;
    for (int i = 0; i < kCount; ++i) {
      blocks.push_back(static_cast<char*>(Allocate(kBytes)));
      if (i > 0 && blocks[i] < blocks[i - 1]) ++backwards;
      if (i > 0 && PageNumber(blocks[i]) == PageNumber(blocks[i - 1])) {
        ASSERT_EQ(blocks[i] - blocks[i - 1], static_cast<std::ptrdiff_t>(kBytes)) << generation << " " << i;
      }
    }
    // Only a change of page may step back.
    EXPECT_LE(backwards, static_cast<int>(kCount * kBytes / (kPage - 256)) + 1) << generation;
    EXPECT_GE(PageBytes(), baseline + kCount * kBytes);
    for (char* block : blocks) Free(block, kBytes);
    EXPECT_EQ(PageBytes(), baseline) << generation;
  }
}

// Trees larger than the segments kept as they are reuse segments whose memory was lent back.
TEST(NodePoolTest, LargeTreesComeBackWhole) {
  constexpr std::size_t kBytes = 200;
  constexpr int kCount = 200000;  // about 40 MB: ten segments
  Free(Allocate(kBytes), kBytes);
  const std::size_t baseline = PageBytes();
  for (int generation = 0; generation < 3; ++generation) {
    std::vector<Block> blocks;
    blocks.reserve(kCount);
    for (int i = 0; i < kCount; ++i) {
      blocks.push_back({static_cast<char*>(Allocate(kBytes)), kBytes});
      Fill(blocks.back(), i + generation);
    }
    for (int i = 0; i < kCount; i += 97) ASSERT_TRUE(Intact(blocks[static_cast<std::size_t>(i)], i + generation));
    for (const Block& block : blocks) Free(block.at, block.bytes);
    EXPECT_EQ(PageBytes(), baseline) << generation;
    EXPECT_LE(MappedBytes(), std::size_t{80} << 20);
  }
}

// A long-lived block among short-lived ones keeps its page, but the page's other blocks are
// handed out again: memory stays bounded however long the churn goes on.
TEST(NodePoolTest, LongLivedBlocksDoNotPinGrowingMemory) {
  constexpr std::size_t kBytes = 40;
  std::vector<char*> kept;
  Free(Allocate(kBytes), kBytes);
  std::size_t afterFirstRound = 0;
  for (int round = 0; round < 200; ++round) {
    std::vector<char*> temporary;
    for (int i = 0; i < 5000; ++i) temporary.push_back(static_cast<char*>(Allocate(kBytes)));
    kept.push_back(temporary[static_cast<std::size_t>(round * 7919) % temporary.size()]);
    for (char* block : temporary) {
      if (block != kept.back()) Free(block, kBytes);
    }
    if (round == 0) afterFirstRound = PageBytes();
  }
  EXPECT_LE(PageBytes(), afterFirstRound + 4 * kPage);
  for (char* block : kept) Free(block, kBytes);
}

// Blocks made on one thread and freed on another (while the maker runs on, and after it has
// ended) come back to the pool.
TEST(NodePoolTest, BlocksFreedOnAnotherThreadComeBack) {
  constexpr std::size_t kBytes = 72;
  constexpr int kCount = 20000;
  Free(Allocate(kBytes), kBytes);
  const std::size_t baseline = PageBytes();

  // Made on a worker that then ends, freed here.
  std::vector<Block> blocks;
  std::thread maker([&] {
    for (int i = 0; i < kCount; ++i) {
      Block block{static_cast<char*>(Allocate(kBytes)), kBytes};
      Fill(block, i);
      blocks.push_back(block);
    }
  });
  maker.join();
  for (int i = 0; i < kCount; ++i) ASSERT_TRUE(Intact(blocks[static_cast<std::size_t>(i)], i));
  for (const Block& block : blocks) Free(block.at, block.bytes);
  // The next page this thread needs takes the ended thread's pages back.
  std::vector<char*> mine;
  for (int i = 0; i < kCount; ++i) mine.push_back(static_cast<char*>(Allocate(kBytes)));
  for (char* block : mine) Free(block, kBytes);
  mine.clear();
  EXPECT_LE(PageBytes(), baseline + kPage);

  // Made here, freed by workers at the same time as this thread makes and frees its own.
  for (int i = 0; i < kCount; ++i) mine.push_back(static_cast<char*>(Allocate(kBytes)));
  std::vector<std::thread> freers;
  for (int t = 0; t < 4; ++t) {
    freers.emplace_back([&mine, t] {
      for (std::size_t i = static_cast<std::size_t>(t); i < mine.size(); i += 4) Free(mine[i], kBytes);
    });
  }
  for (int round = 0; round < 50; ++round) {
    std::vector<Block> own;
    for (int i = 0; i < 500; ++i) {
      own.push_back({static_cast<char*>(Allocate(kBytes)), kBytes});
      Fill(own.back(), round);
    }
    for (const Block& block : own) {
      ASSERT_TRUE(Intact(block, round));
      Free(block.at, block.bytes);
    }
  }
  for (std::thread& freer : freers) freer.join();
  mine.clear();
  for (int i = 0; i < kCount; ++i) mine.push_back(static_cast<char*>(Allocate(kBytes)));
  for (char* block : mine) Free(block, kBytes);
  EXPECT_LE(PageBytes(), baseline + kPage);
}

TEST(NodePoolTest, AllocatorServesContainersOfAnySize) {
  std::vector<std::uint64_t, Allocator<std::uint64_t>> numbers;
  for (std::uint64_t i = 0; i < 10000; ++i) numbers.push_back(i * i);  // past the pooled sizes
  for (std::uint64_t i = 0; i < 10000; ++i) ASSERT_EQ(numbers[i], i * i);
  auto node = New<std::vector<int>>(3, 7);
  EXPECT_EQ((*node)[2], 7);
}

}  // namespace
}  // namespace VelPlugin::Data::Json::pool
