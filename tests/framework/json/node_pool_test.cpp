#include "framework/json/node_pool.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <vector>

namespace VelPlugin::Data::Json::pool {
namespace {

// Sanitizer builds hand nodes to the plain allocator, so the pool itself is tested directly.
TEST(NodePoolTest, BlocksAreAlignedDisjointAndReusedLastFreedFirst) {
  struct Block {
    char* at;
    std::size_t bytes;
  };
  std::vector<Block> blocks;
  // Enough small blocks to span several chunks.
  for (int i = 0; i < 20000; ++i) {
    std::size_t bytes = 1 + static_cast<std::size_t>(i * 37) % kMaxPooled;
    auto* at = static_cast<char*>(Allocate(bytes));
    ASSERT_EQ(reinterpret_cast<std::uintptr_t>(at) % kGranule, 0u);
    std::memset(at, static_cast<unsigned char>(i), bytes);
    blocks.push_back({at, bytes});
  }
  std::map<char*, std::size_t> byAddress;
  for (const Block& block : blocks) byAddress[block.at] = block.bytes;
  ASSERT_EQ(byAddress.size(), blocks.size());
  for (auto it = byAddress.begin(); std::next(it) != byAddress.end(); ++it) {
    ASSERT_LE(it->first + it->second, std::next(it)->first);
  }
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    ASSERT_EQ(blocks[i].at[blocks[i].bytes - 1], static_cast<char>(static_cast<unsigned char>(i)));
  }
  // A freed block comes back for the next request of its size class, the last freed first.
  Free(blocks[0].at, blocks[0].bytes);
  Free(blocks[1].at, blocks[0].bytes);
  EXPECT_EQ(Allocate(blocks[0].bytes), blocks[1].at);
  EXPECT_EQ(Allocate(blocks[0].bytes), blocks[0].at);
  for (std::size_t i = 2; i < blocks.size(); ++i) Free(blocks[i].at, blocks[i].bytes);
  Free(nullptr, 16);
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
