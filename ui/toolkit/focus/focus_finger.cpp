/*
 * Each frame reads the followed item's focus position and moves the pointer graphic there. SetData
 * only stores the item, so the movement itself starts in the next Update.
 */
#include "ui/toolkit/focus/focus_finger.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"

using VelPlugin::Focus::FocusItem;

void FocusFinger::SetData(FocusItem* item) {
  if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
  item_ = item;
}

void FocusFinger::SetPositionDir(engine::Vector2 pos) {
  if (engine::RectTransform* content = traContent.Get()) content->SetPosition({pos.x, pos.y, 0.0f});
}

void FocusFinger::Update() {
  FocusItem* item = item_.Get();
  engine::RectTransform* content = traContent.Get();
  if (!item || !content) return;
  const engine::Vector3 target = item->GetFocusPos(false);
  // At 1/60 s a frame the fraction is 0.25, so a distance of 100 shrinks to 75, then 56.25.
  // Gliding writes z as 0, while the jump keeps the target's z.
  if (item->UseLerpEffect) {
    // A long frame would carry the finger past the item: the fraction stops at all the way.
    const float t = std::min(1.0f, 15.0f * engine::Time::unscaledDeltaTime());
    const engine::Vector3 at = content->position();
    content->SetPosition({at.x + (target.x - at.x) * t, at.y + (target.y - at.y) * t, 0.0f});
  } else {
    content->SetPosition(target);
    item->UseLerpEffect = true;
  }
}
