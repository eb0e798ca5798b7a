/*
 * Fills the level strip once at start, and moves a snapping list by buttons or drags. NowIndex has
 * two sources: a click changes it by one straight away, while a drag leaves it as it was until the
 * snapper is read again. Both click handlers share one cooldown, so a press on either side briefly
 * holds off both.
 */
#include "ui/screens/explore/simple_map.hpp"

#include <string>

#include "engine/core/routine.hpp"
#include "engine/render/sprite.hpp"
#include "game/data/game_data.hpp"

namespace UI {

void SimpleMap::Start() {
  const int p = GameData::PlayLevel;
  std::size_t first = 0;
  // At level 1 or below, the previous level's cell and leftLine are hidden and filling starts at
  // cell 1.
  if (p <= 1) {
    if (!maps.empty())
      if (engine::ui::Image* icon = maps[0].Get())
        if (engine::Transform* parent = icon->transform()->parent()) parent->gameObject()->SetActive(false);
    if (engine::GameObject* line = leftLine.Get()) line->SetActive(false);
    first = 1;
  }
  for (std::size_t i = first; i < maps.size() || i < levels.size(); ++i) {
    const int level = p + static_cast<int>(i) - 1;
    // Adding 7 keeps the icon number within 0 to 6 for negative levels too: level 9 gives 2, level
    // -1 gives 6.
    const int k = ((level % 7) + 7) % 7;
    if (i < maps.size())
      if (engine::ui::Image* icon = maps[i].Get())
        if (auto sprite = engine::Sprites::TryLoad("MapIcon/" + std::to_string(k))) icon->SetSprite(sprite);
    if (i < levels.size())
      if (engine::ui::Text* text = levels[i].Get()) text->SetText(std::to_string(level));
  }
}

void LevelChooseScroller::Start() {
  Scrovel::SimpleScroller::Start();
  if (!snapper.Get()) snapper = GetComponent<engine::ScrollSnapper>();
  ReadIndex();
}

void LevelChooseScroller::ReadIndex() {
  if (engine::ScrollSnapper* snap = snapper.Get()) NowIndex = snap->NowIndex();
  if (engine::GameObject* left = leftObj.Get()) left->SetActive(NowIndex > 0);
  engine::Log::Info("LevelChooseScroller: index " + std::to_string(NowIndex));
}

engine::Routine LevelChooseScroller::ReadLater() {
  co_await engine::Wait::Seconds(0.6);
  ReadIndex();
}

engine::Routine LevelChooseScroller::Cool() {
  inCold = true;
  co_await engine::Wait::Seconds(0.2);
  inCold = false;
}

void LevelChooseScroller::OnEndDrag(engine::ui::PointerEventData& data) {
  Scrovel::SimpleScroller::OnEndDrag(data);
  // A new drag restarts the 0.6 s wait, so an earlier pending read is dropped.
  StopRoutine("ReadLater");
  StartRoutine("ReadLater", ReadLater());
}

void LevelChooseScroller::OnLeftClick() {
  if (NowIndex <= 0 || inCold) return;
  StartRoutine("Cool", Cool());
  SmoothScrollTo(NowIndex, 0.1f, 0.8f, 0.5f);
  NowIndex -= 1;
}

void LevelChooseScroller::OnRightClick() {
  if (NowIndex >= itemCount() - 2 || inCold) return;
  StartRoutine("Cool", Cool());
  NowIndex += 1;
  SmoothScrollTo(NowIndex, 0.1f, 0.6f, 0.5f);
}

}  // namespace UI
