#pragma once
// The plane's eight main weapons and the ring weapon FireSingleCircle.
//
// Geometry: an offset is added to the weapon's world position; an angle (degrees, positive
// counter-clockwise) turns the spawned bullet; B0 … B4 are baseBullets 0..4.
//
// Direct loop (2001, 2002): "WeaponShoot" fires the level's volley with usingBullet and waits
// the interval. By-level loop (2004 … 2008): "WeaponShoot" runs ShootByLevel (the volley of
// the level, its waves or ring started beside the loop, then one frame; 2007 at levels 1 and 2
// waits 0.1 s or 0.05 s first) and then waits the interval. Waves and rings are guarded:
// while one of a kind runs no other of that kind starts; they outlive StopShoot and die with
// the weapon (deactivating the weapon stops them and clears their guards).
//
// 2003 is a continuous beam: its baseBullets are Laser beams on child objects; each cycle it
// shows the beam of the current level (Power, damage period) when the level shown differs,
// then waits the interval. Shoot shows the current level's beam again; StopShoot hides every
// beam.
//
// 2001, 2004 and 2008 start on Shoot whatever their activity; the others only while active.

#include <array>
#include <initializer_list>
#include <map>
#include <vector>

#include "game/battle/weapons/weapon.hpp"

namespace Game {

class MainWeapon : public Weapon {
 public:
  void Shoot() override;
  void StopShoot() override { StopLoop(); }

 protected:
  // Shoot starts the loop only while the object is active.
  virtual bool NeedsActive() const { return true; }
  virtual engine::Routine Loop() = 0;
  void ShellBuffUpRate(GameClient::ClientEvent& sender, const GameClient::EventArgs& args) override;
  // A copy of B<t> at the centre + offset, turned by angle.
  BaseBullet* Fire(int t, engine::Vector2 offset, float angle = 0.0f);
  BaseBullet* FireUsing(engine::Vector2 offset, float angle = 0.0f);
};

class DirectMainWeapon : public MainWeapon {
 protected:
  engine::Routine Loop() override;
  virtual void Volley() = 0;
};

class ByLevelMainWeapon : public MainWeapon {
 public:
  bool IsWave1Shoot = false;
  bool IsWave2Shoot = false;
  bool isCircle = false;

 protected:
  // The fixed part of one level's volley, fired in this order: T<centre> at the centre (none
  // below 0); T<normalT> at the first `normal` offsets, turned by the first angles when
  // `turned`; T<rotateT> at the centre turned by the first `rotate` angles.
  struct Spread {
    int centre = -1;
    int normal = 0, normalT = 0;
    bool turned = false;
    int rotate = 0, rotateT = 0;
  };

  engine::Routine Loop() override;
  virtual engine::Routine ShootByLevel();
  virtual void Volley() = 0;
  void OnDisable() override;
  // Normal(n, T): T at the first n offsets; Rotate(n, T): T at the centre with the first n
  // angles.
  void Normal(int n, int t, const std::vector<engine::Vector2>& offsets, const float* angles = nullptr);
  void Rotate(int n, int t, const std::vector<float>& angles);
  // Fires the spread of the current level from `levels` (levels 1 to 5); false at another
  // level, which fires nothing.
  bool FireSpread(const Spread (&levels)[5], const std::vector<engine::Vector2>& offsets, const std::vector<float>& angles);
  // T at the centre turned by angle, then by −angle.
  void FirePair(int t, float angle);
  // A wave guarded by `guard` (while one runs no other on that guard starts): step(k) for k = 0
  // … steps − 1, each followed by a wait of `gap` seconds, then a hold of `hold` seconds (none
  // at 0).
  template <typename Step>
  engine::Routine Wave(bool& guard, int steps, double gap, double hold, Step step);
};

// 2004 and 2008: six guns in pairs with their turns, volleys fired gun by gun.
class SixGunMainWeapon : public ByLevelMainWeapon {
 public:
  std::vector<engine::Vector2> startPosDic = {{-0.2f, 0}, {0.2f, 0}, {-0.4f, 0}, {0.4f, 0}, {-0.6f, 0}, {0.6f, 0}};
  std::vector<float> ZRotation = {4, -4, 10, -10};

 protected:
  // One shot of a volley: T<t> from gun `gun` (an index into startPosDic; below 0 the centre),
  // turned by ZRotation[turn] (below 0: by `angle`).
  struct GunShot {
    int t;
    int gun;
    int turn = -1;
    float angle = 0.0f;
  };
  bool NeedsActive() const override { return false; }
  void FireGuns(std::initializer_list<GunShot> shots);
};

class MainWeapon_2001 : public DirectMainWeapon {
 public:
  std::map<int, std::vector<engine::Vector2>> startPosDic;
  std::array<float, 7> ZRotation = {5, 0, 0, 0, 0, 0, -5};
  MainWeapon_2001();

 protected:
  bool NeedsActive() const override { return false; }
  void Volley() override;
};

class MainWeapon_2002 : public DirectMainWeapon {
 public:
  std::map<int, std::vector<float>> startPosEuler;
  MainWeapon_2002();

 protected:
  void Volley() override;
};

class MainWeapon_2003 : public MainWeapon {
 public:
  int lastLevel = 0;
  void Shoot() override;
  void StopShoot() override;

 protected:
  void Awake() override;
  engine::Routine Loop() override;
  void ShellBuffUpRate(GameClient::ClientEvent& sender, const GameClient::EventArgs& args) override;

 private:
  void Refresh();
};

class MainWeapon_2004 : public SixGunMainWeapon {
 protected:
  void Volley() override;
};

class MainWeapon_2005 : public ByLevelMainWeapon {
 public:
  std::vector<engine::Vector2> startPosDic = {{-0.2f, 0}, {0.2f, 0}, {-0.4f, 0}, {0.4f, 0}};
  std::vector<float> ZRotation = {4, -4, 0};
  int fireCount = 36;
  float angles = 10.0f;

 protected:
  void Volley() override;

 private:
  engine::Routine WaveShoot(int count);
  engine::Routine WaveShootII(int count);
  engine::Routine CircleShoot();
};

class MainWeapon_2006 : public ByLevelMainWeapon {
 public:
  std::vector<engine::Vector2> startPosDic = {{-0.15f, 0}, {0.15f, 0}, {0, 0}};
  std::vector<float> ZRotation = {3, -3, 0};
  std::vector<float> ZRotation6 = {6, 8, 10};

 protected:
  void Volley() override;

 private:
  engine::Routine WaveShoot(int count);
  engine::Routine WaveShootII(int count);
};

class MainWeapon_2007 : public ByLevelMainWeapon {
 public:
  std::vector<engine::Vector2> startPosDic = {{0, 0}, {-0.3f, 0}, {0.3f, 0}, {-0.5f, 0}, {0.5f, 0}};
  std::vector<float> ZRotation = {5, -5};

 protected:
  engine::Routine ShootByLevel() override;
  void Volley() override;

 private:
  engine::Routine WaveShoot(int count, int t);
  engine::Routine WaveShootII(int count, int t);
  // One step pair of a 2007 wave: T at `angle` turned to `to`, and T at −angle turned to −to.
  void WavePair(int t, float angle, float to);
};

class MainWeapon_2008 : public SixGunMainWeapon {
 protected:
  void Volley() override;
};

// Fires one ring of fireCount copies of usingBullet at each Shoot: copy i at
// angles·i + 30 degrees, with the weapon's Power. No loop, no shell listener.
class FireSingleCircle : public Weapon {
 public:
  int fireCount = 36;
  float angles = 10.0f;
  void Shoot() override;
  void StopShoot() override {}

 protected:
  void Awake() override;
};

}  // namespace Game
