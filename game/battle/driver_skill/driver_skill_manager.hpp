#pragma once
// DriverSkillManager: the pilot's anger meter and skill in a battle.
//
// From the end of the fly-in the meter gains `AngerPerEnemy` (MiscConfig) once a second while
// the battle is in Play; when it reaches `AngerValue` the pilot's skill comes on, and the next
// hit on the plane ends it and empties the meter (a hit below full lowers it by
// `DecreaseAngerByBruise`, not below 0). The ring on the HUD follows the meter by a 0.2 s
// tween. The enemies read the skill's effect on every hit: BulletDamageAddition, BulletFiring,
// Param and Duration (the last two straight from the current pilot's skill record).
//
// An AngerValue of 0 or less, or a table that cannot be read, is a data error: it is logged
// once and the meter stays still. A SkillID outside 0..4 is logged once when the meter first
// fills, and no skill comes on.

#include <memory>

#include "engine/core/engine.hpp"
#include "framework/util/singleton.hpp"
#include "game/battle/side_gun/driver_hor_shoot.hpp"

namespace engine::ui {
class Image;
}
namespace UI {
class DriverInfo;
}

namespace Game {

using SideGun = DriverHorShoot;

class DriverSkillManager : public Singleton<DriverSkillManager> {
 public:
  // A value of the current pilot's skill record, read at each use.
  class SkillValue {
   public:
    explicit SkillValue(bool duration) : duration_(duration) {}
    operator float() const;

   private:
    bool duration_;
  };

  // Factor on every hit's damage to enemies and bosses.
  float BulletDamageAddition = 1.0f;
  // Factor on every score gain.
  float ScoreAddition = 1.0f;
  // Hits set enemies burning (the Firing skill is on).
  bool BulletFiring = false;
  // The burn's damage share and seconds.
  SkillValue Param{false};
  SkillValue Duration{true};

  bool isInAngel = false;
  engine::Ref<engine::ui::Image> skillIcon;
  engine::Ref<engine::ui::Image> circleLine;
  engine::Ref<engine::GameObject> driverFireObj;

  // Starts the per-second gain (at the end of the fly-in).
  void UpAngerValue();
  // A hit on the plane that reached its hit points.
  void ReduceAngerValue();
  // The side gun fires (with the meter full) or stops.
  void DriverHorShoot(bool isShoot);
  // Switches the skill on (false) or off (true).
  void UseAngleSkill(bool isReset);
  // Tweens the ring to the meter.
  void RefreshSlider();

  int curAngerValue() const { return _curAngerValue; }
  SideGun* sideGun() const { return _driverHorShoot.Get(); }
  static UI::DriverInfo* CurDriverInfo();

  // The skill icon with its ring under `hud` and the fire effect on `plane`, bound here.
  void BuildHud(engine::Transform* hud, engine::GameObject& plane);

 protected:
  void Awake() override;

 private:
  void UpAngerValueByTime();
  // The meter's settings; false (logged once) when they are unusable.
  bool Settings(int& full, int& gain, int& loss);

  engine::Ref<SideGun> _driverHorShoot;
  int _curAngerValue = 0;
  bool settingsLogged_ = false;
  bool skillLogged_ = false;
};

}  // namespace Game
