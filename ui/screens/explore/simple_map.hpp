#pragma once
// Two small level widgets. SimpleMap: a strip of level icons around the level being played
// (cell 0 the previous level, cell 1 the level being played, and on). LevelChooseScroller: a
// snapping page list with left and right buttons.

#include <vector>

#include "engine/core/engine.hpp"
#include "engine/scroll/recycling_grid.hpp"
#include "engine/ui/event_data.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "ui/toolkit/list/simple_scroller.hpp"

namespace UI {

class SimpleMap : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::ui::Image>> maps;
  std::vector<engine::Ref<engine::ui::Text>> levels;
  engine::Ref<engine::GameObject> leftLine;

 protected:
  void Start() override;
};

class LevelChooseScroller : public Scrovel::SimpleScroller {
 public:
  engine::Ref<engine::ScrollSnapper> snapper;
  engine::Ref<engine::GameObject> leftObj;
  int NowIndex = 0;
  bool inCold = false;

  void OnLeftClick();
  void OnRightClick();
  void OnEndDrag(engine::ui::PointerEventData& data) override;

 protected:
  void Start() override;

 private:
  void ReadIndex();
  engine::Routine ReadLater();
  engine::Routine Cool();
};

}  // namespace UI
