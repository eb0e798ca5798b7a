/*
 * Supplies what the plane's weapons share, the table from weapon kind to template, and the
 * controller that owns the weapon in use. The controller loads the table in Awake, then
 * instantiates a template, fills it from the plane's data, sets its level and starts it, in that
 * order. Weapons run their fire loop as one named routine and take bullets from the pool through
 * SpawnBullet, which stamps them with the current damage. The shell event reaches weapons through
 * a listener and changes only their rate factor.
 */
#include "game/battle/weapons/weapon.hpp"

#include <algorithm>
#include <any>
#include <cmath>
#include <string>

#include "engine/assets/resources.hpp"
#include "framework/json/json.hpp"
#include "framework/resources/res_object.hpp"
#include "framework/resources/uresources.hpp"
#include "framework/util/pool.hpp"
#include "game/battle/bullets/base_bullet.hpp"
#include "game/battle/event_manager.hpp"

namespace Game {

// ---- Weapon ----

void Weapon::InitWeapon(const BaseData& data, ModuleType type) {
  // shootIntervalNow is not set here: ChangeLevel derives it from ShootInterval, so it has to run
  // after this.
  Power = data.GetHarm(type);
  damageNow = Power;
  ShootInterval = data.FireRate;
  const auto first = static_cast<std::size_t>(std::clamp(Level, 0, 5));
  if (first < baseBullets.size()) usingBullet = baseBullets[first];
}

void Weapon::ChangeLevel(int level) {
  // level must be at least 1 and within RateArray, as the index level − 1 is not checked;
  // MainWeaponController clamps it to 1 … 5. Level 3 reads RateArray[2] and template 2.
  Level = level;
  shootIntervalNow = ShootInterval * RateArray[static_cast<std::size_t>(level - 1)];
  // When the level has no template, the previous one stays in use.
  if (const BulletSlot* slot = BulletAt(level - 1)) usingBullet = *slot;
}

void Weapon::ChangeWeaponDamageAndShootRate(float damageChangePrecent, float shootChangePrecent) {
  // Both arguments are fractions, and repeated calls compound: 0.25 turns an interval of 0.2 into
  // 0.15, and a second call starts from 0.15.
  ShootInterval = (1.0f - shootChangePrecent) * ShootInterval;
  // The product is cut towards zero: 15 raised by 0.5 gives 22.5 and is stored as 22.
  damageNow = static_cast<std::int64_t>((1.0f + damageChangePrecent) * static_cast<float>(damageNow));
  shootIntervalNow = ShootInterval;
}

void Weapon::Awake() {
  // ShellBuffUpRate is virtual, so the event reaches the override of the concrete weapon.
  EventManager::PlayerShellEnabled.Register(this, &Weapon::ShellBuffUpRate);
  registered_ = true;
}

void Weapon::OnDestroy() {
  // The flag is needed because a subclass may override Awake without registering, as
  // FireSingleCircle does.
  if (registered_) EventManager::PlayerShellEnabled.Remove(this, &Weapon::ShellBuffUpRate);
  registered_ = false;
}

// By default the event changes nothing; a weapon that reacts to the shell overrides this.
void Weapon::ShellBuffUpRate(GameClient::ClientEvent&, const GameClient::EventArgs&) {}

void Weapon::ApplyShellBuff(const GameClient::EventArgs& args, ArmorBuffType own) {
  // The pointer form of any_cast gives null on another type instead of throwing, so unexpected
  // arguments leave the rate unchanged.
  const bool* on = args.empty() ? nullptr : std::any_cast<bool>(&args[0]);
  if (!on) return;
  // Switching off resets the factor without looking at the armour, so it needs no second argument.
  if (!*on) {
    BuffUpRate = 1.0f;
    return;
  }
  const auto* armour = args.size() > 1 ? std::any_cast<std::shared_ptr<ArmorData>>(&args[1]) : nullptr;
  // The value is assigned, not multiplied in, so a repeated switch-on does not stack. A buff of
  // another type leaves the factor alone.
  if (armour && *armour && (*armour)->BuffType() == own) BuffUpRate = (*armour)->BuffVal;
}

void Weapon::RestartLoop(engine::Routine loop) {
  // Stopping first keeps a single fire loop per weapon.
  StopRoutine("WeaponShoot");
  loop_ = StartRoutine("WeaponShoot", std::move(loop));
}

void Weapon::StopLoop() { StopRoutine("WeaponShoot"); }

void Weapon::LogOnce(int key, std::string_view what) {
  // The key alone decides, not the text: a different message under a key already used by this
  // weapon is dropped.
  if (std::find(logged_.begin(), logged_.end(), key) != logged_.end()) return;
  logged_.push_back(key);
  engine::Log::Error(ToString() + ": " + std::string(what));
}

// The pointer leads into baseBullets and holds only until that vector changes.
const BulletSlot* Weapon::BulletAt(int index) {
  if (index >= 0 && static_cast<std::size_t>(index) < baseBullets.size() && !baseBullets[index].empty())
    return &baseBullets[static_cast<std::size_t>(index)];
  LogOnce(index, "no bullet template " + std::to_string(index));
  return nullptr;
}

// Each failure is logged once per key and returns null. slotIndex only labels and keys the
// messages; the template comes from slot.
BaseBullet* Weapon::SpawnBullet(const BulletSlot& slot, int slotIndex, engine::Vector2 offset, float angle) {
  TevraUtility::BulletPool* pool = TevraUtility::BulletPool::Ins();
  if (!pool) {
    LogOnce(-1, "no bullet pool");
    return nullptr;
  }
  if (slot.path.empty()) {
    LogOnce(slotIndex, "bullet template " + std::to_string(slotIndex) + " is not a pool template");
    return nullptr;
  }
  // The offset is added in world axes and does not turn or scale with the weapon: at (1, 2), an
  // offset of (0.2, 0) spawns at (1.2, 2).
  const engine::Vector3 at = transform()->position() + engine::Vector3{offset.x, offset.y, 0.0f};
  engine::GameObject* go = pool->Spawn(slot.path, at, engine::Quaternion::Euler(0.0f, 0.0f, angle));
  if (!go) {
    LogOnce(slotIndex, "bullet template " + slot.path + " cannot be made");
    return nullptr;
  }
  if (!go->activeSelf()) go->SetActive(true);
  BaseBullet* bullet = go->GetComponent<BaseBullet>();
  if (!bullet) {
    LogOnce(slotIndex, "bullet template " + slot.path + " has no BaseBullet");
    // Handed back to the pool, since otherwise the object would stay in the scene with no bullet
    // to steer it.
    pool->Despawn(engine::Ref<engine::GameObject>(go));
    return nullptr;
  }
  // Damage is fixed at the moment of firing, so later changes affect only bullets spawned
  // afterwards.
  bullet->Power = static_cast<float>(damageNow);
  return bullet;
}

// ---- WeaponAssets ----

namespace {
bool KnownKind(int kind) {
  return (kind >= 2001 && kind <= 2008) || (kind >= 3001 && kind <= 3008) || (kind >= 4001 && kind <= 4008);
}
}  // namespace

std::optional<std::string> WeaponAssets::GetWeaponByType(WeaponType weaponType) const {
  // The map is built on the first lookup and then kept, so entries added to allWeaponList
  // afterwards are not seen until Set runs again.
  if (!_allWeaponDir) Set();
  auto it = _allWeaponDir->find(static_cast<int>(weaponType));
  if (it == _allWeaponDir->end()) return std::nullopt;
  return it->second;
}

void WeaponAssets::Set() const {
  _allWeaponDir = std::make_unique<std::unordered_map<int, std::string>>();
  // try_emplace keeps the first entry when a kind is listed twice.
  for (const WeaponList& pair : allWeaponList) _allWeaponDir->try_emplace(static_cast<int>(pair.weaponType), pair.thisTypeWeapons);
}

// Text that is not a JSON array yields an empty table, while a bad entry is logged and skipped and
// the others are kept.
WeaponAssets WeaponAssets::Parse(std::string_view json, std::string_view source) {
  namespace J = VelPlugin::Data::Json;
  WeaponAssets assets;
  const std::string where = "WeaponAssets " + std::string(source);
  J::JTokenPtr root;
  try {
    root = J::JToken::Parse(std::string(json));
  } catch (const std::exception& e) {
    engine::Log::Error(where + ": not JSON: " + e.what());
    return assets;
  }
  if (!root || !root->IsArray()) {
    engine::Log::Error(where + ": not a JSON array");
    return assets;
  }
  for (int i = 0; i < root->Count(); ++i) {
    J::JTokenPtr entry = (*root)[i];
    const std::string at = where + " entry " + std::to_string(i);
    if (!entry || !entry->IsObject()) {
      engine::Log::Error(at + ": not an object, refused");
      continue;
    }
    J::JTokenPtr kindNode = (*entry)["weaponType"];
    J::JTokenPtr pathNode = (*entry)["thisTypeWeapons"];
    const std::optional<std::int32_t> kind = kindNode && kindNode->IsNumber() ? kindNode->GetInt() : std::nullopt;
    if (!kind || !KnownKind(*kind)) {
      engine::Log::Error(at + ": unknown weapon kind, refused");
      continue;
    }
    const std::string path = pathNode && pathNode->IsString() ? pathNode->AsString() : std::string();
    // Checking registration here reports a wrong path at load time, before a weapon is asked for.
    if (path.empty() || !engine::Templates::Contains(path)) {
      engine::Log::Error(at + ": weapon template \"" + path + "\" is not registered, refused");
      continue;
    }
    assets.allWeaponList.push_back(WeaponList{static_cast<WeaponType>(*kind), engine::Templates::CanonicalPath(path)});
  }
  return assets;
}

void WeaponAssets::RegisterResType() {
  using namespace VelPlugin::Update;
  // Each controller's Awake calls this, so a second call must do nothing.
  if (ResTypes::Of<WeaponAssets>()) return;
  ResTypes::Register(
      "WeaponAssets", typeid(WeaponAssets),
      [](const ResType& self, std::string_view path) {
        auto text = engine::Resources::LoadText(path);
        // Missing text gives an empty ResObject, whereas unreadable JSON still gives an asset,
        // though one without entries.
        if (!text) return ResObject();
        return ResObject(std::make_shared<const WeaponAssets>(Parse(*text, path)), &self);
      },
      [](const ResType& self, const engine::Bundle& bundle, std::string_view name) {
        auto text = bundle.LoadText(name);
        if (!text) return ResObject();
        return ResObject(std::make_shared<const WeaponAssets>(Parse(*text, name)), &self);
      });
}

// ---- MainWeaponController ----

void MainWeaponController::Awake() {
  // Registration comes first because the load below asks for this type.
  WeaponAssets::RegisterResType();
  try {
    weaponAssets = VelPlugin::Update::UResources::Load<WeaponAssets>(kAssetsPath);
  } catch (const std::exception& e) {
    // A failed load is not fatal: weaponAssets stays empty and InitWeapon then reports that it has
    // no template.
    engine::Log::Error(std::string("MainWeaponController: ") + e.what());
  }
  if (!weaponAssets) engine::Log::Error(std::string("MainWeaponController: no weapon assets at ") + kAssetsPath);
}

int MainWeaponController::Level() const {
  const Weapon* weapon = _usingWeapon.Get();
  // 0 means no weapon is in use; ChangeWeaponLevel sets levels from 1 to 5.
  return weapon ? weapon->Level : 0;
}

void MainWeaponController::InitWeapon(std::shared_ptr<PlaneData> data, int weaponLevel, bool run) {
  if (Weapon* old = _usingWeapon.Get()) {
    // Stopping first ends the fire loop and, for the beam weapon, hides its beams before the
    // object goes.
    old->StopShoot();
    engine::Destroy(old->gameObject());
  }
  // Cleared before the checks below, so a failure at any of them leaves no weapon in use. Null
  // data thus just removes the old one.
  _usingWeapon.Reset();
  if (!data) return;
  const WeaponType kind = data->WeaponType();
  std::optional<std::string> path = weaponAssets ? weaponAssets->GetWeaponByType(kind) : std::nullopt;
  if (!path) {
    engine::Log::Error("MainWeaponController: no weapon template for kind " + std::to_string(static_cast<int>(kind)));
    return;
  }
  engine::GameObject* go = engine::Instantiate(*path, transform());
  Weapon* weapon = go ? go->GetComponent<Weapon>() : nullptr;
  if (!weapon) {
    engine::Log::Error("MainWeaponController: template " + *path + " holds no Weapon");
    // The instance is already a child of this transform and would remain there unused.
    if (go) engine::Destroy(go);
    return;
  }
  go->transform()->SetLocalPosition({0.0f, 0.0f, 0.0f});
  _usingWeapon = weapon;
  weapon->InitWeapon(*data, ModuleType::Player);
  // weaponLevel is added to the Level the template carries: 0 and 3 give level 3, but 1 and 3 give
  // 4. It follows InitWeapon because the level's interval is computed from the ShootInterval set
  // there.
  ChangeWeaponLevel(weaponLevel);
  if (run) weapon->Shoot();
}

void MainWeaponController::ChangeWeaponLevel(int change) {
  Weapon* weapon = _usingWeapon.Get();
  if (!weapon) return;
  // The wider type keeps a very large change from overflowing before the clamp: 4 + 3 gives 7 and
  // becomes 5.
  const long long next = static_cast<long long>(weapon->Level) + change;
  const int level = static_cast<int>(std::clamp<long long>(next, 1, 5));
  if (level == weapon->Level) return;
  weapon->ChangeLevel(level);
  engine::Animator* anim = planeAnim.Get();
  if (!anim) return;
  // _isRage remembers the last state sent, so the animator is told only on crossing between 4 and
  // 5. The weapon has already changed level by now, so a missing animator costs only the
  // animation.
  if (level <= 4 && _isRage) {
    _isRage = false;
    anim->SetBool("Rage", false);
  } else if (level == 5 && !_isRage) {
    _isRage = true;
    anim->SetBool("Rage", true);
  }
}

void MainWeaponController::StartShoot() {
  if (Weapon* weapon = _usingWeapon.Get()) weapon->Shoot();
}

void MainWeaponController::StopShoot() {
  if (Weapon* weapon = _usingWeapon.Get()) weapon->StopShoot();
}

void MainWeaponController::ChangeUsingWeaponDamageAndShootRate(float damageChangePrecent, float shootChangePrecent) {
  // The change lives in the current weapon alone; one made later by InitWeapon starts again from
  // its plane data.
  if (Weapon* weapon = _usingWeapon.Get()) weapon->ChangeWeaponDamageAndShootRate(damageChangePrecent, shootChangePrecent);
}

}  // namespace Game
