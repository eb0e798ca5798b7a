#pragma once
// Pair finding for the 2D physics world. Proxies are kept between steps, bucketed by layer;
// the world tells the broad phase only about proxies that moved, changed layer, came or went.
// For every pair of layers that collide, the smaller bucket is put in a uniform grid (or, when
// tiny, scanned directly) and the larger one queried against it; a pair of layers neither of
// whose buckets changed since the last search keeps the pairs it had. Layers that do not
// collide cost nothing, so thousands of bullets that only meet a few targets stay cheap.
//
// Setting the layer matrix: everything collides by default, so a battle must switch off every
// pair of layers that never meets (bullets with bullets above all, and a bullet layer with
// itself) and keep on only the pairs the game tests (enemy bullets with the plane, player
// bullets with enemies). A layer that meets itself makes its bucket cross itself: with
// thousands of proxies that is the costliest case, and the broad phase logs a warning once
// per layer when a layer holding kCrowdedLayer proxies or more meets itself.

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/physics/shapes.hpp"

namespace engine::physics {

inline constexpr int kLayerCount = 32;
inline constexpr std::size_t kCrowdedLayer = 2000;

// Which layers collide with which; symmetric; everything collides by default.
class LayerMatrix {
 public:
  LayerMatrix();
  void Set(int a, int b, bool collide);
  bool Collide(int a, int b) const;
  void Reset();

 private:
  std::bitset<kLayerCount * kLayerCount> bits_;
};

class BroadPhase {
 public:
  using Pairs = std::vector<std::pair<int, int>>;

  // Proxies are named by small non-negative ids the caller chooses (the world's collider
  // slots). Set puts proxy `id` on `layer` with `box`, adding it when new; a layer outside
  // 0..31 keeps it in no bucket (it meets nothing).
  void Set(int id, const Aabb& box, int layer) {
    // The common case inline: a proxy that stays on its layer moved.
    if (id >= 0 && static_cast<std::size_t>(id) < where_.size() && layer >= 0 && layer < kLayerCount) {
      const Where& w = where_[static_cast<std::size_t>(id)];
      if (w.layer == layer) {
        Aabb& held = buckets_[layer][static_cast<std::size_t>(w.index)].box;
        if (held.min.x != box.min.x || held.min.y != box.min.y || held.max.x != box.max.x ||
            held.max.y != box.max.y) {
          held = box;
          changed_ |= std::uint32_t{1} << layer;
        }
        return;
      }
    }
    Place(id, box, layer);
  }
  void Remove(int id);
  // The proxy named `from` is named `to` from now on; `to` must name no proxy.
  void Rename(int from, int to);
  void Clear();
  std::size_t size() const { return count_; }

  // Sets `pairs` to every pair of proxies whose boxes overlap and whose layers collide, each
  // once as (i, j) with i < j (ids), in no particular order.
  void FindPairs(const LayerMatrix& matrix, Pairs& pairs);
  // Crowded layers are reported again (a new engine).
  void ResetWarnings() { warnedCrowded_.reset(); }

 private:
  struct Member {
    Aabb box;
    int id;
  };
  static constexpr int kNoProxy = -2;
  struct Where {
    int layer = kNoProxy;  // -1: a proxy in no bucket; kNoProxy: no proxy of that id
    int index = -1;        // in its bucket
  };
  struct Cell {
    std::int64_t key;
    int member;
  };
  void Place(int id, const Aabb& box, int layer);
  void Detach(Where& w);
  void Cross(const std::vector<Member>& small, const std::vector<Member>& large, bool same, Pairs& out);

  std::vector<Member> buckets_[kLayerCount];
  std::vector<Where> where_;
  std::size_t count_ = 0;
  std::uint32_t changed_ = ~std::uint32_t{0};  // a bit per layer: its bucket changed since the last search
  // The last search's pairs of each pair of layers (a <= b, index a * kLayerCount + b), and
  // whether they still hold.
  std::vector<Pairs> held_ = std::vector<Pairs>(kLayerCount * kLayerCount);
  std::bitset<kLayerCount * kLayerCount> holds_;
  std::vector<Cell> cells_;  // sorted by key
  // Where each key's run of cells_ starts and ends: open addressing, a power of two in size.
  struct Run {
    std::int64_t key;
    int begin = -1;  // -1: an empty entry
    int end = -1;
  };
  std::vector<Run> runs_;
  std::vector<Aabb> smallBoxes_;
  std::vector<int> oversized_;
  std::bitset<kLayerCount> warnedCrowded_;
};

}  // namespace engine::physics
