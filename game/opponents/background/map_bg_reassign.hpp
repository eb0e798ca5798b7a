#pragma once
// MapBGReassign: the battle's background map. SetMapSprite puts the map template
// "GameMap/Map_<index>" in place of the current one, as a child of this object; an index
// without a template keeps the current map (logged). The scrolling maps themselves fill this
// module later.

#include "engine/core/engine.hpp"
#include "framework/util/singleton.hpp"

namespace Game {

class MapBGReassign : public Singleton<MapBGReassign> {
 public:
  void SetMapSprite(int mapIndex);
  int mapIndex() const { return mapIndex_; }

 private:
  int mapIndex_ = -1;
  engine::Ref<engine::GameObject> map_;
};

}  // namespace Game
