#pragma once
// The plane's buffs: PlayerBuffManager (pickups' effects, the weapon level with its timed stay
// at the top, the shell and magnet timers, coin and diamond flights to the HUD), the shell
// (ShellController), the magnet (MagnetController) and the shield charges' counter
// (ShieldDefenseController).
//
// Timers are routines of steps 0.02 s apart in scaled time; each adds 0.02 in single
// precision, so the default 3 s runs 151 steps (the float sum of 150 steps stays short of 3).
// The shell and the magnet share one HUD icon and fill: the first of the two to end hides it.
// Flights to the HUD move each physics step for 1 s of game time and stand still at a time
// scale of 0.

#include <string>

#include "engine/core/engine.hpp"
#include "engine/math/animation_curve.hpp"
#include "framework/util/singleton.hpp"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace Game {

class ItemBuff;

class PlayerBuffManager : public Singleton<PlayerBuffManager> {
 public:
  float bulletBuffTime = 3.0f;
  float shellBuffTime = 10.0f;
  float magnetBuffTime = 8.0f;
  float bulletPassTime = 0.0f;
  float shellPassTime = 0.0f;
  float magnetPassTime = 0.0f;
  engine::Ref<engine::GameObject> bulletBuffObj;
  engine::Ref<engine::GameObject> shellBuffObj;
  engine::Ref<engine::ui::Image> bulletRemainTimer;
  engine::Ref<engine::ui::Image> shellRemainTimer;
  bool isBulletActived = false;
  bool isShellActived = false;
  bool isMagnetActived = false;
  int currentLevel = 1;
  int maxLevel = 5;

  // Applies a touched pickup.
  void AddBuffToPlayer(ItemBuff* buff);
  // Changes the weapon level by `level` on the plane's guns; nothing in the state Over. At the
  // top level the top-level timer starts (or restarts).
  void UpdateWeapon(int level);
  // Every gun straight to the top level.
  void RevivalGiven() { UpdateWeapon(999); }
  void EnableShell();
  void EnableMagnet();
  void GivenMagnetBuff() { EnableMagnet(); }
  void CollectCoin(ItemBuff* buff);
  void CollectDiamond(ItemBuff* buff);
  // "ItemEffect" at the plane.
  void ShowEffect(ItemBuff* buff);

  // The coins one coin pickup pays on `level`.
  static int CoinAward(int level);

  // Builds the HUD icons of the top weapon level and of the shell and magnet under `hud` and
  // binds them.
  void BuildIcons(engine::Transform* hud);

 private:
  engine::Routine UpdateBuffTime();
  engine::Routine UpdateShellTime();
  engine::Routine UpdateMagnetTime();
  // One sprite's flight to `target`; pays `coins` coins or `diamonds` diamonds on arrival.
  engine::Routine Fly(engine::Ref<engine::GameObject> sprite, engine::Vector3 target, int coins, int diamonds);
  void StartFlight(engine::GameObject* sprite, engine::Vector3 target, int coins, int diamonds);
};

class ShellController : public Singleton<ShellController> {
 public:
  // The armour model, made on first use.
  engine::Ref<engine::GameObject> shell;

  // Shows the armour model and reports the shell on with the armour row in use on
  // PlayerShellEnabled.
  void EnableShell();
  // Hides the model and reports the shell off.
  void DisableShell();
  bool isOn() const { return on_; }
  int modelsMade() const { return modelsMade_; }

 private:
  bool on_ = false;
  int modelsMade_ = 0;
};

class MagnetController : public Singleton<MagnetController> {
 public:
  // The magnet effect around the plane.
  engine::Ref<engine::GameObject> magnet;

  // Every pickup flies to the plane while the magnet is on.
  void EnableManget();
  void DisableManget();
  bool isOn() const { return on_; }

 private:
  bool on_ = false;
};

// The count of shield charges next to the plane: made from "ShieldDefense" under the plane on
// first use, gone with the plane.
class ShieldDefenseController : public Singleton<ShieldDefenseController> {
 public:
  engine::Ref<engine::ui::Text> numLabel;

  // Adds `num` (negative to take away) to the charges shown, making the counter when there is
  // none (nothing without a plane).
  static void Show(int num);
  void ChangeNum(int num);
  int curDefense() const { return _curDefense; }
  // The text shown, empty while hidden.
  std::string shownText() const;

 protected:
  void Update() override;

 private:
  int _curDefense = 0;
};

}  // namespace Game
