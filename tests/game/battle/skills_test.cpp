// The plane skills: the skill button's charges, cool-down, purchase and tutorial step, the
// seven skill components in frames, the camera's return after shakes, and the pilot's side
// gun.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/camera/camera.hpp"
#include "framework/util/pool.hpp"
#include "game/battle/bullets/player_bullets.hpp"
#include "game/battle/driver_skill/driver_skill_manager.hpp"
#include "game/battle/skills/skill_controller.hpp"
#include "game/battle/skills/skills.hpp"
#include "game/battle/side_gun/driver_hor_shoot.hpp"
#include "game/opponents/enemies/base_enemy.hpp"
#include "tests/game/battle/battle_fixture.hpp"
#include "ui/screens/guide/guide_service.hpp"

namespace {

// Runs the plane skills in a started battle and checks them by frame count, damage and the objects
// left in the scene. The fixture sets the plane's Power to 10 and stops the enemy spawner, so that
// damage and shot power come out as round multiples. Skills are either fired through the
// controller's button or made straight from their template and edited before they start. Where
// single shots matter, the bullet template is swapped for one that adds each hand-out to the
// shared list `shots`, which is emptied before and after every test.
struct Shot {
  std::int64_t frame;
  float x, y, angle, power;
};
std::vector<Shot> shots;

// A plain bullet that records its hand-out; its Power is read one frame later (the spawner sets
// it after the copy is enabled).
class RecordingShot : public Game::Bullet {
 protected:
  // A copy that is enabled again gets a new entry, and index_ moves on to it.
  void OnEnable() override {
    Bullet::OnEnable();
    const engine::Vector3 p = transform()->position();
    // Euler angles are brought from 0..360 to -180..180, so a shot to one side reads as -90 and
    // not 270. The angles expected in the tests use the same range.
    float z = transform()->rotation().EulerAngles().z;
    if (z > 180.0f) z -= 360.0f;
    // Taken before push_back, so it is the slot of the entry added next. That entry starts with
    // power -1, which LateUpdate reads as not yet filled in.
    index_ = shots.size();
    shots.push_back({engine::Time::frameCount(), p.x, p.y, z, -1.0f});
  }
  void LateUpdate() override {
    // The bound keeps a copy that outlives shots.clear() from writing past the end. The sign test
    // lets only the first LateUpdate after a hand-out write, so a later change of Power is not
    // recorded.
    if (index_ < shots.size() && shots[index_].power < 0.0f) shots[index_].power = Power;
  }

 private:
  // The largest size_t is below no list size, so LateUpdate does nothing until OnEnable has set an
  // index.
  std::size_t index_ = static_cast<std::size_t>(-1);
};

class SkillTest : public battletest::BattleTest {
 protected:
  void SetUp() override {
    if (!engine::Templates::Contains("SkillTest/Shot"))
      engine::Templates::Register("SkillTest/Shot", [](engine::GameObject& r) { r.AddComponent<RecordingShot>(); });
    shots.clear();
    StartBattle(1);
    UntilPlay();
    // The board holds only the enemies a test puts there.
    Game::EnemySpawn::Ins()->StopSpawnEnemy();
    // With 10 the skills' factors can be read off directly: × 5 gives 50, × 10 gives 100.
    Plane().Power = 10.0f;
    // Nor does the pilot's anger gauge fill (its skill would change the damage counted here).
    if (Game::DriverSkillManager* gauge = Game::DriverSkillManager::Ins()) gauge->CancelInvoke("UpAngerValueByTime");
  }
  void TearDown() override { shots.clear(); }

  static Game::SkillController& Skills() { return *Game::SkillController::Ins(); }
  // A skill object made as the button makes it, its setup changed by `edit` before it starts.
  template <class S>
  static S* MakeSkill(int id, const std::function<void(S&)>& edit = {}) {
    // Null comes back when the object could not be made or has no component S, and the edit is
    // then skipped.
    engine::GameObject* go = engine::Instantiate(Game::SkillController::SkillTemplatePath(id));
    S* skill = go ? go->GetComponent<S>() : nullptr;
    if (skill && edit) edit(*skill);
    return skill;
  }
  // The life must outlast the strikes that are counted: the most a test here takes is 12400, well
  // below 100000. The view flag is set by hand.
  static Game::Enemy* Target(engine::Vector3 at, float life = 100000.0f) {
    Game::Enemy* enemy = AddEnemy(at);
    enemy->life = enemy->fullLife = life;
    enemy->isInSceneView = true;
    return enemy;
  }
  // Looks only at the roots of the active scene, so an object hung under a parent is not found. An
  // empty result is how the tests see that a skill or its parts have gone.
  static std::vector<engine::GameObject*> Roots(const std::string& name) {
    std::vector<engine::GameObject*> out;
    for (engine::GameObject* go : engine::SceneManager::GetActiveScene().GetRootGameObjects())
      if (go->name() == name) out.push_back(go);
    return out;
  }
};

// ---- The button ----

TEST_F(SkillTest, AFreshProfileHasThreeChargesAndAPressSpendsOneAndCools) {
  ASSERT_EQ(Skills().usingSkillId(), 8001) << "plane 1001's skill";
  EXPECT_EQ(Skills().countText->text(), "x3");
  EXPECT_EQ(GameData::Ins()->GetSkillCount(8001), 3);
  Skills().ClickUseSkill();
  EXPECT_EQ(Skills().skillCount(), 2);
  EXPECT_EQ(Skills().countText->text(), "x2");
  EXPECT_EQ(GameData::Ins()->GetSkillCount(8001), 2) << "written at once";
  EXPECT_EQ(Skills().skillsUsed(), 1);
  EXPECT_TRUE(Skills().inCold());
  EXPECT_TRUE(Skills().mask->gameObject()->activeSelf());
  // 151 steps of 0.02 s, each 2 frames at the 1/60 s step: usable again in the 302nd frame.
  Frames(301);
  EXPECT_TRUE(Skills().inCold());
  Skills().ClickUseSkill();
  EXPECT_EQ(Skills().skillCount(), 2) << "a press while cooling does nothing";
  Frame();
  EXPECT_FALSE(Skills().inCold());
  EXPECT_FALSE(Skills().mask->gameObject()->activeSelf());
  // The cool-down has ended and two charges are left, so only the game state can refuse the next
  // press.
  Gm().gameState = GameState::Over;
  Skills().ClickUseSkill();
  EXPECT_EQ(Skills().skillCount(), 2) << "nothing once the battle is over";
}

TEST_F(SkillTest, WithoutChargesAPressOpensThePurchaseOutsideTheEndlessModeOnly) {
  Skills().SetSkillCount(0);
  UI::DialogCalls::Clear();
  Skills().ClickUseSkill();
  ASSERT_EQ(UI::DialogCalls::Count("BuySkillDialog"), 1);
  EXPECT_EQ(UI::DialogCalls::Last("BuySkillDialog")->args, "8001");
  EXPECT_FALSE(Skills().inCold());

  // The endless mode: counts from 0, raised by buffs, never stored.
  GameData::Ins()->SetSkillCount(8001, 5);
  // The five stored charges are not taken over here, and the last check finds them untouched by
  // Init, buff and press.
  Skills().Init(GameMode::EndlessMode);
  EXPECT_EQ(Skills().skillCount(), 0);
  UI::DialogCalls::Clear();
  Skills().ClickUseSkill();
  EXPECT_EQ(UI::DialogCalls::Count("BuySkillDialog"), 0);
  Plane().AddSkillCountByBuff(2);
  EXPECT_EQ(Skills().countText->text(), "x2");
  Skills().ClickUseSkill();
  EXPECT_EQ(Skills().skillCount(), 1);
  EXPECT_EQ(GameData::Ins()->GetSkillCount(8001), 5);
}

TEST_F(SkillTest, TheTutorialStepUseSkillRestoresTimeAndClosesTheStep) {
  UI::Services::Common()->SetIsGuideDone(false);
  UI::GuideService* guide = UI::Services::Guide();
  // Both cases close the step and let time run again. With no charge the purchase still stays
  // shut; with two, one is spent.
  for (int charges : {0, 2}) {
    SCOPED_TRACE(charges);
    Skills().SetSkillCount(charges);
    guide->CurrentStep = UI::GuideStep::UseSkill;
    guide->showing = true;
    engine::Time::SetTimeScale(0.0f);
    UI::DialogCalls::Clear();
    Skills().ClickUseSkill();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(guide->showing);
    EXPECT_EQ(guide->CurrentStep, UI::GuideStep::UseSkill) << "closed, not advanced";
    EXPECT_EQ(UI::DialogCalls::Count("BuySkillDialog"), 0);
    EXPECT_EQ(Skills().skillCount(), charges == 0 ? 0 : 1);
    // Outlasts the 302-frame cool-down, so the press of the second pass is not refused.
    Frames(310);
  }
}

TEST_F(SkillTest, TheButtonFollowsTheTutorialSteps) {
  engine::GameObject* button = Skills().skillBtn.Get();
  UI::Services::Common()->SetIsGuideDone(false);
  UI::GuideService* guide = UI::Services::Guide();
  struct Case {
    UI::GuideStep step;
    bool hide;
    bool shown;
  };
  // Starts shown, so the first case proves that the button is switched off and not merely left
  // alone.
  button->SetActive(true);
  for (const Case& c : {Case{UI::GuideStep::DriverSkillTip, false, false}, Case{UI::GuideStep::UseSkill, true, false},
                        Case{UI::GuideStep::UseSkill, false, true}, Case{UI::GuideStep::GuideStart, false, false}}) {
    guide->CurrentStep = c.step;
    Skills().SetSkillBtn(c.hide);
    EXPECT_EQ(button->activeSelf(), c.shown) << static_cast<int>(c.step) << " " << c.hide;
  }
  UI::Services::Common()->SetIsGuideDone(true);
  // The last case left the button hidden, and with the tutorial done this call must not bring it
  // back.
  Skills().SetSkillBtn(false);
  EXPECT_FALSE(button->activeSelf()) << "unchanged once the tutorial is done";
}

TEST_F(SkillTest, AnIdWithoutATemplateSpendsTheChargeAndCoolsWithOneLogLine) {
  const std::string path = Game::SkillController::SkillTemplatePath(8001);
  engine::Templates::Unregister(path);
  log_.Clear();
  Skills().ClickUseSkill();
  // Charge and cool-down do not depend on the skill being made, while skillsUsed counts only a
  // skill that was.
  EXPECT_EQ(Skills().skillCount(), 2);
  EXPECT_TRUE(Skills().inCold());
  EXPECT_EQ(Skills().skillsUsed(), 0);
  EXPECT_EQ(log_.Count(engine::LogLevel::Error), 1u);
  // Puts back the template taken out above.
  Game::RegisterSkillTemplates();
}

TEST_F(SkillTest, EverySkillIdHasATemplateWithItsComponent) {
  for (int id = 8001; id <= 8008; ++id) {
    SCOPED_TRACE(id);
    engine::GameObject* go = engine::Instantiate(Game::SkillController::SkillTemplatePath(id));
    ASSERT_NE(go, nullptr);
    // 8002 and 8005 share Skill_2; every other id has a component type of its own. The last branch
    // is reached only by 8008.
    const bool ok = id == 8001   ? go->GetComponent<Game::Skill_1>() != nullptr
                    : id == 8004 ? go->GetComponent<Game::Skill_4>() != nullptr
                    : id == 8002 || id == 8005 ? go->GetComponent<Game::Skill_2>() != nullptr
                    : id == 8003 ? go->GetComponent<Game::Skill_3>() != nullptr
                    : id == 8006 ? go->GetComponent<Game::Skill_5006>() != nullptr
                    : id == 8007 ? go->GetComponent<Game::Skill_8007>() != nullptr
                                 : go->GetComponent<Game::Skill_8008>() != nullptr;
    EXPECT_TRUE(ok);
    // Removed with no frame in between, so that no skill gets to run.
    engine::DestroyImmediate(go);
  }
}

// ---- The skills ----

TEST_F(SkillTest, Skill1PlanesFireFiftyOneShotsAndLeaveCentreFirst) {
  MakeSkill<Game::Skill_1>(8001, [](Game::Skill_1& s) { s.usingBullet = "SkillTest/Shot"; });
  std::map<int, std::int64_t> turned;  // plane x → first frame facing down
  // Ends when all five planes have been seen facing down; 500 frames bound the wait if one never
  // turns.
  for (int f = 0; f < 500 && turned.size() < 5; ++f) {
    Frame();
    for (engine::GameObject* plane : Roots("EscortPlane_8001")) {
      // The rounded x, -2 to 2, serves as the plane's key, so it has to stay the same until the
      // plane has turned.
      const int x = static_cast<int>(std::lround(plane->transform()->position().x));
      const float z = plane->transform()->rotation().EulerAngles().z;
      // Only the first frame within one degree of 180 is kept, because the plane can be seen
      // turned in later frames too.
      if (!turned.count(x) && std::fabs(z - 180.0f) < 1.0f) turned[x] = engine::Time::frameCount();
    }
  }
  std::map<int, int> perPlane;
  // Shots are matched to planes by the same rounded x: 5 planes with 51 shots each make 255
  // entries.
  for (const Shot& s : shots) ++perPlane[static_cast<int>(std::lround(s.x))];
  ASSERT_EQ(perPlane.size(), 5u);
  for (const auto& [x, n] : perPlane) EXPECT_EQ(n, 51) << x;
  for (const Shot& s : shots) EXPECT_FLOAT_EQ(s.power, 50.0f) << "Power × 5";
  ASSERT_EQ(turned.size(), 5u);
  EXPECT_EQ(turned[-1] - turned[0], 30) << "inner pair 0.5 s later";
  EXPECT_EQ(turned[1] - turned[0], 30);
  EXPECT_EQ(turned[-2] - turned[0], 60) << "outer pair 1 s later";
  EXPECT_EQ(turned[2] - turned[0], 60);
  // Counted from the turn of the outer pair, the last of the five to leave.
  Frames(70);
  EXPECT_TRUE(Roots("EscortPlane_8001").empty());
  EXPECT_TRUE(Roots("Skill_8001").empty()) << "the skill removes itself";
}

TEST_F(SkillTest, Skill4LasersBurnForFiveSeconds) {
  MakeSkill<Game::Skill_4>(8004);
  Frames(30);  // the 0.4 s rise and the start
  std::vector<engine::GameObject*> lasers = Roots("Laser_8004");
  ASSERT_EQ(lasers.size(), 5u);
  for (engine::GameObject* go : lasers) {
    auto* laser = go->GetComponent<Laser>();
    // The laser carries the plane's Power as it is, with no factor.
    EXPECT_FLOAT_EQ(laser->Power, 10.0f);
    EXPECT_FLOAT_EQ(laser->damageRate, 0.5f);
    EXPECT_TRUE(laser->DontNeedDeSpawn);
  }
  // This makes 330 frames since the making, or 5.5 s, so the 0.4 s rise and the 5 s burn are both
  // over.
  Frames(300);
  EXPECT_TRUE(Roots("Laser_8004").empty());
  Frames(130);
  EXPECT_TRUE(Roots("Skill_8004").empty());
}

TEST_F(SkillTest, Skill2WallsHitWithTenTimesThePowerAndAreNoPoolCopies) {
  for (int id : {8002, 8005}) {
    auto* skill = MakeSkill<Game::Skill_2>(id);
    ASSERT_NE(skill, nullptr);
    ASSERT_FALSE(skill->bullets.empty());
    for (const auto& bullet : skill->bullets) {
      // No frame has passed since Instantiate, so the walls must have their Power, 10 × 10 = 100,
      // and their flag from the moment they are made.
      EXPECT_FLOAT_EQ(bullet->Power, 100.0f);
      EXPECT_TRUE(bullet->DontNeedDeSpawn);
    }
  }
  // Cleared after the making, so that the count below covers only the walls' run and removal.
  log_.Clear();
  Frames(200);
  EXPECT_TRUE(Roots("Skill_8002").empty());
  EXPECT_TRUE(Roots("Skill_8005").empty());
  EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0u) << "no bullet handed to the pool";
}

TEST_F(SkillTest, ThunderBallsStrikeThirtyOnePicksThenRemoveThemselves) {
  for (int id : {8003, 8006}) {
    SCOPED_TRACE(id);
    Game::Enemy* enemy = Target({0.5f, 2.0f, 0.0f});
    const float life = enemy->life;
    // The two ids have different components, so the skill is asked for by a base class.
    MakeSkill<engine::Behaviour>(id);
    const int balls = id == 8003 ? 3 : 4;
    // 1 s to split, 0.2 s, then 31 strikes 0.2 s apart (12 frames) by every ball.
    Frames(60 + 12 + 31 * 12 + 5);
    // 8003 gives 3 × 31 × 100 = 9300 and 8006 gives 4 × 31 × 100 = 12400, so one strike too many
    // or too few by a single ball shows.
    EXPECT_FLOAT_EQ(life - enemy->life, static_cast<float>(balls) * 31.0f * 100.0f);
    Frames(30);
    EXPECT_TRUE(Roots("Skill_" + std::to_string(id)).empty());
    // Taken off, with a frame to finish the removal, so that the next id finds only its own
    // target.
    engine::Destroy(enemy->gameObject());
    Frame();
  }
}

TEST_F(SkillTest, ThunderWithoutEnemiesStrikesNothingOrRandomPoints) {
  MakeSkill<engine::Behaviour>(8003);
  auto* storm = MakeSkill<Game::Skill_8007>(8007);
  // The storms strike in this first frame already, which is why 30 steps of 12 frames, not 31,
  // lead to the 31st strike below.
  Frame();
  EXPECT_EQ(Roots("ThunderStrike").size(), 3u) << "three storms strike random points";
  for (engine::GameObject* strike : Roots("ThunderStrike")) {
    EXPECT_LE(std::fabs(strike->transform()->position().x), 2.5f);
    EXPECT_LE(std::fabs(strike->transform()->position().y), 3.5f);
  }
  Frames(30 * 12);  // the 31st strikes of the three storms
  // 93 in all; strikes at random points count as well.
  EXPECT_EQ(storm->strikes(), 3 * 31);
  Frames(12 + 120);
  EXPECT_TRUE(Roots("Skill_8003").empty());
  EXPECT_TRUE(Roots("Skill_8007").empty());
  EXPECT_TRUE(Roots("ThunderStrike").empty()) << "strikes are gone after 0.5 s";
}

TEST_F(SkillTest, ATargetGoneWithinTheStrikeTakesNoHit) {
  Game::Enemy* doomed = Target({0.0f, 2.0f, 0.0f});
  auto* storm = MakeSkill<Game::Skill_8007>(8007);
  Frame();  // the three storms pick it and strike where it stands
  ASSERT_EQ(storm->strikes(), 3);
  const float life = doomed->life;
  doomed->life = life;  // still whole when it goes
  // Comes after the strike was placed and before its 0.2 s have run, so the target is gone when
  // the hit falls due.
  engine::Destroy(doomed->gameObject());
  Frames(12);  // the 0.2 s pass: no hit on what is gone, and the storms pick again
  // Three strikes from the first pick and three from the second, which finds no enemy and strikes
  // all the same.
  EXPECT_EQ(storm->strikes(), 6);
  // A target that stays takes every strike of the picks that found it.
  Game::Enemy* next = Target({1.0f, 2.0f, 0.0f});
  const float before = next->life;
  Frames(12 * 5);
  EXPECT_LT(next->life, before);
  // A loss of 1500 leaves 0, while a partial hit, say a loss of 1550, would leave 50. The number
  // of hits is left open.
  EXPECT_EQ(std::fmod(before - next->life, 100.0f), 0.0f) << "whole strikes of Power × 10";
}

TEST_F(SkillTest, Skill8008FiresFiftyOneRingsOfEightAfterOneSecond) {
  auto* orb = MakeSkill<Game::Skill_8008>(8008, [](Game::Skill_8008& s) { s.ballObj = "SkillTest/Shot"; });
  const std::int64_t start = engine::Time::frameCount();
  Frame();
  ASSERT_TRUE(orb->ballShowObject->activeSelf());
  const engine::Vector3 at = orb->ballShowObject->transform()->position();
  EXPECT_NEAR(at.y, Plane().transform()->position().y + 1.0f, 1e-4f);
  // 61 + 306 + 60 = 427 frames cover the start, the second of waiting, 51 rings 6 frames apart and
  // one second more.
  Frames(61 + 51 * 6 + 60);
  ASSERT_EQ(shots.size(), 51u * 8u);
  EXPECT_EQ(shots.front().frame, start + 1 + 60);
  for (std::size_t r = 0; r < 51; ++r) {
    EXPECT_EQ(shots[r * 8].frame, shots.front().frame + 6 * static_cast<std::int64_t>(r));
    for (std::size_t k = 0; k < 8; ++k) {
      // Brought into the range that RecordingShot stores: k = 5 gives 225 and so -135, while k = 4
      // stays at 180.
      float expect = 45.0f * static_cast<float>(k);
      if (expect > 180.0f) expect -= 360.0f;
      EXPECT_NEAR(shots[r * 8 + k].angle, expect, 1e-3f);
    }
  }
  EXPECT_FLOAT_EQ(shots.back().power, 10.0f);
  Frames(5);
  EXPECT_TRUE(Roots("Skill_8008").empty());
}

TEST_F(SkillTest, ASecondShakeWithinTheFirstLeavesTheCameraAtRest) {
  engine::Camera* camera = engine::Camera::main();
  const engine::Vector3 rest = camera->transform()->localPosition();
  Game::SkillShake::Shake(8.0f);
  Frames(60);
  // Shaken as drawn only: the transform stands at rest.
  EXPECT_GT(camera->drawOffset().Magnitude(), 0.0f);
  EXPECT_EQ(camera->transform()->localPosition(), rest);
  // The new shake takes over from the running one. The first alone would last 480 frames, yet
  // after 60 + 305 = 365 nothing may be running any more.
  Game::SkillShake::Shake(5.0f);
  Frames(5 * 60 + 5);
  EXPECT_FALSE(Game::SkillShake::running());
  EXPECT_EQ(camera->drawOffset(), engine::Vector3{});
  EXPECT_EQ(camera->transform()->localPosition(), rest);
}

// Shakes that overlap (two enemies dying a few frames apart) each shake around the rest: the
// camera is drawn off its place while any runs and at rest once the last has ended, also when
// one is killed half way.
TEST_F(SkillTest, OverlappingShakesEndWithTheCameraAtRest) {
  engine::Camera* camera = engine::Camera::main();
  const engine::Vector3 rest = camera->transform()->localPosition();
  engine::Tween first = Game::PlayCamera::Shake(0.5f, 0.3f, 30);
  Frames(10);
  engine::Tween second = Game::PlayCamera::Shake(0.5f, 0.1f, 10);
  engine::Tween third = Game::PlayCamera::Shake(2.0f, 0.2f, 10);
  Frames(10);
  EXPECT_GT(camera->drawOffset().Magnitude(), 0.0f);
  // A killed shake must take its part of the offset with it; left behind, it would keep drawOffset
  // from returning to zero below.
  third.Kill();
  Frames(60);
  EXPECT_FALSE(first.IsActive());
  EXPECT_FALSE(second.IsActive());
  EXPECT_EQ(camera->drawOffset(), engine::Vector3{});
  EXPECT_EQ(camera->transform()->localPosition(), rest);
}

// ---- The side gun ----

TEST_F(SkillTest, TheSideGunFiresBothWaysEveryTenthOfASecondWithThePlanesPower) {
  engine::GameObject* go = engine::Instantiate(Game::DriverHorShoot::kTemplate, Plane().transform());
  auto* gun = go->GetComponent<Game::DriverHorShoot>();
  gun->usingbullet = "SkillTest/Shot";
  // The first pair leaves within the call itself, so the list holds two shots before any frame has
  // passed.
  gun->Shoot();
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_NEAR(shots[0].angle, -90.0f, 1e-3f);
  EXPECT_NEAR(shots[1].angle, 90.0f, 1e-3f);
  // Lets the first pair's Power be recorded as 10 before the plane's Power changes.
  Frame();
  Plane().Power = 25.0f;
  // Ends with the sixth frame since Shoot, 0.1 s × 60, which brings the second pair.
  Frames(5);
  ASSERT_EQ(shots.size(), 4u);
  EXPECT_EQ(shots[2].frame - shots[0].frame, 6);
  Frame();
  EXPECT_FLOAT_EQ(shots[0].power, 10.0f);
  EXPECT_FLOAT_EQ(shots[2].power, 25.0f) << "the Power at that moment";
  gun->StopShoot();
  EXPECT_FALSE(gun->isShooting());
  // Long enough for three more pairs if the gun were still firing.
  Frames(20);
  EXPECT_EQ(shots.size(), 4u);
}

}  // namespace
