#pragma once
// MapBGReassign: the battle's background, a component of the scene "Play". The map behind the
// battle comes from one of seven templates "GameMap/Map_0" to "GameMap/Map_6": when the holder
// comes to life it shows the map of the ten-level chapter of GameData::PlayLevel modulo 7
// (levels 1-10 map 0, ..., 61-70 map 6, 71-80 map 0 again); the endless mode replaces it on
// every floor (floor modulo 7).
//
// The holder also makes the scene's scrolling layers when it comes to life: it scrolls itself,
// and so the map under it, down as a BGMoveMent layer (the one in bgMoveMents); a bank of clouds
// (CloudMoveMent) lies over the board while the level waits to start and flies off downwards
// once it has started; a haze (CloudMove) drifts sideways over the map. The art is placeholder
// art by path ("GameMap/map_<n>_bg", "Effect/mist_glow").

#include <vector>

#include "engine/core/engine.hpp"
#include "framework/util/singleton.hpp"
#include "game/opponents/background/bg_movement.hpp"

namespace Game {

class MapBGReassign : public Singleton<MapBGReassign> {
 public:
  static constexpr int kMapCount = 7;
  // The map templates' length along the flight: one scroll repeat of the holder.
  static constexpr float kTileLength = 10.2f;

  // The scene's BGMoveMent layers.
  std::vector<engine::Ref<BGMoveMent>> bgMoveMents;
  // The current map, none at first.
  engine::Ref<engine::GameObject> map;

  // Places the main camera at (0, 0, -15) and puts a new map from "GameMap/Map_<mapIndex>" at
  // local (0, 0, 0) under this object in place of the current one. An index without a template
  // keeps the current map (logged).
  void SetMapSprite(int mapIndex);
  // speed = 3 on every layer of bgMoveMents.
  void UpBGMapSpeed();
  // The index of the map last asked for; -1 before the first.
  int mapIndex() const { return mapIndex_; }

  // (PlayLevel - 1) / 10 modulo 7, in integer division.
  static int MapIndexForLevel(int playLevel);
  // Registers the seven map templates (those not registered yet).
  static void RegisterTemplates();

 protected:
  void Awake() override;

 private:
  void BuildLayers();
  int mapIndex_ = -1;
};

}  // namespace Game
