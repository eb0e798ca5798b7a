/*
 * Fires pooled bullets from the gun's position in an endless routine that Shoot restarts and
 * StopShoot ends. Every pass asks for the pool anew and stamps the plane's current Power on the
 * copies it gets. RegisterTemplate must have run before the default bullet path can yield
 * anything; until then the loop keeps trying and logs a single error.
 */
#include "game/battle/side_gun/driver_hor_shoot.hpp"

#include "engine/physics/collider_2d.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "framework/util/pool.hpp"
#include "framework/util/test_scaffolds.hpp"
#include "game/battle/bullets/player_bullets.hpp"
#include "game/battle/play_scene.hpp"
#include "game/battle/player.hpp"

namespace Game {

float DriverHorShoot::damageNow() const {
  const Player* plane = Player::Ins();
  return plane ? plane->Power : 0.0f;
}

void DriverHorShoot::Shoot() {
  if (!gameObject()->activeInHierarchy()) return;
  // Ends a running loop first, so repeated calls never leave two loops firing together. The new
  // handle is what isShooting reads.
  StopRoutine("WeaponShoot");
  loop_ = StartRoutine("WeaponShoot", Loop());
}

void DriverHorShoot::StopShoot() { StopRoutine("WeaponShoot"); }

engine::Routine DriverHorShoot::Loop() {
  for (;;) {
    TevraUtility::BulletPool* pool = TevraUtility::BulletPool::Ins();
    for (float angle : eulerZ) {
      engine::GameObject* go =
          pool ? pool->Spawn(usingbullet, transform()->position(), engine::Quaternion::Euler(0.0f, 0.0f, angle)) : nullptr;
      BaseBullet* bullet = go ? go->GetComponent<BaseBullet>() : nullptr;
      // Covers three failures: no pool, no copy, or a copy without a BaseBullet. The last is
      // handed back to the pool; a non-null copy implies a pool, so that call needs no further
      // test.
      if (!bullet) {
        if (go) pool->Despawn(engine::Ref<engine::GameObject>(go));
        if (!logged_) engine::Log::Error("DriverHorShoot: no bullet from \"" + usingbullet + "\"");
        logged_ = true;
        continue;
      }
      if (!go->activeSelf()) go->SetActive(true);
      // Set on every shot because pooled copies are reused and could still carry the Power of an
      // earlier one.
      bullet->Power = damageNow();
    }
    co_await engine::Wait::Seconds(shootInterval);
  }
}

void DriverHorShoot::RegisterTemplate() {
  if (!engine::Templates::Contains(kBulletTemplate)) {
    engine::Templates::Register(kBulletTemplate, [](engine::GameObject& root) {
      root.SetLayer(layers::kPlayerBullet);
      auto* renderer = root.AddComponent<engine::SpriteRenderer>();
      renderer->SetSprite(engine::Sprites::Load("Bullets/bullet_driver_side"));
      renderer->SetSortingOrder(15);
      root.transform()->SetLocalScale({0.5f, 0.5f, 1.0f});
      auto* collider = root.AddComponent<engine::CircleCollider2D>();
      collider->SetRadius(0.3f);
      collider->SetIsTrigger(true);
      root.AddComponent<Bullet>()->DeSpwanByTime = true;
      // The speed points along the bullet's own up axis; the spawn angle of -90° or 90° is what
      // turns it to the right or to the left.
      root.AddComponent<Move>()->speed = engine::Vector3{0.0f, 10.0f, 0.0f};
    });
  }
  // Gun and bullet are checked separately, so one that is already registered does not keep the
  // other from being added.
  if (engine::Templates::Contains(kTemplate)) return;
  engine::Templates::Register(kTemplate, [](engine::GameObject& root) { root.AddComponent<DriverHorShoot>(); });
}

}  // namespace Game
