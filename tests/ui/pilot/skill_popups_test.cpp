// The pilot skill upgrade with its result popup, the skill detail and what it does to game time.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/graphic.hpp"
#include "game/data/plane_controller.hpp"
#include "tests/ui/pilot/pilot_fixture.hpp"
#include "ui/screens/home/home_controller.hpp"
#include "ui/screens/menu/mod_menu.hpp"
#include "ui/screens/pilot/skill_detail.hpp"
#include "ui/toolkit/effects/ugui_grey.hpp"

namespace {

using pilot_test::PilotTest;
using screens_test::Walk;
using UI::DriverDialog;
using UI::SkillDetail;
using UI::SkillUpgradeResult;

// Tests the skill upgrade when its roll is won, lost or refused for lack of items, and the skill
// detail opened for a plane or from the pilot display. StartSkill boots with a chosen skill level
// and keeps the price of the next upgrade in cost_, which a test then hands out or withholds.
// Result and Detail wait for their popup to be the top screen and take its component from the last
// item of the top group. The random seed and the time scale belong to the whole engine, so a test
// sets them right before the step that depends on them.
class SkillPopupsTest : public PilotTest {
 protected:
  // Boots with pilot 0 unlocked, its skill at `skillLevel`, and `books` of the skill's cost held.
  void StartSkill(int skillLevel, int books) {
    JObject profile;
    profile.Set("UnlockLevel", 6);
    StartWith(profile, {{1, true, skillLevel}, {1, true}, {1, false}, {1, false}, {1, false}});
    // Read after the boot, since the live pilot gives the price for the skill level just loaded.
    const Item cost = Pilot(0).SkillInfo.UpgradeCost();
    GameData::Ins()->ChangeItemAmount(cost.Type, books);
    cost_ = cost;
  }
  // A gameplay seed whose next draw in [0, 1] is at least `prob`, so the roll of that chance
  // misses.
  static std::uint64_t MissingSeed(float prob) {
    // Tries seeds from 1 upwards. The trial draw uses up a number, so the seed found is set again
    // and the game's next draw repeats the one tested. With prob 0.4, for example, the first seed
    // that draws 0.4 or more is taken. prob must not be above 1, or the search would never end.
    for (std::uint64_t seed = 1;; ++seed) {
      engine::Random::InitState(seed);
      if (engine::Random::Range(0.0f, 1.0f) >= prob) {
        engine::Random::InitState(seed);
        return seed;
      }
    }
  }
  SkillUpgradeResult* Result() {
    // Null means the popup did not come up, so callers assert on the pointer before they read it.
    if (!UntilTop(SkillUpgradeResult::kTemplate)) return nullptr;
    const VelUI::UIGroup* top = UI::ModMenu::Ins()->TopGroup();
    return top->items.back().Instance.Get()->GetComponent<SkillUpgradeResult>();
  }
  SkillDetail* Detail() {
    if (!UntilTop(SkillDetail::kTemplate)) return nullptr;
    const VelUI::UIGroup* top = UI::ModMenu::Ins()->TopGroup();
    return top->items.back().Instance.Get()->GetComponent<SkillDetail>();
  }
  Item cost_{ItemType::None};
};

TEST_F(SkillPopupsTest, AWonRollShowsTheOldAndNextTextsThenTheRaisedLevel) {
  StartSkill(1, 0);
  // At level 1 the chance is 1, so this roll is won with any seed and none is set.
  ASSERT_EQ(Pilot(0).SkillInfo.Prob(), 1.0f);
  GameData::Ins()->ChangeItemAmount(cost_.Type, cost_.Amount);
  // Both texts are copied before the upgrade, because Desc() follows the level and would give the
  // new text afterwards.
  const std::string before = Pilot(0).SkillInfo.Desc();
  const std::string next = Pilot(0).SkillInfo.NextDesc();
  ASSERT_NE(before, next);
  DriverDialog* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  UI::DriverDetailItem* cell = DetailCell(dialog, 0);
  ASSERT_NE(cell, nullptr);
  cell->SkillUpgrade();
  EXPECT_EQ(Pilot(0).SkillInfo.Level, 2);
  EXPECT_EQ(Held(cost_.Type), 0);
  EXPECT_EQ(cell->skillNameText->text(), "Lv.2 " + Pilot(0).SkillInfo.Name());
  SkillUpgradeResult* result = Result();
  ASSERT_NE(result, nullptr);
  EXPECT_TRUE(result->success());
  EXPECT_EQ(result->titleText->text(), T("SKILLUPGRADERESULT_ONUISHOWARGS"));
  EXPECT_EQ(result->skillOriginDesc->text(), before);
  EXPECT_EQ(result->skillDesc->text(), next);
  // The report carries the level the roll was made at, 1, not the raised level 2.
  EXPECT_TRUE(Reported("驾驶员技能", "1"));
  // The mask opens over 0.5 s of real time.
  RunFor(0.6);
  // By 0.6 s the opening is over and the height rests on its end value, so it is compared without
  // a tolerance.
  EXPECT_EQ(result->maskObj->sizeDelta().y, SkillUpgradeResult::kOpenHeight);
  EXPECT_FALSE(VelPlugin::UI::UGUIGrey::IsGrey(result->titleText.Get()));
}

TEST_F(SkillPopupsTest, ALostRollCostsNothingAndShowsTheGreyPopup) {
  StartSkill(9, 0);
  GameData::Ins()->ChangeItemAmount(cost_.Type, cost_.Amount);
  const float prob = Pilot(0).SkillInfo.Prob();
  // A roll can be lost only when the chance is below 1, and MissingSeed relies on that to come to
  // an end.
  ASSERT_LT(prob, 1.0f);
  DriverDialog* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  UI::DriverDetailItem* cell = DetailCell(dialog, 0);
  ASSERT_NE(cell, nullptr);
  // Seeds after the dialog has opened and directly before the upgrade, so that no draw made in the
  // frames before shifts the sequence.
  MissingSeed(prob);
  cell->SkillUpgrade();
  EXPECT_EQ(Pilot(0).SkillInfo.Level, 9);
  // The full price was handed out above and is still there, so the items are taken on a won roll
  // and not on the attempt.
  EXPECT_EQ(Held(cost_.Type), cost_.Amount);
  SkillUpgradeResult* result = Result();
  ASSERT_NE(result, nullptr);
  EXPECT_FALSE(result->success());
  EXPECT_EQ(result->titleText->text(), T("SKILLUPGRADERESULT_ONUISHOWARGS_1"));
  EXPECT_TRUE(VelPlugin::UI::UGUIGrey::IsGrey(result->titleText.Get()));
  EXPECT_TRUE(VelPlugin::UI::UGUIGrey::IsGrey(result->skillIcon.Get()));
  EXPECT_EQ(result->maskObj->sizeDelta().y, 0.0f);
  EXPECT_FALSE(Reported("驾驶员技能", "9"));
}

TEST_F(SkillPopupsTest, ASkillCostNotHeldIsRefusedWithTheTip) {
  StartSkill(1, 0);
  DriverDialog* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  UI::DriverDetailItem* cell = DetailCell(dialog, 0);
  ASSERT_NE(cell, nullptr);
  cell->SkillUpgrade();
  EXPECT_EQ(TipText(), T("DRIVERDIALOG_UPGRADECLICK_1"));
  EXPECT_EQ(Pilot(0).SkillInfo.Level, 1);
  // Gives a result popup time to appear before the check that the pilot dialog is still on top.
  Frames(3);
  EXPECT_EQ(TopScreen(), DriverDialog::kTemplate);
}

TEST_F(SkillPopupsTest, ThePlaneSkillDetailShowsThePlaneRowsSkill) {
  StartPlain(0);
  PlaneController* planes = PlaneController::Ins();
  ASSERT_NE(planes, nullptr);
  BaseInfo<PlaneData>* plane = planes->UsingPlane();
  ASSERT_NE(plane, nullptr);
  SkillDetail::Show(UI::SkillInfo(plane->Data));
  SkillDetail* detail = Detail();
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(detail->skillName->text(), plane->Data->SkillName());
  EXPECT_EQ(detail->skillDetail->text(), plane->Data->SkillDesc());
  // Without this, the comparison of names above would also hold with both sides empty.
  EXPECT_FALSE(detail->skillName->text().empty());
}

// The pilot display stops game time while the detail it opened is up; closing the detail gives
// back the time scale found when it opened, so in "Main" time runs again and a battle paused
// under it stays paused.
TEST_F(SkillPopupsTest, TheDetailFromThePilotDisplayGivesTimeBackAsItFoundIt) {
  StartPlain(0);
  Walk walk(*this);
  ASSERT_TRUE(UntilTop(UI::HomeController::kTemplate));
  engine::GameObject* holder = engine::GameObject::Create("DisplayHolder");
  auto* display = holder->AddComponent<UI::DriverInfoDisPlay>();
  Frames(2);
  ASSERT_NE(display->currentInfo(), nullptr);
  EXPECT_EQ(display->currentInfo()->Data.ID, 0);
  // 1 is running time and 0 is time already stopped. The second round catches a close that simply
  // sets the scale to 1.
  for (float found : {1.0f, 0.0f}) {
    SCOPED_TRACE(found);
    engine::Time::SetTimeScale(found);
    display->OnClick();
    SkillDetail* detail = Detail();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->skillName->text(), Pilot(0).SkillInfo.Name());
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    // Game time must stand still over five frames while the detail is up, which shows that the
    // scale of 0 takes effect.
    const double stopped = engine::Time::time();
    Frames(5);
    EXPECT_EQ(engine::Time::time(), stopped);
    ASSERT_TRUE(walk.Click("CloseBtn"));
    ASSERT_TRUE(UntilTop(UI::HomeController::kTemplate));
    EXPECT_EQ(engine::Time::timeScale(), found);
    const double closed = engine::Time::time();
    Frames(5);
    if (found > 0) {
      EXPECT_GT(engine::Time::time(), closed);
    } else {
      EXPECT_EQ(engine::Time::time(), closed);
    }
  }
  // The second round ends with the scale at 0, so running time is restored before the test ends.
  engine::Time::SetTimeScale(1.0f);
}

}  // namespace
