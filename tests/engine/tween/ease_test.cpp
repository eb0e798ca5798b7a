/*
 * Checks the ease functions against a table of values, then their exact ends, their handling of
 * out-of-range time, and their names. The loops cast the integers below kEaseCount to Ease, so
 * they rely on the values being numbered from zero without gaps.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <set>
#include <string>

#include "engine/tween/ease.hpp"

namespace engine {
namespace {

struct EaseRow {
  Ease ease;
  std::array<double, 5> values;
};

// Each row holds the ease and its values at the five times in kT, in that order.
constexpr EaseRow kTable[] = {
#include "ease_table.inc"
};

TEST(EaseTest, TableAtQuarterSteps) {
  static_assert(std::size(kTable) == kEaseCount, "every ease has a row");
  constexpr double kT[] = {0.0, 0.25, 0.5, 0.75, 1.0};
  for (const EaseRow& row : kTable) {
    for (int i = 0; i < 5; ++i) {
      EXPECT_NEAR(EvaluateEase(row.ease, kT[i]), row.values[static_cast<std::size_t>(i)], 1e-9)
          << ToString(row.ease) << " at t = " << kT[i];
      // The float overload gets a wider tolerance for its lower precision.
      EXPECT_NEAR(EvaluateEase(row.ease, static_cast<float>(kT[i])), row.values[static_cast<std::size_t>(i)], 1e-5)
          << ToString(row.ease) << " (float) at t = " << kT[i];
    }
  }
}

TEST(EaseTest, EndsAreExactAndOutOfRangeIsLimited) {
  for (int i = 0; i < kEaseCount; ++i) {
    const auto e = static_cast<Ease>(i);
    EXPECT_EQ(EvaluateEase(e, 0.0), 0.0) << ToString(e);
    EXPECT_EQ(EvaluateEase(e, 1.0), 1.0) << ToString(e);
    EXPECT_EQ(EvaluateEase(e, -3.0), 0.0) << ToString(e);
    EXPECT_EQ(EvaluateEase(e, 7.0), 1.0) << ToString(e);
    // NaN is treated as the start, so it can't spread into the animated value.
    EXPECT_EQ(EvaluateEase(e, std::numeric_limits<double>::quiet_NaN()), 0.0) << ToString(e);
  }
}

TEST(EaseTest, DefaultIsOutQuadAndNamesAreDistinct) {
  EXPECT_EQ(kDefaultEase, Ease::OutQuad);
  std::set<std::string> names;
  for (int i = 0; i < kEaseCount; ++i) names.insert(std::string(ToString(static_cast<Ease>(i))));
  EXPECT_EQ(names.size(), static_cast<std::size_t>(kEaseCount));
  // One past the last ease still gives a text.
  EXPECT_EQ(ToString(static_cast<Ease>(kEaseCount)), "Unknown");
}

}  // namespace
}  // namespace engine
