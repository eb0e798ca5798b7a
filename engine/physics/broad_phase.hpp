#pragma once
// Pair finding for the 2D physics world. Proxies are bucketed by layer; for every pair of
// layers that collide, the smaller bucket is put in a uniform grid (or, when tiny, scanned
// directly) and the larger one queried against it. Layers that do not collide cost nothing,
// so thousands of bullets that only meet a few targets stay cheap.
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
#include <functional>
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

struct Proxy {
  Aabb box;
  int layer = 0;
};

class BroadPhase {
 public:
  using Pairs = std::vector<std::pair<int, int>>;
  // Sets `pairs` to every pair of proxies whose boxes overlap and whose layers collide, each
  // once as (i, j) with i < j, indices into `proxies`. Proxies with a layer outside 0..31 are
  // skipped.
  void FindPairs(const std::vector<Proxy>& proxies, const LayerMatrix& matrix, Pairs& pairs);
  // The same pairs, handed to onPair(i, j) one by one.
  void FindPairs(const std::vector<Proxy>& proxies, const LayerMatrix& matrix,
                 const std::function<void(int, int)>& onPair);
  // Crowded layers are reported again (a new engine).
  void ResetWarnings() { warnedCrowded_.reset(); }

 private:
  struct Cell {
    std::int64_t key;
    int proxy;
  };
  void Cross(const std::vector<Proxy>& proxies, const std::vector<int>& small,
             const std::vector<int>& large, bool same, Pairs& out);

  std::vector<int> buckets_[kLayerCount];
  std::vector<Cell> cells_;
  std::vector<Aabb> smallBoxes_;
  std::vector<int> oversized_;
  Pairs scratch_;
  std::bitset<kLayerCount> warnedCrowded_;
};

}  // namespace engine::physics
