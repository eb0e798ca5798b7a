#include "engine/physics/broad_phase.hpp"

#include <algorithm>
#include <cmath>

namespace engine::physics {
namespace {

// Below this many proxies a bucket is scanned directly instead of gridded.
constexpr std::size_t kDirectScan = 12;
// Cells per axis are limited so that a huge box cannot make a query visit millions of cells.
constexpr std::int64_t kMaxCellsPerAxis = 64;

std::int64_t CellKey(std::int64_t cx, std::int64_t cy) {
  return (cx << 32) ^ (cy & 0xffffffffLL);
}

std::int64_t CellOf(float v, float inverse) {
  double c = std::floor(static_cast<double>(v) * inverse);
  return static_cast<std::int64_t>(std::clamp(c, -1e9, 1e9));
}

}  // namespace

LayerMatrix::LayerMatrix() { Reset(); }

void LayerMatrix::Reset() { bits_.set(); }

void LayerMatrix::Set(int a, int b, bool collide) {
  if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) return;
  bits_.set(static_cast<std::size_t>(a * kLayerCount + b), collide);
  bits_.set(static_cast<std::size_t>(b * kLayerCount + a), collide);
}

bool LayerMatrix::Collide(int a, int b) const {
  if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) return false;
  return bits_.test(static_cast<std::size_t>(a * kLayerCount + b));
}

void BroadPhase::FindPairs(const std::vector<Proxy>& proxies, const LayerMatrix& matrix,
                           const std::function<void(int, int)>& onPair) {
  for (auto& bucket : buckets_) bucket.clear();
  for (int i = 0, n = static_cast<int>(proxies.size()); i < n; ++i) {
    int layer = proxies[static_cast<std::size_t>(i)].layer;
    if (layer >= 0 && layer < kLayerCount) buckets_[layer].push_back(i);
  }
  for (int a = 0; a < kLayerCount; ++a) {
    if (buckets_[a].empty()) continue;
    for (int b = a; b < kLayerCount; ++b) {
      if (buckets_[b].empty() || !matrix.Collide(a, b)) continue;
      if (a == b) {
        Cross(proxies, buckets_[a], buckets_[a], true, onPair);
      } else if (buckets_[a].size() <= buckets_[b].size()) {
        Cross(proxies, buckets_[a], buckets_[b], false, onPair);
      } else {
        Cross(proxies, buckets_[b], buckets_[a], false, onPair);
      }
    }
  }
}

void BroadPhase::Cross(const std::vector<Proxy>& proxies, const std::vector<int>& small,
                       const std::vector<int>& large, bool same,
                       const std::function<void(int, int)>& onPair) {
  auto report = [&](int i, int j) {
    if (i == j) return;
    if (same && i > j) return;  // each pair once within one layer
    onPair(std::min(i, j), std::max(i, j));
  };
  if (small.size() <= kDirectScan) {
    for (int j : large) {
      const Aabb& bj = proxies[static_cast<std::size_t>(j)].box;
      for (int i : small) {
        if (proxies[static_cast<std::size_t>(i)].box.Overlaps(bj)) report(i, j);
      }
    }
    return;
  }

  // Cell size: the mean of width + height of the gridded boxes, so most span one to four cells.
  double extent = 0.0;
  for (int i : small) {
    const Aabb& b = proxies[static_cast<std::size_t>(i)].box;
    extent += static_cast<double>(b.max.x - b.min.x) + static_cast<double>(b.max.y - b.min.y);
  }
  double cell = std::max(extent / static_cast<double>(small.size()), 1e-3);
  float inverse = static_cast<float>(1.0 / cell);

  auto span = [&](const Aabb& b) {
    return std::max(CellOf(b.max.x, inverse) - CellOf(b.min.x, inverse),
                    CellOf(b.max.y, inverse) - CellOf(b.min.y, inverse));
  };

  // Boxes that span too many cells stay out of the grid and are tested directly.
  std::vector<int> oversized;
  cells_.clear();
  for (int i : small) {
    const Aabb& b = proxies[static_cast<std::size_t>(i)].box;
    if (span(b) > kMaxCellsPerAxis) {
      oversized.push_back(i);
      continue;
    }
    std::int64_t x0 = CellOf(b.min.x, inverse), x1 = CellOf(b.max.x, inverse);
    std::int64_t y0 = CellOf(b.min.y, inverse), y1 = CellOf(b.max.y, inverse);
    for (std::int64_t x = x0; x <= x1; ++x) {
      for (std::int64_t y = y0; y <= y1; ++y) cells_.push_back({CellKey(x, y), i});
    }
  }
  std::sort(cells_.begin(), cells_.end(), [](const Cell& l, const Cell& r) {
    return l.key != r.key ? l.key < r.key : l.proxy < r.proxy;
  });

  for (int j : large) {
    const Aabb& bj = proxies[static_cast<std::size_t>(j)].box;
    if (span(bj) > kMaxCellsPerAxis) {
      for (int i : small) {
        if (proxies[static_cast<std::size_t>(i)].box.Overlaps(bj)) report(i, j);
      }
      continue;
    }
    for (int i : oversized) {
      if (proxies[static_cast<std::size_t>(i)].box.Overlaps(bj)) report(i, j);
    }
    std::int64_t x0 = CellOf(bj.min.x, inverse), x1 = CellOf(bj.max.x, inverse);
    std::int64_t y0 = CellOf(bj.min.y, inverse), y1 = CellOf(bj.max.y, inverse);
    for (std::int64_t x = x0; x <= x1; ++x) {
      for (std::int64_t y = y0; y <= y1; ++y) {
        std::int64_t key = CellKey(x, y);
        auto it = std::lower_bound(cells_.begin(), cells_.end(), key,
                                   [](const Cell& c, std::int64_t k) { return c.key < k; });
        for (; it != cells_.end() && it->key == key; ++it) {
          int i = it->proxy;
          const Aabb& bi = proxies[static_cast<std::size_t>(i)].box;
          if (!bi.Overlaps(bj)) continue;
          // Report a pair only in the cell holding the lower-left corner of the boxes'
          // overlap, so a pair sharing several cells is reported once.
          if (CellOf(std::max(bi.min.x, bj.min.x), inverse) != x ||
              CellOf(std::max(bi.min.y, bj.min.y), inverse) != y) {
            continue;
          }
          report(i, j);
        }
      }
    }
  }
}

}  // namespace engine::physics
