/*
 * Decides by random rolls what a kill or a living boss leaves behind, creates the pickup from a
 * template list and runs its life on the board. Each drop the manager makes is flagged and
 * counted. The pickup lowers that count in its own OnDestroy, so being taken and falling off the
 * board both end in the same bookkeeping. The template list has to be filled before the first
 * drop.
 */
#include "game/battle/pickups/drop_manager.hpp"

#include <algorithm>

#include "engine/physics/collider_2d.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/battle/game_manager.hpp"
#include "game/battle/pickups/player_buff_manager.hpp"
#include "game/battle/player.hpp"
#include "game/battle/sounds/gaming_sound_controller.hpp"
#include "game/opponents/enemies/base_enemy.hpp"

namespace Game {

// ---- ItemBuff ----

void ItemBuff::ChangeToCoin() {
  // The kind alone changes; the picture stays as it was.
  if (type != BuffType::Add_Coin && type != BuffType::Diamond) type = BuffType::Add_Coin;
}

void ItemBuff::Update() {
  const GameManager* game = GameManager::Ins();
  if (game && game->startCollectAllCoin) {
    if (const Player* player = Player::Ins()) {
      // 8 units per second: a 0.02 s frame moves the pickup 0.16 units closer to the plane.
      const float step = 8.0f * engine::Time::deltaTime();
      transform()->SetPosition(
          engine::Vector3::MoveTowards(transform()->position(), player->transform()->position(), step));
    }
  }
  if (transform()->position().y <= -5.0f) engine::Destroy(gameObject());
}

void ItemBuff::OnTriggerEnter2D(engine::Collider2D& other) {
  if (taken_ || !other.CompareTag("Player")) return;
  // Set before the buff is given, so a second contact arriving before the object is gone gives
  // nothing.
  taken_ = true;
  if (PlayerBuffManager* buffs = PlayerBuffManager::Ins()) buffs->AddBuffToPlayer(this);
  if (GamingSoundController* sounds = GamingSoundController::Ins()) sounds->PlayItemClip();
  engine::Destroy(gameObject());
}

void ItemBuff::OnDestroy() {
  if (!counted_) return;
  // Cleared first, so one pickup lowers the count at most once.
  counted_ = false;
  if (DropManager* drops = DropManager::Ins()) drops->PickupGone();
}

// ---- DropManager ----

std::vector<DropTemplate> DropManager::DefaultDropList() {
  return {{BuffType::Up_HP, "Item/Up_HP"},
          {BuffType::Magnet, "Item/Magnet"},
          {BuffType::Up_Weapon, "Item/Up_Weapon"},
          {BuffType::Add_Coin, "Item/Add_Coin"},
          {BuffType::Up_Weapon_Main, "Item/Up_Weapon_Main"}};
}

void DropManager::Awake() {
  Singleton<DropManager>::Awake();
  // A roll set before Awake, such as a scripted one, is kept.
  if (!roll) roll = [](int min, int max) { return engine::Random::Range(min, max); };
}

// The upper bound is exclusive, so the result is 1 to 100.
int DropManager::Roll100() { return roll ? roll(1, 101) : engine::Random::Range(1, 101); }

void DropManager::PickupGone() { dropItemsCount = std::max(0, dropItemsCount - 1); }

ItemBuff* DropManager::Drop(BuffType type, engine::Vector3 at) {
  auto it = std::find_if(buffItemList.begin(), buffItemList.end(),
                         [type](const DropTemplate& entry) { return entry.type == type; });
  if (it == buffItemList.end()) {
    if (missingLogged_.insert(static_cast<int>(type)).second)
      engine::Log::Error("DropManager: the drop list has no pickup of kind " + std::to_string(static_cast<int>(type)));
    return nullptr;
  }
  engine::GameObject* go = engine::Instantiate(it->path, at, engine::Quaternion::Identity());
  if (!go) return nullptr;
  ItemBuff* buff = go->GetComponent<ItemBuff>();
  if (!buff) buff = go->GetComponentInChildren<ItemBuff>(true);
  if (buff) {
    // Counted only with an ItemBuff present, because its OnDestroy is what lowers the count again.
    buff->counted_ = true;
    ++dropItemsCount;
  }
  return buff;
}

void DropManager::DropItem(Enemy* enemy) {
  if (!enemy) return;
  // 1 to 65 leave nothing, so 35 kills in 100 go on to the second roll.
  if (Roll100() < 66) return;
  // Out of 100: 100 is health, 98 and 99 the magnet, 63 to 97 a weapon, and 1 to 62 stay a coin.
  const int second = Roll100();
  BuffType type = BuffType::Add_Coin;
  if (second == 100)
    type = BuffType::Up_HP;
  else if (second >= 98)
    type = BuffType::Magnet;
  else if (second >= 63)
    type = BuffType::Up_Weapon;
  if (type == BuffType::Up_Weapon) {
    // Within the cool-down a weapon result leaves nothing at all; it does not turn into a coin.
    if (justDropWeapons) return;
    justDropWeapons = true;
    Invoke("ResetWeaponDrop", weapomDropColdTime, [this] { ResetWeaponDrop(); });
  }
  Drop(type, enemy->transform()->position());
}

void DropManager::JustDropFromBoss(Boss* boss) {
  if (!boss) return;
  const int first = Roll100();
  // 76 to 100 is health (25 in 100), 71 to 75 the magnet (5), and the rest a weapon (70). The
  // weapon cool-down is neither checked nor started here.
  const BuffType type = first >= 76 ? BuffType::Up_HP : first >= 71 ? BuffType::Magnet : BuffType::Up_Weapon;
  const float x = engine::Random::Range(-0.5f, 0.5f);
  Drop(type, boss->transform()->position() + engine::Vector3{x, 0.0f, 0.0f});
}

void DropManager::JustDropInMain(Enemy* enemy) {
  if (!enemy) return;
  // Only 97 to 100 pass, 4 kills in 100.
  if (Roll100() < 97) return;
  ItemBuff* buff = Drop(BuffType::Up_Weapon_Main, enemy->transform()->position());
  if (!buff) return;
  for (engine::SpriteRenderer* renderer : buff->gameObject()->GetComponentsInChildren<engine::SpriteRenderer>(true)) {
    renderer->SetSortingLayerName("Default");
    renderer->SetSortingOrder(1);
  }
}

}  // namespace Game
