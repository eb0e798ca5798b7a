#pragma once
// The plane's buffs: PlayerBuffManager (weapon level from pickups, revival gift), the shell
// (ShellController), the magnet (MagnetController) and the shield charges' counter
// (ShieldDefenseController).
//
// What stands here is the call surface the battle uses. The weapon level goes to the plane's
// guns (RevivalGiven puts every gun at its top level, outside the state Over); the shell and
// magnet switch on and off and report the shell on the shell channel; the counter keeps the
// charges shown. Timers, pickups' effects, the shell's model and the magnet's pull fill this
// module later.

#include "engine/core/engine.hpp"
#include "framework/util/singleton.hpp"

namespace Game {

class PlayerBuffManager : public Singleton<PlayerBuffManager> {
 public:
  static constexpr int maxLevel = 5;
  int currentLevel = 1;

  // Changes the weapon level by `level`, clamped to 1..maxLevel, on the plane's guns. Does
  // nothing in the state Over.
  void UpdateWeapon(int level);
  // Every gun straight to the top level.
  void RevivalGiven() { UpdateWeapon(999); }
};

class ShellController : public Singleton<ShellController> {
 public:
  // Reports the shell on (true) or off with the armour row in use on PlayerShellEnabled.
  void EnableShell();
  void DisableShell();
  bool isOn() const { return on_; }

 private:
  bool on_ = false;
};

class MagnetController : public Singleton<MagnetController> {
 public:
  void EnableManget() { on_ = true; }
  void DisableManget() { on_ = false; }
  bool isOn() const { return on_; }

 private:
  bool on_ = false;
};

class ShieldDefenseController : public Singleton<ShieldDefenseController> {
 public:
  // Adds `num` (negative to take away) to the charges shown; nothing without a counter in
  // the scene.
  static void Show(int num);
  void ChangeNum(int num) { _curDefense += num; }
  int curDefense() const { return _curDefense; }

 private:
  int _curDefense = 0;
};

}  // namespace Game
