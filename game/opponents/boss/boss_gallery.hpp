#pragma once
// The screen gallery's pictures of a boss fight: in the scene "Play", a boss hovering at the
// top of the board with its health bar, firing a ring and a hexagon, and the arrival's warning.

namespace Game {

class BossGallery {
 public:
  static void RegisterEntries();
};

}  // namespace Game
