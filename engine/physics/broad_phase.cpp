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

std::uint32_t Bit(int layer) { return std::uint32_t{1} << layer; }

// Aabb::Overlaps without its early outs: in a scan of bullets spread at random, each of the
// four tests alone is a coin toss for the branch predictor, all four together mostly false.
bool OverlapsFlat(const Aabb& a, const Aabb& b) {
  return static_cast<bool>(static_cast<int>(a.min.x <= b.max.x) & static_cast<int>(b.min.x <= a.max.x) &
                           static_cast<int>(a.min.y <= b.max.y) & static_cast<int>(b.min.y <= a.max.y));
}

bool SameBox(const Aabb& a, const Aabb& b) {
  return a.min.x == b.min.x && a.min.y == b.min.y && a.max.x == b.max.x && a.max.y == b.max.y;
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

void BroadPhase::Detach(Where& w) {
  if (w.layer >= 0) {
    std::vector<Member>& bucket = buckets_[w.layer];
    const auto index = static_cast<std::size_t>(w.index);
    if (index + 1 != bucket.size()) {
      bucket[index] = bucket.back();
      where_[static_cast<std::size_t>(bucket[index].id)].index = w.index;
    }
    bucket.pop_back();
    changed_ |= Bit(w.layer);
  }
  w.layer = -1;
  w.index = -1;
}

void BroadPhase::Place(int id, const Aabb& box, int layer) {
  if (id < 0) return;
  if (layer < 0 || layer >= kLayerCount) layer = -1;
  const auto at = static_cast<std::size_t>(id);
  if (at >= where_.size()) where_.resize(at + 1);
  Where& w = where_[at];
  if (w.layer == kNoProxy) {
    ++count_;
    w.layer = -1;
  } else if (w.layer == layer) {
    if (layer >= 0) {
      Member& m = buckets_[layer][static_cast<std::size_t>(w.index)];
      if (!SameBox(m.box, box)) {
        m.box = box;
        changed_ |= Bit(layer);
      }
    }
    return;
  } else {
    Detach(w);
  }
  if (layer < 0) return;
  w.layer = layer;
  w.index = static_cast<int>(buckets_[layer].size());
  buckets_[layer].push_back({box, id});
  changed_ |= Bit(layer);
}

void BroadPhase::Remove(int id) {
  if (id < 0 || static_cast<std::size_t>(id) >= where_.size()) return;
  Where& w = where_[static_cast<std::size_t>(id)];
  if (w.layer == kNoProxy) return;
  Detach(w);
  w.layer = kNoProxy;
  --count_;
}

void BroadPhase::Rename(int from, int to) {
  if (from == to || from < 0 || to < 0 || static_cast<std::size_t>(from) >= where_.size()) return;
  const Where w = where_[static_cast<std::size_t>(from)];
  if (w.layer == kNoProxy) return;
  if (static_cast<std::size_t>(to) >= where_.size()) where_.resize(static_cast<std::size_t>(to) + 1);
  Remove(to);
  where_[static_cast<std::size_t>(to)] = w;
  where_[static_cast<std::size_t>(from)] = Where{};
  if (w.layer >= 0) {
    buckets_[w.layer][static_cast<std::size_t>(w.index)].id = to;
    changed_ |= Bit(w.layer);  // the pairs held for the layer name the old id
  }
}

void BroadPhase::Clear() {
  for (auto& bucket : buckets_) bucket.clear();
  where_.clear();
  count_ = 0;
  changed_ = ~std::uint32_t{0};
  holds_.reset();
}

void BroadPhase::FindPairs(const LayerMatrix& matrix, Pairs& pairs) {
  pairs.clear();
  std::bitset<kLayerCount * kLayerCount> visited;
  for (int a = 0; a < kLayerCount; ++a) {
    const std::vector<Member>& first = buckets_[a];
    if (first.empty()) continue;
    for (int b = a; b < kLayerCount; ++b) {
      const std::vector<Member>& second = buckets_[b];
      if (second.empty() || !matrix.Collide(a, b)) continue;
      const auto slot = static_cast<std::size_t>(a * kLayerCount + b);
      visited.set(slot);
      Pairs& held = held_[slot];
      if (a == b && first.size() >= kCrowdedLayer && !warnedCrowded_[static_cast<std::size_t>(a)]) {
        warnedCrowded_.set(static_cast<std::size_t>(a));
        Log::Warning("Physics2D: layer " + std::to_string(a) + " holds " + std::to_string(first.size()) +
                     " colliders and collides with itself; switch the pair off in the layer matrix unless "
                     "they must meet");
      }
      if (!holds_[slot] || (changed_ & (Bit(a) | Bit(b))) != 0) {
        held.clear();
        if (a == b) {
          Cross(first, first, true, held);
        } else if (first.size() <= second.size()) {
          Cross(first, second, false, held);
        } else {
          Cross(second, first, false, held);
        }
      }
      pairs.insert(pairs.end(), held.begin(), held.end());
    }
  }
  // Pairs of layers not searched this time may change unseen: they are searched afresh.
  holds_ = visited;
  changed_ = 0;
}

void BroadPhase::Cross(const std::vector<Member>& small, const std::vector<Member>& large, bool same,
                       Pairs& out) {
  auto report = [&](int i, int j) {
    if (i == j) return;
    if (same && i > j) return;  // each pair once within one layer
    out.emplace_back(std::min(i, j), std::max(i, j));
  };
  if (small.size() <= kDirectScan) {
    // A few targets (the plane and its shield) against many bullets: most bullets are far
    // from all of them, which one test against the box around the targets tells.
    smallBoxes_.clear();
    Aabb all = small.front().box;
    for (const Member& m : small) {
      smallBoxes_.push_back(m.box);
      all.min = Vector2::Min(all.min, m.box.min);
      all.max = Vector2::Max(all.max, m.box.max);
    }
    const std::size_t count = small.size();
    for (const Member& mj : large) {
      const Aabb& bj = mj.box;
      if (!OverlapsFlat(all, bj)) continue;
      for (std::size_t k = 0; k < count; ++k) {
        if (OverlapsFlat(smallBoxes_[k], bj)) report(small[k].id, mj.id);
      }
    }
    return;
  }

  // Cell size: the mean of width + height of the gridded boxes, so most span one to four cells.
  double extent = 0.0;
  for (const Member& m : small) {
    extent += static_cast<double>(m.box.max.x - m.box.min.x) + static_cast<double>(m.box.max.y - m.box.min.y);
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
  for (int k = 0, n = static_cast<int>(small.size()); k < n; ++k) {
    Span s = span(small[static_cast<std::size_t>(k)].box);
    if (s.oversized()) {
      oversized_.push_back(k);
      continue;
    }
    for (std::int64_t x = s.x0; x <= s.x1; ++x) {
      for (std::int64_t y = s.y0; y <= s.y1; ++y) cells_.push_back({CellKey(x, y), k});
    }
  }
  std::sort(cells_.begin(), cells_.end(), [](const Cell& l, const Cell& r) {
    return l.key != r.key ? l.key < r.key : l.member < r.member;
  });
  // The runs of equal keys in a table, so a query finds its cell at once.
  std::size_t tableSize = 16;
  while (tableSize < cells_.size() * 2) tableSize *= 2;
  runs_.assign(tableSize, Run{});
  const std::size_t mask = tableSize - 1;
  auto slotOf = [mask](std::int64_t key) {
    return static_cast<std::size_t>((static_cast<std::uint64_t>(key) * 0x9E3779B97F4A7C15ull) >> 20) & mask;
  };
  for (int k = 0, n = static_cast<int>(cells_.size()); k < n;) {
    const std::int64_t key = cells_[static_cast<std::size_t>(k)].key;
    int end = k + 1;
    while (end < n && cells_[static_cast<std::size_t>(end)].key == key) ++end;
    std::size_t at = slotOf(key);
    while (runs_[at].begin >= 0) at = (at + 1) & mask;
    runs_[at] = {key, k, end};
    k = end;
  }
  auto find = [&](std::int64_t key) -> const Run* {
    for (std::size_t at = slotOf(key);; at = (at + 1) & mask) {
      const Run& run = runs_[at];
      if (run.begin < 0) return nullptr;
      if (run.key == key) return &run;
    }
  };

  for (const Member& mj : large) {
    const Aabb& bj = mj.box;
    Span s = span(bj);
    if (s.oversized()) {
      for (const Member& mi : small) {
        if (mi.box.Overlaps(bj)) report(mi.id, mj.id);
      }
      continue;
    }
    for (int k : oversized_) {
      const Member& mi = small[static_cast<std::size_t>(k)];
      if (mi.box.Overlaps(bj)) report(mi.id, mj.id);
    }
    for (std::int64_t x = s.x0; x <= s.x1; ++x) {
      for (std::int64_t y = s.y0; y <= s.y1; ++y) {
        const Run* run = find(CellKey(x, y));
        if (!run) continue;
        for (int c = run->begin; c < run->end; ++c) {
          const Member& mi = small[static_cast<std::size_t>(cells_[static_cast<std::size_t>(c)].member)];
          const Aabb& bi = mi.box;
          if (!bi.Overlaps(bj)) continue;
          // Report a pair only in the cell holding the lower-left corner of the boxes'
          // overlap, so a pair sharing several cells is reported once.
          if (CellOf(std::max(bi.min.x, bj.min.x), inverse) != x ||
              CellOf(std::max(bi.min.y, bj.min.y), inverse) != y) {
            continue;
          }
          report(mi.id, mj.id);
        }
      }
    }
  }
}

}  // namespace engine::physics
