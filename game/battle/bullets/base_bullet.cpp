/*
 * Ends a bullet by time, by leaving the view or by its first hit, and finds the enemy behind a
 * contact. All three ends go through the virtual DestroySelf, so a bullet kind that overrides it
 * can add its own cleanup.
 */
#include "game/battle/bullets/base_bullet.hpp"

#include "engine/physics/collider_2d.hpp"
#include "engine/physics/rigidbody_2d.hpp"
#include "framework/util/pool.hpp"
#include "game/opponents/enemies/base_enemy.hpp"

namespace Game {

void BaseBullet::DestroySelf() {
  lifetime_.Cancel();
  CancelInvoke();
  StopAllRoutines();
  if (!DontNeedDeSpawn) PutToPool();
}

void BaseBullet::PutToPool() {
  TevraUtility::BulletPool* pool = TevraUtility::BulletPool::Ins();
  if (pool) {
    pool->Despawn(engine::Ref<engine::GameObject>(gameObject()));
    return;
  }
  // No pool to take it back (its scene is ending): the copy is simply put away.
  gameObject()->SetActive(false);
}

void BaseBullet::OnEnable() {
  if (DeSpwanByTime) lifetime_.Start(*this, kTimedEnd);
}

void BaseBullet::OnBecameInvisible() {
  // A copy already put away is inactive; without this check it would be despawned a second time.
  if (gameObject()->activeInHierarchy()) DestroySelf();
}

bool BaseBullet::ownActive() const { return gameObject()->activeInHierarchy(); }

BaseEnemy* BaseBullet::EnemyByCollider(engine::Collider2D& other) {
  engine::GameObject* go = other.gameObject();
  if (!go || !go->CompareTag("Enemy")) return nullptr;
  return go->GetComponent<BaseEnemy>();
}

BaseEnemy* BaseBullet::EnemyByBody(engine::Collider2D& other) {
  engine::Rigidbody2D* body = other.attachedRigidbody();
  if (!body) return nullptr;
  engine::GameObject* go = body->gameObject();
  if (!go || !go->CompareTag("Enemy")) return nullptr;
  return go->GetComponent<BaseEnemy>();
}

void BaseBullet::HitEnemy(BaseEnemy& enemy) { enemy.Hit(*this); }

void BaseBullet::HitAndEnd(BaseEnemy* enemy) {
  // The first contact deactivates a pool copy, so later contacts in the same physics step do no
  // damage.
  if (!enemy || !ownActive()) return;
  HitEnemy(*enemy);
  DestroySelf();
}

}  // namespace Game
