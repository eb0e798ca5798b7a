#pragma once
// BattleStateHash: a 64-bit digest of the battle's state at the end of a frame: the state,
// the mode, the wave count, the tallies, the level clock, the plane's place and health, the
// weapon level and the board's counts. Two runs of one seed give the same digest frame for
// frame; the first frame whose digests differ is where they part. Floats enter by their bits.

#include <cstdint>

namespace Game {

class BattleStateHash {
 public:
  // The digest of the live battle; 0 when no battle runs.
  static std::uint64_t Compute();
};

}  // namespace Game
