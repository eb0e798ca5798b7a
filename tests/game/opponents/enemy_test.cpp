// Enemies: life, score and damage from the row; hits, burns, the death that runs once,
// contacts by tag; the formation base and the wander components.

#include <cmath>

#include "engine/render/sprite_renderer.hpp"
#include "game/battle/driver_skill/driver_skill_manager.hpp"
#include "game/battle/event_manager.hpp"
#include "game/battle/sounds/gaming_sound_controller.hpp"
#include "game/data/daily_task.hpp"
#include "game/opponents/formations/random_moves.hpp"
#include "engine/physics/collider_2d.hpp"
#include "opponents_fixture.hpp"

using Game::Enemy;
using Game::EnemySpawn;
using opponentstest::OpponentsTest;

namespace {

// Both helpers read running counts held by singletons, so a test takes the value before it acts
// and checks only the difference.
int KillTasks() { return ::DailyTask::Ins()->GetTaskInfo(TaskType::KillEnemy).Progress; }
int Explosions() { return Game::GamingSoundController::Ins()->explosionsMade(); }

// An enemy whose contacts a test can hand over.
struct Touchable : Enemy {
  using Enemy::OnTriggerEnter2D;
};

}  // namespace

// In single precision 0.9f times 100 rounds to 90, and 90 times 1.3f lands just under 117, so
// cutting off the fraction gives 116. Computing in double or rounding to nearest would change the
// lives in this table.
TEST(EnemyLife, IsTheSinglePrecisionProductTruncatedAndScoresAFiftieth) {
  const struct {
    float control, blood, stage, mode;
    std::int64_t life;
  } cases[] = {
      {2.0f, 150.0f, 1.2f, 1.0f, 360},  // stage 3
      {0.9f, 100.0f, 1.3f, 1.0f, 116},  // doubles give 117
      {0.7f, 100.0f, 1.5f, 1.0f, 105},  // doubles of the same floats give 104
      {0.49f, 100.0f, 1.0f, 1.0f, 49},
  };
  for (const auto& c : cases) EXPECT_EQ(Enemy::LifeOf(c.control, c.blood, c.stage, c.mode), c.life) << c.control;
  // Keeps the 116 row meaningful: it shows that the same product in double really truncates to
  // something else, so a change of precision in LifeOf can't pass unnoticed.
  EXPECT_NE(static_cast<std::int64_t>(0.9 * 100.0 * 1.3), 116);
}

TEST_F(OpponentsTest, InitTakesTheLevelsFactorsInStageThreeAndListsTheEnemyOnce) {
  // Stage 3 multiplies in stage3Args: 2.0 x 150 x 1.2 = 360 life, and 360 / 50 = 7.2 is cut to a
  // score of 7. The damage is levelArgs as it stands.
  StartBattle(1);
  EnemySpawn& spawn = *EnemySpawn::Ins();
  spawn.bloodArgs = 150.0f;
  spawn.stage3Args = 1.2f;
  spawn.levelArgs = 21.5f;
  spawn.currentStage = 3;
  GameClient::EnemyData row = opponentstest::EnemyRow(1);
  row.controlArgs = 2.0f;
  auto* enemy = engine::Instantiate("Enemies/Enemy_1")->GetComponent<Enemy>();
  const int before = spawn.totalEnemySpawn;
  // Init runs twice on one enemy on purpose: the values are set again, but the spawn total may
  // rise by one only, or a repeated Init would count a single enemy as two.
  enemy->Init(row);
  enemy->Init(row);
  EXPECT_EQ(enemy->Life, 360);
  EXPECT_EQ(enemy->life, 360.0f);
  EXPECT_EQ(enemy->Score, 7);
  EXPECT_EQ(enemy->Damage, 21.5f);
  EXPECT_EQ(spawn.totalEnemySpawn, before + 1);
  row.controlArgs = 0.49f;
  // Outside stage 3 the stage3Args still set above must have no effect. 0.49 x 100 gives 49 life,
  // and 49 / 50 is cut to 0; with the 1.2 left in, 58 life would score 1.
  spawn.currentStage = 2;
  spawn.bloodArgs = 100.0f;
  enemy->Init(row);
  EXPECT_EQ(enemy->Score, 0);
}

TEST_F(OpponentsTest, BulletHitsCountOnlyInViewAndUnshieldedAndFlashRed) {
  StartBattle(1);
  Enemy* enemy = MakeEnemy();
  const float full = enemy->life;
  // Two hits are turned away, the first because the enemy is out of view, the second because it is
  // shielded while in view. Neither may take life or bring up the health bar, whose parent object
  // stays hidden until a hit counts.
  enemy->isInSceneView = false;
  enemy->BulletHit(5.0f);
  enemy->isInSceneView = true;
  enemy->cantBeDamage = true;
  enemy->BulletHit(5.0f);
  EXPECT_EQ(enemy->life, full);
  EXPECT_FALSE(enemy->hpSlider->transform()->parent()->gameObject()->activeSelf());
  enemy->cantBeDamage = false;
  // Despite its name BulletDamageAddition works as a factor: a hit of 5 at 2.0 takes 10 life.
  Game::DriverSkillManager::Ins()->BulletDamageAddition = 2.0f;
  enemy->BulletHit(5.0f);
  EXPECT_EQ(enemy->life, full - 10.0f);
  EXPECT_TRUE(enemy->hpSlider->transform()->parent()->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(enemy->hpSlider->transform()->localScale().x, enemy->life / full);
  // The flash lowers green and leaves red at full, so the sprite goes from white towards red. One
  // frame is inside the flash; the three after it bring the time to 4/60 s, about 0.067 s, past
  // its 0.05 s.
  Frame();
  EXPECT_LT(enemy->plane->color().g, 1.0f) << "turning red while the flash runs";
  EXPECT_EQ(enemy->plane->color().r, 1.0f);
  Frames(3);
  EXPECT_EQ(enemy->plane->color().g, 1.0f) << "white after 0.05 s";
}

TEST_F(OpponentsTest, ABurnTicksOnceASecondForItsDurationAndOneAtATime) {
  StartBattle(1);
  Game::DriverSkillManager& pilot = *Game::DriverSkillManager::Ins();
  // With this switch on, a hit also starts a burn, which takes the hit's damage times Param at
  // each tick.
  pilot.BulletFiring = true;
  // The burn's share and seconds are read live from the pilot's skill.
  const float param = pilot.Param;
  const float duration = pilot.Duration;
  ASSERT_GT(duration, 0.0f);
  // Rounding up counts the tick at second 0: a duration of 3 gives ticks at 0, 1 and 2, and 2.5
  // gives the same three.
  const int ticks = static_cast<int>(std::ceil(duration));  // at 0, 1, 2 ... while below the duration
  // Off the line of fire of the plane's main weapon, its only gun here, so only the burn takes
  // life: the second weapon and the wingmen sweep the board.
  Game::WeaponController& guns = *Plane().weaponController;
  guns.secondWeaponController()->InitWeapon(nullptr, -1, false);
  guns.wingController()->InitWing(nullptr, -1, false);
  Enemy* enemy = MakeEnemy(1, {2.5f, 4.0f, 0.0f});
  // Large enough that neither the hits nor the ticks can kill the enemy, which would cut the burn
  // short. fullLife is raised along with life so the two stay in proportion.
  enemy->life = enemy->fullLife = 100000.0f;
  enemy->Hit(10.0f);
  EXPECT_TRUE(enemy->isInFire);
  enemy->Hit(10.0f);  // no second burn
  // Read after the second hit, because that hit still takes its direct 10 life and only its burn
  // is refused. Read earlier, the expected life would be 10 too high in every round.
  float expected = enemy->life;
  // Each round of 60 frames holds one tick. The round after the last tick expects no further loss,
  // which shows both that the burn stops and that the second hit didn't lengthen it.
  for (int second = 1; second <= ticks + 1; ++second) {
    Frames(60);
    if (second <= ticks) expected -= 10.0f * param;
    EXPECT_FLOAT_EQ(enemy->life, expected) << "second " << second;
  }
  EXPECT_FALSE(enemy->isInFire);
  enemy->Hit(10.0f);
  EXPECT_TRUE(enemy->isInFire) << "a new burn after the first ended";
}

TEST_F(OpponentsTest, ADeathRunsOnceWhateverHitsItAfterwards) {
  StartBattle(1);
  Game::DriverSkillManager& pilot = *Game::DriverSkillManager::Ins();
  pilot.BulletFiring = true;
  Enemy* enemy = MakeEnemy();
  enemy->life = 0.0f;  // a life that truncated to 0 still dies at its first hit
  const int tasks = KillTasks();
  const int explosions = Explosions();
  // Read now because the enemy is destroyed at the end of the frame it dies in, and its score must
  // be compared after that.
  const int worth = enemy->Score;
  // killed() turns true at once while the object lives on until the frame ends. The bullet, the
  // skill hit and the revival explosion below therefore all reach an enemy that is already dead,
  // and must not run its death again.
  enemy->BulletHit(1.0f);
  EXPECT_TRUE(enemy->killed());
  enemy->BulletHit(1.0f);  // a second bullet of the step
  enemy->Hit(50.0f);       // a skill
  EnemySpawn::Ins()->ExplosionAllEnemyByRevival();
  Frame();
  EXPECT_EQ(KillTasks(), tasks + 1);
  EXPECT_EQ(Explosions(), explosions + 1);
  EXPECT_EQ(Gm().destoryPlaneCount, 1);
  EXPECT_EQ(Gm().Score, worth);

  // A burn tick that kills runs the death like a bullet.
  const float param = pilot.Param;
  ASSERT_GT(param, 0.0f);
  Enemy* burning = MakeEnemy(1, {2.5f, 4.0f, 0.0f});
  // The direct hit takes 10 and leaves 5 x Param, while a tick takes 10 x Param, so the first tick
  // kills. With a Param of 0.2 the life is 11, the hit leaves 1 and the tick takes 2.
  burning->life = 10.0f + 5.0f * param;  // the hit leaves half a tick's worth
  burning->Hit(10.0f);
  ASSERT_TRUE(burning->isInFire);
  Frames(60);
  Frame();
  // The counts run on from the values taken at the start of the test, so the burn's death must
  // bring each of them to two.
  EXPECT_EQ(KillTasks(), tasks + 2);
  EXPECT_EQ(Explosions(), explosions + 2);
  EXPECT_EQ(Gm().destoryPlaneCount, 2);
}

TEST_F(OpponentsTest, ContactsByTagScoreAndCountAsThePartSays) {
  StartBattle(1);
  UntilPlay();
  const struct {
    const char* tag;
    bool invincible;
    bool scored;
    bool planeHurt;
  } cases[] = {
      {"DestoryWall", false, false, false}, {"Shell", false, true, false},  {"Player", false, true, true},
      {"Player", true, true, false},        {"Item", false, false, false},
  };
  // The wall removes an enemy without score, a shell or the plane removes it with score, and an
  // item leaves it alone. An invincible plane still earns the score but loses no health. None of
  // these contacts moves the kill task.
  for (const auto& c : cases) {
    engine::GameObject* go = engine::GameObject::Create("Probe");
    go->SetTag("Enemy");
    auto* enemy = go->AddComponent<Touchable>();
    enemy->Init(opponentstest::EnemyRow(1));
    // Set after Init, which works out Score from the life and would overwrite it.
    enemy->Score = 10;
    engine::GameObject* other = engine::GameObject::Create("Other");
    other->SetTag(c.tag);
    auto* collider = other->AddComponent<engine::CircleCollider2D>();
    Gm().Invincible = c.invincible;
    const float hp = Plane().curHp;
    const int score = Gm().Score;
    const int tasks = KillTasks();
    const int before = EnemySpawn::Ins()->BoardCount();
    enemy->OnTriggerEnter2D(*collider);
    enemy->OnTriggerEnter2D(*collider);  // a second contact in the step changes nothing more
    Frame();
    EXPECT_EQ(Gm().Score - score, c.scored ? 10 : 0) << c.tag;
    EXPECT_EQ(Plane().curHp < hp, c.planeHurt) << c.tag;
    EXPECT_EQ(KillTasks(), tasks) << c.tag;
    EXPECT_EQ(EnemySpawn::Ins()->BoardCount(), std::string(c.tag) == "Item" ? before : before - 1) << c.tag;
    engine::Destroy(other);
    // Only the enemy that met the item is still alive here. The others were destroyed by their
    // contact and must not be touched again.
    if (std::string(c.tag) == "Item") engine::Destroy(go);
    Frame();
  }
}

// ---- The formation base ----

namespace {

// Spawns `count` members of its row at once, listed; ends by the base rule.
class Figure : public Game::MotionTrail {
 public:
  int count = 2;
  // Plain pointers in spawn order, which don't notice a member's destruction; use one only while
  // that member is known to live.
  std::vector<Game::BaseEnemy*> members;

 protected:
  // Runs within the base's Init, so count has to be set before Init is called.
  void SpawnEnemy() override {
    for (int i = 0; i < count; ++i) members.push_back(SpawnMember({static_cast<float>(i), 2.0f, 0.0f}, 180.0f, transform()));
  }
};

}  // namespace

TEST_F(OpponentsTest, AFormationEndsOnceAtItsLastKillAndItsChildrenScoreNothing) {
  StartBattle(1);
  auto* a = engine::GameObject::Create("A")->AddComponent<Figure>();
  auto* b = engine::GameObject::Create("B")->AddComponent<Figure>();
  int endsA = 0;
  a->WaveFinished = [&] { ++endsA; };
  a->Init(opponentstest::EnemyRow(3));
  b->count = 3;
  b->Init(opponentstest::EnemyRow(3));
  ASSERT_EQ(a->motionsEnemys.size(), 2u);
  EXPECT_EQ(a->members[0]->transform()->parent(), a->transform());
  const int board = EnemySpawn::Ins()->BoardCount();
  a->members[0]->Hit(1e6f);
  Frame();
  EXPECT_EQ(endsA, 0);
  // A reference that turns false once its object is destroyed, so the formation's end can be
  // checked without touching a dead pointer.
  const engine::Ref<Figure> liveA(a);
  // The last kill and FinishMotion both ask for the end in one frame. WaveFinished must still be
  // called once, since a second report would count the formation's end twice.
  a->members[1]->Hit(1e6f);
  a->FinishMotion();  // its own end in the same frame
  Frame();
  EXPECT_EQ(endsA, 1) << "ends once, in the frame of its last kill";
  EXPECT_FALSE(liveA);
  EXPECT_EQ(Gm().destoryPlaneCount, 2);

  // B ends by its own time: its three members go with it, leave the board, score nothing.
  const int score = Gm().Score;
  b->FinishMotion();
  Frame();
  // Five fewer than when both formations were full: A's two members were killed, and B's three
  // were removed along with it.
  EXPECT_EQ(EnemySpawn::Ins()->BoardCount(), board - 5);
  EXPECT_EQ(Gm().Score, score);
  EXPECT_EQ(Gm().destoryPlaneCount, 2);
}

TEST_F(OpponentsTest, AnEmptyFormationEndsAtTheDestructionOfAnyEnemy) {
  StartBattle(1);
  auto* empty = engine::GameObject::Create("Empty")->AddComponent<Figure>();
  empty->count = 0;
  int ends = 0;
  empty->WaveFinished = [&] { ++ends; };
  empty->Init(opponentstest::EnemyRow(3));
  // Having no members isn't enough to end a formation. The check runs when an enemy is destroyed,
  // so these frames pass quietly, and the death of an enemy that was never its member sets it off.
  Frames(3);
  EXPECT_EQ(ends, 0);
  MakeEnemy()->DestroyByPlayer();
  Frame();
  EXPECT_EQ(ends, 1);
}

TEST_F(OpponentsTest, AMissingEnemyTemplateSpawnsNoMemberAndSaysSo) {
  StartBattle(1);
  auto* figure = engine::GameObject::Create("F")->AddComponent<Figure>();
  GameClient::EnemyData row = opponentstest::EnemyRow(3);
  // A row whose template can't be found must leave Init with an empty member list and a logged
  // path, not a crash or a half-made member.
  row.Prefab = "Enemies/Enemy_999";
  figure->Init(row);
  EXPECT_TRUE(figure->motionsEnemys.empty());
  EXPECT_TRUE(log_.ContainsAny("no enemy template \"Enemies/Enemy_999\""));
}

TEST_F(OpponentsTest, TheFineHoverStaysWithinItsRadiusAtItsSpeed) {
  StartBattle(1);
  engine::GameObject* go = engine::GameObject::Create("Hover");
  go->transform()->SetLocalPosition({1.0f, 2.0f, 0.0f});
  auto* hover = go->AddComponent<Game::UIRandomMove>();
  hover->Radius = 0.12f;
  hover->offset = 0.1f;
  hover->Speed = 0.08f;
  engine::Vector3 last = go->transform()->localPosition();
  float longest = 0.0f;
  // 1200 frames are 20 s. At 0.08 units a second the hover needs 3 s to cross its 0.24 wide
  // circle, so it has time for several changes of direction.
  for (int i = 0; i < 1200; ++i) {
    Frame();
    const engine::Vector3 now = go->transform()->localPosition();
    EXPECT_LE((now - engine::Vector3{1.0f, 2.0f, 0.0f}).Magnitude(), 0.12f + 1e-5f) << i;
    longest = std::max(longest, (now - last).Magnitude());
    last = now;
  }
  // One frame may cover at most 0.08 / 60, about 0.00133 units, so a jump to a new target would
  // show here. The check after it rules out a hover that passes by standing still.
  EXPECT_LE(longest, 0.08f / 60.0f + 1e-5f);
  EXPECT_GT(longest, 0.0f);
}

TEST_F(OpponentsTest, TheItemDriftHeadsDownNearTheMiddleFirst) {
  StartBattle(1);
  engine::GameObject* go = engine::GameObject::Create("Drift");
  go->transform()->SetPosition({3.0f, 0.0f, 0.0f});
  auto* drift = go->AddComponent<Game::ItemRandomMove>();
  // By now the first destination is chosen: y is -8 and x lies within 0.2 of the middle, although
  // the object starts at x = 3.
  Frames(2);
  EXPECT_EQ(drift->destination.y, -8.0f);
  EXPECT_LE(std::fabs(drift->destination.x), 0.2f);
  const engine::Vector3 before = go->transform()->position();
  // 30 frames are half a second, so one unit of travel means a speed of 2 units a second in a
  // straight line.
  Frames(30);
  EXPECT_NEAR((go->transform()->position() - before).Magnitude(), 1.0f, 1e-3f);
}
