// Bosses: the arrival, the entry and the hover, the drops, the hits, the death and the
// contact. Frames are at the headless step of 1/60 s: 0.02 s is 2 frames, 0.1 s 6, 0.2 s 12,
// 0.25 s 15, 0.5 s 30, 1.5 s 90, 2.5 s 150, 3 s 180, 5.6 s 336, 7 s 420.

#include <algorithm>
#include <cmath>
#include <any>
#include <memory>
#include <vector>

#include "engine/audio/audio_source.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/core/templates.hpp"
#include "framework/util/pool.hpp"
#include "game/battle/bullets/player_bullets.hpp"
#include "game/battle/driver_skill/driver_skill_manager.hpp"
#include "game/battle/event_manager.hpp"
#include "game/battle/pickups/drop_manager.hpp"
#include "game/battle/sounds/gaming_sound_controller.hpp"
#include "game/battle/weapons/weapon_controller.hpp"
#include "game/data/daily_task.hpp"
#include "game/opponents/boss/boss_bullets.hpp"
#include "game/opponents/boss/boss_templates.hpp"
#include "game/opponents/boss/boss_weapons.hpp"
#include "game/opponents/boss_info.hpp"
#include "game/opponents/formations/random_moves.hpp"
#include "game/opponents/spawn/boss_spawn_controller.hpp"
#include "boss_fixture.hpp"

using Game::Boss;
using Game::BossSpawnController;
using Game::BossWeapons;
using bosstest::BossTest;
using opponentstest::OpponentsTest;
using bosstest::Pickups;


// Level 4 is the case without a boss row. The 400 frames run well past the 186 that a whole
// arrival takes in the next test, so a warning that merely came late would be caught as well.
TEST_F(BossTest, ALevelWithoutABossRowAnnouncesNothing) {
  Gm().challengeLevel = 4;
  EXPECT_FALSE(Spawner().NeedSpawnBoss());
  Frames(400);
  EXPECT_EQ(Spawner().warning(), nullptr);
  EXPECT_FALSE(Spawner().boss);
  EXPECT_FALSE(Spawner().hasSpawnBoss);
}

// Plays the arrival of level 5 and notes in which frame each thing is first seen. The warning sets
// the time base: frame 6 shows it, and the blinks, the boss and the removal are counted from
// there.
TEST_F(BossTest, TheArrivalWarnsBlinksAndBringsTheBossAtItsFrames) {
  Gm().challengeLevel = 5;
  // Counts the root objects named "Waring" that carry an AudioSource. The sign may match this too,
  // so the test compares the count before with the count after instead of expecting a fixed
  // number.
  auto sounds = [] {
    int n = 0;
    for (engine::GameObject* go : engine::SceneManager::GetActiveScene().GetRootGameObjects())
      if (go->name() == "Waring" && go->GetComponent<engine::AudioSource>()) ++n;
    return n;
  };
  const int soundsBefore = sounds();
  ASSERT_TRUE(Spawner().NeedSpawnBoss());
  EXPECT_TRUE(Spawner().bossPending());
  // Frame by frame from the call: shown, hidden, shown, the boss, the warning gone.
  std::vector<int> shown, hidden;
  int bossAt = -1, goneAt = -1, warnedAt = -1;
  // The last event is due at frame 186, so 200 frames leave room to see it and to notice anything
  // extra. Each state is read after its frame has run, so f is the number of frames since the
  // call.
  for (int f = 1; f <= 200; ++f) {
    Frame();
    engine::GameObject* sign = Spawner().warning();
    if (sign && warnedAt < 0) warnedAt = f;
    if (sign && sign->activeSelf()) shown.push_back(f);
    if (sign && !sign->activeSelf()) hidden.push_back(f);
    // A null sign counts as gone only once it has been seen; before frame 6 it is null as well.
    if (!sign && warnedAt > 0 && goneAt < 0) goneAt = f;
    if (Spawner().boss && bossAt < 0) bossAt = f;
  }
  EXPECT_EQ(warnedAt, 6);  // 0.1 s
  EXPECT_EQ(sounds() - soundsBefore, 1) << "the warning sound";
  EXPECT_EQ(shown.front(), 6);
  EXPECT_EQ(hidden.front(), 6 + 30);
  // The first hide covers frames 36 to 50, so the first shown frame after 36 is 51, which is 6 +
  // 45.
  EXPECT_EQ(*std::find_if(shown.begin(), shown.end(), [](int f) { return f > 36; }), 6 + 45);
  // After the first 30 shown frames the sign changes every 15: hides start at 36, 66, 96, 126 and
  // 156, and the sixth would start at 186, the frame in which the sign is destroyed.
  EXPECT_EQ(static_cast<int>(hidden.size()), 5 * 15) << "five hides of 0.25 s; the sixth is the destruction";
  // The boss comes at frame 156 while the sign is still up; the sign goes 30 frames later.
  EXPECT_EQ(bossAt, 6 + 150);
  EXPECT_EQ(goneAt, 6 + 180);
  Boss* boss = Spawner().boss.Get();
  ASSERT_NE(boss, nullptr);
  EXPECT_FALSE(Spawner().bossPending());
  EXPECT_EQ(boss->Life, 6940.0f);
  EXPECT_EQ(boss->ShotRate, 1.2f);
  EXPECT_EQ(boss->bossWeaponData.size(), 2u);
  EXPECT_EQ(boss->damageReduce, 1.0f);
  EXPECT_NEAR(boss->transform()->eulerAngles().z, 180.0f, 1e-3f);
}

// NeedSpawnBoss says yes at once even with an enemy on the board; only the warning is held back.
// The enemy therefore has to be there before the call.
TEST_F(BossTest, EnemiesOnTheBoardHoldTheWarningUntilTheyAreGone) {
  Gm().challengeLevel = 5;
  Game::Enemy* last = AddEnemy({2.0f, 3.0f, 0.0f});
  ASSERT_TRUE(Spawner().NeedSpawnBoss());
  Frames(300);
  EXPECT_EQ(Spawner().warning(), nullptr);
  last->DestroyByPlayer();
  // One frame lets the destroyed enemy leave the board's list, so the count of frames below starts
  // from an empty board.
  Frame();
  ASSERT_TRUE(Game::EnemySpawn::Ins()->allBoardEnemy.empty());
  // The board is looked at every 0.1 s; then the 0.1 s wait.
  const int frames = FramesUntil([] { return Spawner().warning() != nullptr; }, 60);
  // The wait alone is 6 frames. The look at the board may come up to 6 frames after it empties,
  // which makes 12 the latest.
  EXPECT_GE(frames, 6);
  EXPECT_LE(frames, 12);
}

// A challenge boss takes its values from a BossInfo instead of the level's row, and its warning
// waits 180 frames instead of 6.
TEST_F(BossTest, AChallengeBossComesAfterThreeSecondsAndASecondArrivalDoesNothing) {
  auto info = std::make_shared<BossInfo>();
  info->BossId = 3;
  info->BossLife = 5000;
  info->ShootRate = 0.75f;
  info->IsHard = true;
  info->_bossHarm = 40;
  // The weapons are given as plain numbers. 1013 has to arrive as BossWeaponType::SideWave, and
  // the harm of 40 as that weapon's damage.
  info->_usingWeaponArr->Add(1004);
  info->_usingWeaponArr->Add(1013);
  Spawner().GenerateBossForDailyCombat(info);
  // The same request again, while the first arrival is still waiting. It must neither restart the
  // 3 s nor bring a second boss.
  Spawner().GenerateBossForDailyCombat(info);
  EXPECT_EQ(FramesUntil([] { return Spawner().warning() != nullptr; }, 400), 180);
  ASSERT_LT(FramesUntil([] { return static_cast<bool>(Spawner().boss); }, 400), 400);
  // 200 more frames give a second boss time to appear before the bosses are counted.
  Frames(200);
  int bosses = 0;
  for (engine::GameObject* go : engine::SceneManager::GetActiveScene().GetRootGameObjects())
    if (go->GetComponent<Boss>()) ++bosses;
  EXPECT_EQ(bosses, 1);
  const Boss& boss = *Spawner().boss;
  // Only the start of the name is compared, so a suffix on the instance does not matter.
  EXPECT_EQ(boss.gameObject()->name().rfind("Boss_3", 0), 0u) << boss.gameObject()->name();
  EXPECT_EQ(boss.Life, 5000.0f);
  EXPECT_EQ(boss.ShotRate, 0.75f);
  // IsHard gives the factor 0.8; the level boss above, which is not hard, has 1.0.
  EXPECT_EQ(boss.damageReduce, 0.8f);
  ASSERT_EQ(boss.bossWeaponData.size(), 2u);
  EXPECT_EQ(boss.bossWeaponData[1].weaponType, BossWeaponType::SideWave);
  EXPECT_EQ(boss.bossWeaponData[1].damage, 40);
  EXPECT_EQ(Spawner().bossData->movespeed, 5.0f);
}

// The battle must not hang on a boss that can't be made: the failure is logged, and the game state
// still reaches Over.
TEST_F(BossTest, ABossWithoutATemplateIsLoggedAndTheBattleGoesToItsEnd) {
  auto info = std::make_shared<BossInfo>();
  info->BossId = 99;
  Spawner().GenerateBossForDailyCombat(info);
  // 180 frames to the warning, 150 more to the boss, and one to spare, so the failed creation lies
  // behind when the log is read.
  Frames(180 + 150 + 1);
  EXPECT_FALSE(Spawner().boss);
  EXPECT_TRUE(log_.ContainsAny("\"Boss/Boss_99\" is no boss template"));
  EXPECT_LT(FramesUntil([] { return Gm().gameState == GameState::Over; }, 600), 600);
}

// Follows the entry step by step, then the first two patterns. The boss has to go to 3 or below to
// arrive, and both the hover and the gun wait for that.
TEST_F(BossTest, TheBossMovesDownToThreeThenHoversAndFiresAfterAFrameAndItsRate) {
  Boss* boss = MakeBoss({{BossWeaponType::Single_1, 5}}, 0.5f);
  BossWeapons& gun = *boss->bossWeapon;
  Game::UIRandomMove& hover = *boss->randomMove;
  EXPECT_FALSE(hover.enabled());
  std::vector<float> ys;
  int arrivedAt = -1;
  for (int f = 1; f <= 60; ++f) {
    const float before = boss->transform()->position().y;
    Frame();
    // This line has to come before the one that sets arrivedAt. In the arriving frame arrivedAt is
    // still -1, so the last step is recorded too and ys ends with the first height at or below 3.
    if (boss->transform()->position().y != before && arrivedAt < 0) ys.push_back(boss->transform()->position().y);
    if (boss->arrived() && arrivedAt < 0) arrivedAt = f;
    // Frame 23 holds step (23 + 1) / 2 = 12. Twelve steps of 1/6 make 2 units, but rounding leaves
    // y just above 3, so the boss has not arrived and needs the step of frame 25.
    if (f == 23) {
      EXPECT_FALSE(boss->arrived());
    }
  }
  // Steps of 10 × 1/60 at frames 1, 3, 5, ...: twelve leave y at 3.0000002, the 13th hovers.
  ASSERT_EQ(ys.size(), 13u);
  EXPECT_GT(ys[11], 3.0f);
  EXPECT_LE(ys[12], 3.0f);
  EXPECT_EQ(arrivedAt, 25);
  EXPECT_TRUE(hover.enabled());
  EXPECT_EQ(gun.patternsStarted(), 1) << "frame 25 + 1 + 30 = 56 <= 60";
  // A second boss under the same conditions, this time watched on both sides of each start: frame
  // 56 for the first pattern and 56 + 30 = 86 for the second.
  boss = MakeBoss({{BossWeaponType::Single_1, 5}}, 0.5f);
  BossWeapons& second = *boss->bossWeapon;
  for (int f = 1; f <= 86; ++f) {
    Frame();
    if (f == 55) {
      EXPECT_EQ(second.patternsStarted(), 0);
    }
    if (f == 56) {
      EXPECT_EQ(second.patternsStarted(), 1);
    }
    if (f == 85) {
      EXPECT_EQ(second.patternsStarted(), 1);
    }
  }
  EXPECT_EQ(second.patternsStarted(), 2);
}

// The drop timer runs from the creation and takes no notice of the death. The death at frame 800
// comes before the second drop at 840, and the boss is still shrinking then.
TEST_F(BossTest, DropsComeSevenSecondsAfterCreationAndEverySevenAlsoWhileDying) {
  std::vector<int> drops;
  int count = Pickups();
  Boss* boss = MakeBoss();
  engine::Ref<Boss> ref(boss);
  for (int f = 1; f <= 860; ++f) {
    if (f == 800) boss->DestroyByPlayer();
    Frame();
    const int now = Pickups();
    // A rise in the count marks a drop. Storing the count on every pass also follows it down when
    // pickups vanish, so a later drop still shows as a rise.
    if (now > count) drops.push_back(f);
    count = now;
    if (f == 430) {
      // Keep the board clear of the first ones.
      for (engine::GameObject* go : engine::SceneManager::GetActiveScene().GetRootGameObjects())
        if (go->GetComponent<Game::ItemBuff>()) engine::Destroy(go);
    }
  }
  EXPECT_EQ(drops, (std::vector<int>{420, 840})) << "the second one 40 frames into the death";
  EXPECT_TRUE(ref) << "the shrink ends at 800 + 336";
}

// Hits the boss with a bullet, a skill and a bullet out of view, for a normal boss, a hard one and
// a hard one hit by a beam. A hard boss takes 100 × 0.8 = 80 from the bullet, but the skill's 50
// in full: 1000 - 80 - 50 = 870.
TEST_F(BossTest, BulletsAreCutForHardBossesAndSkillsAreNotAndSparksFollowTheBullet) {
  engine::GameObject* shot = engine::GameObject::Create("Shot");
  shot->transform()->SetPosition({0.7f, 2.0f, 0.0f});
  auto* bullet = shot->AddComponent<Game::Bullet>();
  bullet->Power = 100.0f;
  const struct {
    bool hard;
    bool beam;  // DontNeedDeSpawn
    float bulletTakes;
  } cases[] = {{false, false, 100.0f}, {true, false, 80.0f}, {true, true, 80.0f}};
  for (const auto& c : cases) {
    Boss* boss = StillBoss(c.hard);
    bullet->DontNeedDeSpawn = c.beam;
    TevraUtility::HitEffectPool& sparks = *TevraUtility::HitEffectPool::Ins();
    const std::size_t before = sparks.spawnedCount();
    // The cast picks the overload that takes a bullet from BaseEnemy. The call with a plain float
    // further down is the way skills do their damage.
    static_cast<Game::BaseEnemy*>(boss)->Hit(*bullet);
    EXPECT_FLOAT_EQ(boss->curLife, 1000.0f - c.bulletTakes) << c.hard;
    ASSERT_EQ(sparks.spawnedCount(), before + 1);
    const auto spawned = sparks.FindList(TevraUtility::HitEffectPool::HitEffect)->Spawned();
    // A beam is long and its own position says little about where it touches, so its spark is
    // expected at the boss; a normal bullet's spark is expected at the bullet.
    const engine::Vector3 expected = c.beam ? boss->transform()->position() : shot->transform()->position();
    // Sparks of earlier cases may still be out, since no frame runs in between. It is enough that
    // one of them lies at the expected place.
    EXPECT_TRUE(std::any_of(spawned.begin(), spawned.end(), [&](engine::GameObject* s) {
      return (s->transform()->position() - expected).Magnitude() < 1e-4f;
    })) << "spark at the " << (c.beam ? "boss" : "bullet");
    // A skill takes its whole value.
    boss->Hit(50.0f);
    EXPECT_FLOAT_EQ(boss->curLife, 1000.0f - c.bulletTakes - 50.0f);
    // Out of view a bullet does nothing.
    boss->isInSceneView = false;
    static_cast<Game::BaseEnemy*>(boss)->Hit(*bullet);
    EXPECT_FLOAT_EQ(boss->curLife, 1000.0f - c.bulletTakes - 50.0f);
    // Removed at once, so the next case starts with one boss at full life and no old one beside
    // it.
    engine::DestroyImmediate(boss->gameObject());
  }
}

// The burn's length and strength are read from the skill manager, so the test follows the pilot's
// values. The large life keeps the boss from dying of the burn before it ends.
TEST_F(BossTest, TheBurnTicksOnceASecondWithThePilotsValuesAndLeavesTheBar) {
  Boss* boss = StillBoss(false, 100000.0f);
  Game::DriverSkillManager& driver = *Game::DriverSkillManager::Ins();
  driver.BulletFiring = true;
  const float param = driver.Param;
  // A part of a second still gives a whole tick: a Duration of 2.5, for example, would mean 3
  // ticks.
  const int ticks = static_cast<int>(std::ceil(static_cast<float>(driver.Duration)));
  ASSERT_GT(ticks, 0);
  boss->Hit(100.0f);
  EXPECT_TRUE(boss->isInFire);
  boss->Hit(100.0f);  // one burn at a time
  // Read after both direct hits, which may move the bar; from here on only ticks take life.
  const float bar = boss->hpSlider->transform()->localScale().x;
  float expected = boss->curLife;
  // One second more than there are ticks. In that last pass nothing is subtracted, so a tick too
  // many would fail the comparison.
  for (int second = 1; second <= ticks + 1; ++second) {
    Frames(60);
    if (second <= ticks) expected -= 100.0f * param;
    EXPECT_FLOAT_EQ(boss->curLife, expected) << "second " << second;
  }
  EXPECT_FALSE(boss->isInFire);
  EXPECT_EQ(boss->hpSlider->transform()->localScale().x, bar) << "a tick leaves the bar's fill";
}

// Follows one death from the killing hit to the removal, and tries to set it off again on the way.
// Everything checked before the loop must already hold when Hit returns.
TEST_F(BossTest, TheDeathRunsOnceExplodesHandsOverAndShrinksAway) {
  Boss* boss = StillBoss(false, 100.0f);
  engine::Ref<Boss> ref(boss);
  Game::GamingSoundController& sound = *Game::GamingSoundController::Ins();
  DailyTask& tasks = *DailyTask::Ins();
  const int killsBefore = tasks.GetTaskInfo(TaskType::KillEnemy).Progress;
  const int scoreBefore = Gm().Score;
  int reported = 0;
  struct Listener {
    int* count;
    void On(GameClient::ClientEvent&, const GameClient::EventArgs&) { ++*count; }
  } listener{&reported};
  Game::EventManager::EnemyDestroyed.Register(&listener, &Listener::On);
  Plane().StartShoot();
  // Read before the kill, because the first explosion is made inside Hit itself and belongs to
  // offset 0.
  const int explosionsBefore = sound.explosionsMade();
  boss->Hit(100.0f);  // the kill
  EXPECT_TRUE(boss->dead());
  EXPECT_EQ(Gm().gameState, GameState::PrepareWin);
  EXPECT_TRUE(Gm().hasKillBoss);
  EXPECT_FALSE(Plane().weaponController->isShooting());
  // The weapon's object is switched off, but the boss's own object goes on, since it still has to
  // explode and shrink.
  EXPECT_FALSE(boss->bossWeapon->gameObject()->activeSelf());
  EXPECT_FALSE(boss->randomMove->enabled());
  for (auto* box : boss->GetComponents<engine::BoxCollider2D>()) {
    EXPECT_FALSE(box->enabled());
  }
  std::vector<int> explosions;
  int bonusAt = -1;
  int gone = -1;
  int made = sound.explosionsMade();
  if (made > explosionsBefore) explosions.push_back(0);
  // 340 frames go just past the removal at 336.
  for (int f = 1; f <= 340; ++f) {
    if (f == 100) {
      // The next endless floor, say, is already in Play with its guns on: later hits, burn
      // ticks and deaths must leave it so.
      Gm().gameState = GameState::Play;
      Plane().StartShoot();
      // Three ways into the death are tried on a boss that is already dying: a hit, the life check
      // and the direct call. If one of them ran the death again, the state would leave Play and
      // the guns would stop.
      boss->Hit(10.0f);
      boss->CheckAlive();
      boss->DestroyByPlayer();
      EXPECT_EQ(Gm().gameState, GameState::Play);
      EXPECT_TRUE(Plane().weaponController->isShooting());
    }
    Frame();
    if (sound.explosionsMade() > made) explosions.push_back(f);
    made = sound.explosionsMade();
    if (Gm().hasGenerateBonus && bonusAt < 0) bonusAt = f;
    if (!ref && gone < 0) gone = f;
  }
  std::vector<int> expected;
  // Thirteen explosions, 12 frames apart, at 0, 12, 24 and so on up to 144. The shrink follows at
  // 13 × 0.2 = 2.6 s, and 2.6 + 3 s is frame 336.
  for (int k = 0; k < 13; ++k) expected.push_back(12 * k);
  EXPECT_EQ(explosions, expected);
  EXPECT_EQ(bonusAt, 90);
  // 20 × 0.7 = 14. The extra hits at frame 100 come after the bonus began at frame 90 and must not
  // change it.
  EXPECT_FLOAT_EQ(Gm().bonusTime, 20.0f * 0.7f) << "the bonus stage starts once";
  EXPECT_EQ(gone, 336) << "the shrink ends at 2.6 + 3 s";
  EXPECT_EQ(tasks.GetTaskInfo(TaskType::KillEnemy).Progress - killsBefore, 1);
  // A boss counts for the daily kill task, but adds no score and raises no EnemyDestroyed event.
  EXPECT_EQ(Gm().Score, scoreBefore);
  EXPECT_EQ(reported, 0);
  // The listener lives on this test's stack and was registered by address, so it has to be taken
  // out before the function returns.
  Game::EventManager::EnemyDestroyed.Remove(&listener, &Listener::On);
}

// 1000 life and 5 shield charges would outlast an ordinary hit. The plane must still die within 30
// frames of touching the boss.
TEST_F(BossTest, TouchingTheBossKillsThePlaneThroughItsShields) {
  Boss* boss = StillBoss();
  Plane().Hp = Plane().curHp = 1000.0f;
  Plane().AddDefenceAttackTimes(5);
  Plane().transform()->SetPosition(boss->transform()->position());
  ASSERT_LT(FramesUntil([] { return Plane().curHp <= 0.0f; }, 30), 30);
  EXPECT_EQ(Plane().defenseTimes, 5) << "no shield charge spent";
  EXPECT_FALSE(boss->dead()) << "the contact itself does the boss no harm";
}

// The whole way through a real level: waves, arrival, fight and result, with no boss placed by
// hand.
TEST_F(OpponentsTest, TheBossOfLevelFiveArrivesFiresDiesAndTheLevelIsWon) {
  StartBattle(5);
  // Only the scouts fly, so the board empties and the boss is due within the test's frames.
  const battletest::FormationsOff quiet(battletest::kScoutsOnly);
  UntilPlay();
  // Enough life that no bullet ends the battle before the boss is beaten.
  Plane().Hp = Plane().curHp = 1e12f;
  ASSERT_LT(FramesUntil([] { return static_cast<bool>(BossSpawnController::Ins()->boss); }, 20000), 20000);
  Boss* boss = BossSpawnController::Ins()->boss.Get();
  EXPECT_EQ(boss->Life, 6940.0f);
  // The boss must have fired before the plane's damage is raised, or it could die without a shot.
  ASSERT_LT(FramesUntil([boss] { return boss->bossWeapon->firedCount() > 0; }, 600), 600);
  // Hits of the plane's guns at fifty times their power.
  Game::DriverSkillManager::Ins()->BulletDamageAddition = 50.0f;
  ASSERT_LT(FramesUntil([boss] { return boss->dead(); }, 6000), 6000);
  EXPECT_TRUE(Gm().hasKillBoss);
  ASSERT_LT(FramesUntil([] { return UI::DialogCalls::Count("OverDialog") == 1; }, 6000), 6000);
  EXPECT_EQ(UI::DialogCalls::Last("OverDialog")->args, "true");
  // By the time the result dialog is open, the boss is gone and the spawner's reference reads as
  // empty.
  EXPECT_FALSE(BossSpawnController::Ins()->boss);
}

// Ids 1 to 8 must be known. Then every known id is checked, including any beyond 8, so a new
// template is covered without a change here.
TEST_F(BossTest, EveryBossIdOfTheShippedTablesHasAWholeTemplate) {
  const std::vector<int> ids = Game::BossTemplates::KnownBossIds();
  for (int id = 1; id <= 8; ++id) EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
  for (int id : ids) {
    SCOPED_TRACE(id);
    ASSERT_TRUE(engine::Templates::Contains(Game::BossTemplates::PathOf(id)));
    engine::GameObject* go = engine::Instantiate(Game::BossTemplates::PathOf(id), {0.0f, 20.0f, 0.0f},
                                                 engine::Quaternion::Euler(0.0f, 0.0f, 180.0f));
    EXPECT_TRUE(go->CompareTag("Enemy"));
    Boss* boss = go->GetComponent<Boss>();
    ASSERT_NE(boss, nullptr);
    EXPECT_TRUE(boss->plane);
    ASSERT_TRUE(boss->randomMove);
    EXPECT_FALSE(boss->randomMove->enabled());
    EXPECT_GE(go->GetComponents<engine::BoxCollider2D>().size(), 1u);
    ASSERT_TRUE(boss->hpSlider);
    EXPECT_FALSE(boss->hpSlider->transform()->parent()->gameObject()->activeSelf()) << "the bar waits for a hit";
    EXPECT_TRUE(engine::Templates::Contains(boss->explosionPrefab));
    ASSERT_TRUE(boss->bossWeapon);
    BossWeapons& gun = *boss->bossWeapon;
    // The death switches the weapon's object off. If the weapon sat on the boss's own object, the
    // boss would go with it and could not finish dying.
    EXPECT_NE(gun.gameObject(), go) << "the weapon is a child";
    // Each path must name a template and give a boss bullet. A wrong entry would otherwise show up
    // only when a pattern that uses its slot fires.
    for (const std::string& path : gun.bullets) {
      ASSERT_TRUE(engine::Templates::Contains(path)) << path;
      engine::GameObject* b = engine::Instantiate(path, {0.0f, 20.0f, 0.0f}, engine::Quaternion::Identity());
      EXPECT_NE(b->GetComponent<Game::BossBaseBullet>(), nullptr) << path;
      engine::DestroyImmediate(b);
    }
    ASSERT_TRUE(gun.bossLaser_1);
    // `true` includes inactive children, which matters because the beam is off until its pattern
    // switches it on.
    EXPECT_FALSE(gun.bossLaser_1->GetComponentsInChildren<Game::BossBaseBullet>(true).empty());
    EXPECT_TRUE(gun.larserWaring);
    engine::DestroyImmediate(go);
  }
  EXPECT_TRUE(engine::Templates::Contains(BossSpawnController::kWaring));
}
