/*
 * Checks shape overlap against cases worked out by hand, and the broad phase against a plain
 * search over pairs. The broad phase tests keep a list of boxes beside the BroadPhase, with the
 * list index as the id, and change both together. ExpectPairs then compares the pairs found with
 * those BruteForce works out from the list, so a change made to one side alone can show up as a
 * failure.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <set>
#include <utility>

#include "engine/physics/broad_phase.hpp"
#include "engine/physics/shapes.hpp"

namespace engine::physics {
namespace {

WorldShape Circle(Vector2 c, float r) {
  WorldShape s;
  s.SetCircle(c, r);
  return s;
}

WorldShape Box(Vector2 c, Vector2 half, float degrees = 0.0f) {
  float rad = degrees * Mathf::Deg2Rad, cs = std::cos(rad), sn = std::sin(rad);
  Vector2 corners[4] = {{-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}};
  // Turns each corner about the origin before moving it by c, so the box spins about its own
  // centre. The new point is built whole before it is assigned, so the second formula still reads
  // the old p.x.
  for (Vector2& p : corners) p = Vector2{p.x * cs - p.y * sn, p.x * sn + p.y * cs} + c;
  WorldShape s;
  s.BeginParts();
  s.AddPart(corners, 4);
  s.FinishParts();
  return s;
}

TEST(ShapesTest, OverlapTable) {
  struct Case {
    const char* what;
    WorldShape a, b;
    bool overlap;
  };
  // The results follow from distances. A circle centred at x = 2.5 is 0.5 from the box edge at x =
  // 2, so a radius of 0.6 reaches it; the centre (2.5, 2.5) is about 0.71 from the corner (2, 2),
  // so 0.6 falls short. Touching counts as overlap.
  const Case cases[] = {
      {"circles apart", Circle({0, 0}, 1), Circle({2.1f, 0}, 1), false},
      {"circles touching", Circle({0, 0}, 1), Circle({2, 0}, 1), true},
      {"circle inside box", Circle({0, 0}, 0.1f), Box({0, 0}, {2, 2}), true},
      {"circle near box edge", Circle({2.5f, 0}, 0.6f), Box({0, 0}, {2, 2}), true},
      {"circle near box corner", Circle({2.5f, 2.5f}, 0.6f), Box({0, 0}, {2, 2}), false},
      {"boxes apart", Box({0, 0}, {1, 1}), Box({2.5f, 0}, {1, 1}), false},
      {"boxes overlapping", Box({0, 0}, {1, 1}), Box({1.5f, 0.5f}, {1, 1}), true},
      // The rotated box's corner reaches 1.41 along x: it meets a box starting at 1.3.
      {"rotated box corner", Box({0, 0}, {1, 1}, 45), Box({2.3f, 0}, {1, 1}), true},
      {"rotated box short", Box({0, 0}, {1, 1}, 45), Box({2.5f, 0}, {1, 1}), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Overlap(c.a, c.b), c.overlap) << c.what;
    EXPECT_EQ(Overlap(c.b, c.a), c.overlap) << c.what << " (swapped)";
  }
}

TEST(ShapesTest, TriangulatesConcavePolygons) {
  // An L shape: its notch at the top right is empty.
  std::vector<Vector2> l = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
  Triangulation t = Triangulate(l);
  ASSERT_TRUE(t.error.empty()) << t.error;
  // A simple polygon of n points splits into n - 2 triangles: 6 points give 4.
  EXPECT_EQ(t.triangles.size(), 4u);
  WorldShape s;
  s.BeginParts();
  for (const ConvexPart& p : t.triangles) s.AddPart(p.v, p.count);
  s.FinishParts();
  EXPECT_TRUE(OverlapPoint(s, {0.5f, 1.5f}));
  EXPECT_TRUE(OverlapPoint(s, {1.5f, 0.5f}));
  EXPECT_FALSE(OverlapPoint(s, {1.5f, 1.5f}));
  // The centre lies in the notch, 0.6 from the inner edges at x = 1 and y = 1, so a radius of 0.3
  // misses and 0.7 hits.
  EXPECT_FALSE(Overlap(s, Circle({1.6f, 1.6f}, 0.3f)));
  EXPECT_TRUE(Overlap(s, Circle({1.6f, 1.6f}, 0.7f)));
  // Clockwise input works too.
  std::reverse(l.begin(), l.end());
  EXPECT_TRUE(Triangulate(l).error.empty());
}

TEST(ShapesTest, DegeneratePolygonsAreRefused) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(Triangulate({{0, 0}, {1, 1}}).error, "a polygon needs at least three points");
  EXPECT_EQ(Triangulate({{0, 0}, {1, 1}, {2, 2}}).error, "the polygon has no area");
  EXPECT_EQ(Triangulate({{0, 0}, {nan, 1}, {2, 0}}).error, "a polygon point is not a number");
  // The first and third edges meet at (0.75, 0.75). The signed area is not zero here, so a check
  // on area alone would accept these points.
  EXPECT_EQ(Triangulate({{0, 0}, {3, 3}, {3, 0}, {0, 1}}).error, "the polygon's edges cross");
}

struct TestProxy {
  Aabb box;
  int layer = 0;
  bool present = true;
};

std::set<std::pair<int, int>> BruteForce(const std::vector<TestProxy>& proxies, const LayerMatrix& matrix) {
  std::set<std::pair<int, int>> expected;
  for (int i = 0; i < static_cast<int>(proxies.size()); ++i) {
    // Starting at i + 1 lists a pair once, smaller id first; FindPairs has to use the same order
    // to match.
    for (int j = i + 1; j < static_cast<int>(proxies.size()); ++j) {
      const TestProxy& a = proxies[static_cast<std::size_t>(i)];
      const TestProxy& b = proxies[static_cast<std::size_t>(j)];
      if (a.present && b.present && matrix.Collide(a.layer, b.layer) && a.box.Overlaps(b.box)) expected.insert({i, j});
    }
  }
  return expected;
}

void ExpectPairs(BroadPhase& broad, const std::vector<TestProxy>& proxies, const LayerMatrix& matrix) {
  BroadPhase::Pairs found;
  broad.FindPairs(matrix, found);
  const std::set<std::pair<int, int>> unique(found.begin(), found.end());
  EXPECT_EQ(found.size(), unique.size());  // no pair twice
  EXPECT_EQ(unique, BruteForce(proxies, matrix));
}

TEST(BroadPhaseTest, MatchesBruteForceAndHonoursTheLayerMatrix) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> pos(-5.0f, 5.0f), size(0.01f, 0.6f);
  std::uniform_int_distribution<int> layer(0, 3);
  std::vector<TestProxy> proxies;
  for (int i = 0; i < 600; ++i) {
    Vector2 c{pos(rng), pos(rng)};
    Vector2 h{size(rng), size(rng)};
    proxies.push_back({{c - h, c + h}, layer(rng)});
  }
  proxies.push_back({{{-100, -100}, {100, 100}}, 2});  // a box far larger than the grid cells
  // This point lies inside the large box above, so it is the layer that keeps the two from
  // pairing.
  proxies.push_back({{{0, 0}, {0, 0}}, 40});           // an unknown layer: skipped
  LayerMatrix matrix;
  matrix.Set(1, 1, false);
  matrix.Set(0, 3, false);
  BroadPhase broad;
  for (int i = 0; i < static_cast<int>(proxies.size()); ++i) {
    broad.Set(i, proxies[static_cast<std::size_t>(i)].box, proxies[static_cast<std::size_t>(i)].layer);
  }
  ExpectPairs(broad, proxies, matrix);
  // The pair was switched off as (0, 3): the matrix must give the same answer in either order.
  EXPECT_FALSE(matrix.Collide(3, 0));
  EXPECT_FALSE(matrix.Collide(-1, 0));
}

// Kept between searches: proxies that move (a little or far), change layer, leave, come back
// or take another's id, pairs of layers switched off and on while their buckets change, and
// searches with nothing changed all give what a search from scratch gives.
TEST(BroadPhaseTest, KeptProxiesGiveTheSamePairsAsASearchFromScratch) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> pos(-4.0f, 4.0f), size(0.05f, 0.5f), unit(0.0f, 1.0f);
  std::uniform_int_distribution<int> layer(0, 3);
  std::vector<TestProxy> proxies;
  BroadPhase broad;
  // The list entry moves even while the proxy is absent; the broad phase gets the new box when the
  // proxy comes back.
  auto place = [&](int id) {
    TestProxy& p = proxies[static_cast<std::size_t>(id)];
    const Vector2 c{pos(rng), pos(rng)};
    const Vector2 h{size(rng), size(rng)};
    p.box = {c - h, c + h};
    if (p.present) broad.Set(id, p.box, p.layer);
  };
  for (int i = 0; i < 300; ++i) {
    proxies.push_back({{}, i < 8 ? 0 : layer(rng)});  // layer 0 stays small: scanned directly
    place(i);
  }
  LayerMatrix matrix;
  matrix.Set(2, 2, false);
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    // A round applies one kind of change, in a cycle of five, to about a tenth of the proxies.
    // Kind 4 does nothing in the loop below and acts after it.
    const int what = round % 5;
    for (int i = 0; i < static_cast<int>(proxies.size()); ++i) {
      TestProxy& p = proxies[static_cast<std::size_t>(i)];
      if (unit(rng) > 0.1f) continue;
      if (what == 0) {
        place(i);  // moved anywhere
      } else if (what == 1) {
        p.box.min.x += 0.05f;  // moved a little
        p.box.max.x += 0.05f;
        if (p.present) broad.Set(i, p.box, p.layer);
      } else if (what == 2 && p.present) {
        p.layer = layer(rng);
        broad.Set(i, p.box, p.layer);
      } else if (what == 3) {
        p.present = !p.present;
        if (p.present) {
          broad.Set(i, p.box, p.layer);
        } else {
          broad.Remove(i);
        }
      }
    }
    if (what == 4) {
      // The last proxy takes the place of one that leaves, as the world's slots do.
      const int gone = static_cast<int>(rng() % (proxies.size() - 1));
      const int last = static_cast<int>(proxies.size()) - 1;
      broad.Remove(gone);
      if (proxies.back().present) broad.Rename(last, gone);
      proxies[static_cast<std::size_t>(gone)] = proxies.back();
      proxies.pop_back();
      // Reached in rounds 4, 9, 14 and so on, so the pair is off in rounds 9 to 13 and on again in
      // 14 to 18.
      matrix.Set(1, 3, round % 2 == 0);  // a pair of layers off for a while, then on again
    }
    ExpectPairs(broad, proxies, matrix);
    ExpectPairs(broad, proxies, matrix);  // nothing changed since
  }
}

}  // namespace
}  // namespace engine::physics
