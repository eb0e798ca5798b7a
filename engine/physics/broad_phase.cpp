#include "engine/physics/broad_phase.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.hpp"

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

void BroadPhase::FindPairs(const std::vector<Proxy>& proxies, const LayerMatrix& matrix, Pairs& pairs) {
  pairs.clear();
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
        if (buckets_[a].size() >= kCrowdedLayer && !warnedCrowded_[static_cast<std::size_t>(a)]) {
          warnedCrowded_.set(static_cast<std::size_t>(a));
          Log::Warning("Physics2D: layer " + std::to_string(a) + " holds " + std::to_string(buckets_[a].size()) +
                       " colliders and collides with itself; switch the pair off in the layer matrix unless "
                       "they must meet");
        }
        Cross(proxies, buckets_[a], buckets_[a], true, pairs);
      } else if (buckets_[a].size() <= buckets_[b].size()) {
        Cross(proxies, buckets_[a], buckets_[b], false, pairs);
      } else {
        Cross(proxies, buckets_[b], buckets_[a], false, pairs);
      }
    }
  }
}

void BroadPhase::FindPairs(const std::vector<Proxy>& proxies, const LayerMatrix& matrix,
                           const std::function<void(int, int)>& onPair) {
  FindPairs(proxies, matrix, scratch_);
  for (const auto& [i, j] : scratch_) onPair(i, j);
}

void BroadPhase::Cross(const std::vector<Proxy>& proxies, const std::vector<int>& small,
                       const std::vector<int>& large, bool same, Pairs& out) {
  auto report = [&](int i, int j) {
    if (i == j) return;
    if (same && i > j) return;  // each pair once within one layer
    out.emplace_back(std::min(i, j), std::max(i, j));
  };
  auto box = [&](int i) -> const Aabb& { return proxies[static_cast<std::size_t>(i)].box; };
  if (small.size() <= kDirectScan) {
    // A few targets (the plane and its shield) against many bullets: most bullets are far
    // from all of them, which one test against the box around the targets tells.
    smallBoxes_.clear();
    Aabb all = box(small.front());
    for (int i : small) {
      const Aabb& b = box(i);
      smallBoxes_.push_back(b);
      all.min = Vector2::Min(all.min, b.min);
      all.max = Vector2::Max(all.max, b.max);
    }
    const std::size_t count = small.size();
    for (int j : large) {
      const Aabb& bj = box(j);
      if (!all.Overlaps(bj)) continue;
      for (std::size_t k = 0; k < count; ++k) {
        if (smallBoxes_[k].Overlaps(bj)) report(small[k], j);
      }
    }
    return;
  }

  // Cell size: the mean of width + height of the gridded boxes, so most span one to four cells.
  double extent = 0.0;
  for (int i : small) {
    const Aabb& b = box(i);
    extent += static_cast<double>(b.max.x - b.min.x) + static_cast<double>(b.max.y - b.min.y);
  }
  double cell = std::max(extent / static_cast<double>(small.size()), 1e-3);
  float inverse = static_cast<float>(1.0 / cell);

  struct Span {
    std::int64_t x0, x1, y0, y1;
    bool oversized() const { return std::max(x1 - x0, y1 - y0) > kMaxCellsPerAxis; }
  };
  auto span = [&](const Aabb& b) {
    return Span{CellOf(b.min.x, inverse), CellOf(b.max.x, inverse), CellOf(b.min.y, inverse),
                CellOf(b.max.y, inverse)};
  };

  // Boxes that span too many cells stay out of the grid and are tested directly.
  oversized_.clear();
  cells_.clear();
  for (int i : small) {
    Span s = span(box(i));
    if (s.oversized()) {
      oversized_.push_back(i);
      continue;
    }
    for (std::int64_t x = s.x0; x <= s.x1; ++x) {
      for (std::int64_t y = s.y0; y <= s.y1; ++y) cells_.push_back({CellKey(x, y), i});
    }
  }
  std::sort(cells_.begin(), cells_.end(), [](const Cell& l, const Cell& r) {
    return l.key != r.key ? l.key < r.key : l.proxy < r.proxy;
  });

  for (int j : large) {
    const Aabb& bj = box(j);
    Span s = span(bj);
    if (s.oversized()) {
      for (int i : small) {
        if (box(i).Overlaps(bj)) report(i, j);
      }
      continue;
    }
    for (int i : oversized_) {
      if (box(i).Overlaps(bj)) report(i, j);
    }
    for (std::int64_t x = s.x0; x <= s.x1; ++x) {
      for (std::int64_t y = s.y0; y <= s.y1; ++y) {
        std::int64_t key = CellKey(x, y);
        auto it = std::lower_bound(cells_.begin(), cells_.end(), key,
                                   [](const Cell& c, std::int64_t k) { return c.key < k; });
        for (; it != cells_.end() && it->key == key; ++it) {
          int i = it->proxy;
          const Aabb& bi = box(i);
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
