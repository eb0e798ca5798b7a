#pragma once
// Pickups on the board: DropManager decides what a kill or a living boss drops and counts the
// pickups it dropped, so that the end of a won level can wait until none is left; ItemBuff is
// the component on every pickup: it flies to the plane while everything is drawn in, falls off
// the bottom of the board, and takes effect when it touches the plane.
//
// The count covers only the pickups the manager itself dropped: pickups that came another way
// (the bonus stage's coin groups) do not lower it, and it never goes below 0.
//
// Rolls come from the gameplay stream, in the order told at each call; `roll` is the one way
// to draw them (a test may script it).

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "framework/util/singleton.hpp"

// The kinds of pickup.
enum class BuffType : int { Up_Weapon = 0, Up_HP = 1, Shell = 2, Add_Coin = 3, Magnet = 4, Diamond = 5, Up_Weapon_Main = 6, Other = 7 };

namespace Game {
class Enemy;
class Boss;
class DropManager;

// The component on every pickup.
class ItemBuff : public engine::Behaviour {
 public:
  BuffType type = BuffType::Add_Coin;
  // The weapon levels an Up_Weapon pickup adds.
  int updataLevel = 1;

  // Anything but a coin or a diamond becomes a coin.
  void ChangeToCoin();
  // Raised by the DropManager for the pickups it counts.
  bool counted() const { return counted_; }

 protected:
  void Update() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void OnDestroy() override;

 private:
  friend class DropManager;
  bool counted_ = false;
  bool taken_ = false;
};

// One pickup template of the drop list: its path and the kind its ItemBuff gives.
struct DropTemplate {
  BuffType type = BuffType::Add_Coin;
  std::string path;
};

class DropManager : public Singleton<DropManager> {
 public:
  // The pickup templates; a drop takes the first of the wanted type. Empty when made: the
  // play scene fills it (DefaultDropList).
  std::vector<DropTemplate> buffItemList;
  // Pickups on the board that this manager dropped.
  int dropItemsCount = 0;
  // A weapon pickup was dropped by a kill within the cool-down.
  bool justDropWeapons = false;
  float weapomDropColdTime = 4.0f;

  // The shipped pickup templates, one per dropped kind.
  static std::vector<DropTemplate> DefaultDropList();

  // A kill by the player may leave a pickup.
  void DropItem(Enemy* enemy);
  // A living boss's drop (its own 7 s cadence calls this).
  void JustDropFromBoss(Boss* boss);
  // The rare main-weapon pickup.
  void JustDropInMain(Enemy* enemy);
  // Ends the weapon cool-down.
  void ResetWeaponDrop() { justDropWeapons = false; }

  // A uniform integer in [min, max) from the gameplay stream.
  std::function<int(int min, int max)> roll;

  // Called by a counted pickup as it goes.
  void PickupGone();

 protected:
  void Awake() override;

 private:
  int Roll100();
  // Creates the first template of `type` at `at`, counted; nullptr (logged once per kind)
  // when the list has none.
  ItemBuff* Drop(BuffType type, engine::Vector3 at);
  std::set<int> missingLogged_;
};

}  // namespace Game
