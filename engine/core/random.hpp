#pragma once
// Random numbers. One seedable gameplay stream (drops, picks, weapons, leaderboards) and a
// separate cosmetic stream (effects), so cosmetic draws never shift gameplay. The generator is
// xoshiro256** seeded through splitmix64; every mapping to a range is defined here, so one
// seed gives the same numbers on every machine and build.

#include <cstdint>

namespace engine {

class RandomStream {
 public:
  explicit RandomStream(std::uint64_t seed = 1) { Seed(seed); }
  void Seed(std::uint64_t seed);
  std::uint64_t NextU64();
  // [min, max): the upper end excluded; min when max <= min.
  int Range(int min, int max);
  // [min, max]: both ends included (min and max may come in either order).
  float Range(float min, float max);
  double RangeDouble(double min, double max);
  // [0, 1], both ends included.
  float value();

 private:
  std::uint64_t s_[4];
};

class Random {
 public:
  // The running engine's gameplay stream (a process-wide fallback when no engine runs).
  static RandomStream& Gameplay();
  static RandomStream& Cosmetic();
  static void InitState(std::uint64_t seed) { Gameplay().Seed(seed); }
  static int Range(int min, int max) { return Gameplay().Range(min, max); }
  static float Range(float min, float max) { return Gameplay().Range(min, max); }
  static float value() { return Gameplay().value(); }
};

}  // namespace engine
