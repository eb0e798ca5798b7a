/*
 * Produces the random streams: a seed is spread over four state words, NextU64 steps them, and the
 * range methods map its output. Results depend on the order and number of draws, so an added draw
 * shifts all later ones in that stream.
 */
#include "engine/core/random.hpp"

#include "engine/core/engine_state.hpp"

namespace engine {

namespace {
std::uint64_t SplitMix64(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
// [0, 1] with both ends reachable.
double Unit(RandomStream& r) { return static_cast<double>(r.NextU64() >> 11) * (1.0 / 9007199254740991.0); }
}  // namespace

// SplitMix64 advances x on each call, so the four words differ and the state cannot become all
// zero, where the generator would stay stuck.
void RandomStream::Seed(std::uint64_t seed) {
  std::uint64_t x = seed;
  for (auto& word : s_) word = SplitMix64(x);
}

std::uint64_t RandomStream::NextU64() {
  const std::uint64_t result = Rotl(s_[1] * 5, 7) * 9;
  const std::uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 45);
  return result;
}

int RandomStream::Range(int min, int max) {
  // An empty range consumes no draw.
  if (max <= min) return min;
  // Widened first, since max - min can overflow an int.
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
  // Lemire's multiply-and-reject: unbiased over the span.
  unsigned __int128 m = static_cast<unsigned __int128>(NextU64()) * span;
  auto low = static_cast<std::uint64_t>(m);
  if (low < span) {
    // This is 2^64 mod span: for span 6 it is 4, so low values 0 to 3 are redrawn.
    const std::uint64_t threshold = (0 - span) % span;
    while (low < threshold) {
      m = static_cast<unsigned __int128>(NextU64()) * span;
      low = static_cast<std::uint64_t>(m);
    }
  }
  return static_cast<int>(min + static_cast<std::int64_t>(m >> 64));
}

float RandomStream::Range(float min, float max) {
  const double v = static_cast<double>(min) + (static_cast<double>(max) - min) * Unit(*this);
  return static_cast<float>(v);
}

double RandomStream::RangeDouble(double min, double max) { return min + (max - min) * Unit(*this); }

float RandomStream::value() { return static_cast<float>(Unit(*this)); }

RandomStream& Random::Gameplay() {
  // A running engine's stream takes precedence; the fallback keeps its position between calls.
  if (Engine* e = Engine::Current()) return e->state().gameplay;
  static RandomStream fallback(1);
  return fallback;
}

RandomStream& Random::Cosmetic() {
  if (Engine* e = Engine::Current()) return e->state().cosmetic;
  static RandomStream fallback(2);
  return fallback;
}

}  // namespace engine
