/*
 * Recomputes the hole on every update, so changes to the public fields show without any
 * notification.
 */
#include "ui/toolkit/effects/mask_drivers.hpp"

#include "engine/input/input.hpp"
#include "ui/toolkit/effects/hole_masks.hpp"

namespace Game {
namespace {

// The rectangle starts at a corner, hence the half side: pointer (200, 100) with side 50 gives
// corner (175, 75).
engine::Rect SquareAroundPointer(float side) {
  const engine::Vector2 p = engine::Input::MousePosition();
  return {p.x - side * 0.5f, p.y - side * 0.5f, side, side};
}

}  // namespace

void QuadMaskTest::Update() {
  auto* mask = GetComponent<VelPlugin::QuadMask>();
  if (!mask) return;
  if (followMouse)
    mask->Set(SquareAroundPointer(radius));
  else
    mask->SetByWorld(worldPos, worldSize);
}

void DarkHoleTest::Update() {
  if (DarkHole* hole = DarkHole::ins.Get()) hole->Set(SquareAroundPointer(radius));
}

}  // namespace Game
