#pragma once
// Pickups on the board: DropManager decides what a kill drops and counts the pickups on the
// board; ItemBuff is the component on every pickup.
//
// What stands here is the call surface the battle uses: the count the end of a level waits
// on (dropItemsCount) and the drop calls of kills and of a living boss. Drawing drops, the
// pickup templates, their flight to the plane and their effects fill this module later; until
// then a kill drops nothing, so the count stays where the pickups put it.

#include "engine/core/engine.hpp"
#include "framework/util/singleton.hpp"

// The kinds of pickup.
enum class BuffType : int { Up_Weapon = 0, Up_HP = 1, Shell = 2, Add_Coin = 3, Magnet = 4, Diamond = 5, Up_Weapon_Main = 6, Other = 7 };

namespace Game {
class Enemy;
class Boss;

// The component on every pickup.
class ItemBuff : public engine::Behaviour {
 public:
  BuffType type = BuffType::Add_Coin;
};

class DropManager : public Singleton<DropManager> {
 public:
  // Pickups on the board.
  int dropItemsCount = 0;

  // A kill by the player may leave a pickup.
  void DropItem(Enemy* enemy);
  // A living boss drops every 7 s.
  void JustDropFromBoss(Boss* boss);
};

}  // namespace Game
