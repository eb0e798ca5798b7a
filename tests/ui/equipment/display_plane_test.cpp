// The hangar's preview and stat panel: the plane's rise and when its gun starts, the demo
// level cycle and what restarts it, the rows each kind shows, bars against the strongest rows
// (also a strongest row of 0), the progress operations, the tutorial step an upgrade tap ends,
// a missing model template and the skill detail seam.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "game/data/game_config_loader.hpp"
#include "game/data/services.hpp"
#include "tests/ui/equipment/equipment_fixture.hpp"
#include "ui/screens/guide/guide_control.hpp"
#include "ui/screens/guide/guide_service.hpp"

namespace {

using equipment_test::EquipmentTest;
using UI::DisplayPlane;

class DisplayPlaneTest : public EquipmentTest {
 protected:
  void SetUp() override {
    JObject profile;
    profile.Set("TotalCoin", 100000);
    JObject loadout;
    auto planes = std::make_shared<JObject>();
    auto second = std::make_shared<JObject>();
    second->Set("Level", 10);
    second->Set("UnlockStatus", true);
    planes->Set("1002", second);
    loadout.Set("PlaneInfoJson", planes);
    BootWith(profile, &loadout);
    display_ = MakeDisplay();
    ASSERT_NE(display_, nullptr);
  }
  Game::WeaponController* Guns() const { return display_->weaponController.Get(); }
  Game::Weapon* MainGun() const { return display_->mainWeaponController->usingWeapon(); }
  float PlaneY() const { return display_->plane->localPosition().y; }

  DisplayPlane* display_ = nullptr;
};

TEST_F(DisplayPlaneTest, ASecondPlaneDuringTheRiseStartsFromTheHoldersPlaceAndFiresOnlyWhenItEnds) {
  const float rest = PlaneY();
  display_->SetPlane(1001, true);
  EXPECT_EQ(display_->plane->childCount(), 1);
  EXPECT_FLOAT_EQ(PlaneY(), rest - 300.0f);  // the rise starts 300 below
  Frames(15);  // half-way (the rise takes 0.5 s, 30 frames at the 1/60 s step)
  EXPECT_TRUE(display_->Rising());
  EXPECT_GT(PlaneY(), rest - 300.0f);
  EXPECT_LT(PlaneY(), rest);
  EXPECT_EQ(MainGun(), nullptr);

  display_->SetPlane(1002, true);
  // The old model went at once, the holder came back before the new rise started from 300
  // below its place (not below where the first rise stood).
  EXPECT_EQ(display_->plane->childCount(), 1);
  EXPECT_FLOAT_EQ(PlaneY(), rest - 300.0f);
  Frames(25);  // the rise takes 0.5 s: 30 frames at the 1/60 s step
  EXPECT_TRUE(display_->Rising());
  EXPECT_EQ(MainGun(), nullptr);
  Frames(10);
  EXPECT_FALSE(display_->Rising());
  EXPECT_FLOAT_EQ(PlaneY(), rest);
  ASSERT_NE(MainGun(), nullptr);
  EXPECT_TRUE(MainGun()->IsShooting());
  EXPECT_EQ(Guns()->MainLevel(), 1);
  EXPECT_EQ(display_->DisplayId(ModuleType::Player), 1002);
  EXPECT_EQ(display_->PlaneInfo()->NowLevel(), 10);
  EXPECT_FALSE(display_->PlaneUsing());

}

TEST_F(DisplayPlaneTest, TheDemoShowsLevelsOneToFourForASecondAndFiveForThree) {
  display_->SetAll();
  Frames(31);  // the rise ends, the cycle starts at 1
  ASSERT_NE(MainGun(), nullptr);
  // Looked at half-way through each second (30 frames in, then every 60 at the 1/60 s step).
  const int expected[] = {1, 2, 3, 4, 5, 5, 5, 1, 2};
  Frames(30);
  for (int second = 0; second < 9; ++second) {
    SCOPED_TRACE(second);
    EXPECT_EQ(display_->DisplayedLevel(), expected[second]);
    EXPECT_EQ(Guns()->MainLevel(), expected[second]);
    Frames(60);
  }
}

TEST_F(DisplayPlaneTest, APlaneSecondWeaponOrWingmanRestartsTheDemoAndAnArmourDoesNot) {
  struct Case {
    const char* what;
    void (*show)(DisplayPlane*, int);
    int id;
    bool restarts;
  };
  for (const Case c : {Case{"plane", [](DisplayPlane* d, int id) { d->SetPlane(id, true); }, 1002, true},
                       Case{"second weapon", [](DisplayPlane* d, int id) { d->SetSecondWeapon(id, true); }, 4002, true},
                       Case{"wingman", [](DisplayPlane* d, int id) { d->SetWingman(id, true); }, 5002, true},
                       Case{"armour", [](DisplayPlane* d, int id) { d->SetArmor(id, true); }, 2002, false}}) {
    SCOPED_TRACE(c.what);
    display_->SetAll();
    Frames(31 + 75);  // the rise, then 1.25 s of the cycle: level 2
    ASSERT_EQ(display_->DisplayedLevel(), 2);
    c.show(display_, c.id);
    Frames(31);  // past a plane's rise, 1.77 s into an unbroken cycle
    EXPECT_EQ(display_->DisplayedLevel(), c.restarts ? 1 : 2);
    EXPECT_EQ(display_->ChangeNum(), c.restarts ? 0 : 1);
  }
}

TEST_F(DisplayPlaneTest, EachKindShowsItsOwnRowsAndOnlyThePlaneItsSkill) {
  display_->SetAll();
  EXPECT_TRUE(display_->kill->activeSelf());
  EXPECT_FALSE(display_->detailObj->activeSelf());
  EXPECT_TRUE(display_->harm->activeSelf());
  EXPECT_TRUE(display_->life->activeSelf());
  const PlaneData& plane = *display_->PlaneInfo()->Data;
  EXPECT_EQ(display_->killName->text(), plane.SkillName());
  EXPECT_TRUE(display_->killImg->enabled());

  struct Case {
    ModuleType type;
    void (*show)(DisplayPlane*, int);
    int id;
    bool harmRow, lifeRow;
  };
  for (const Case c : {Case{ModuleType::Armor, [](DisplayPlane* d, int id) { d->SetArmor(id, true); }, 2001, false, true},
                       Case{ModuleType::SecondWeapon, [](DisplayPlane* d, int id) { d->SetSecondWeapon(id, true); }, 4001, true, false},
                       Case{ModuleType::Wingman, [](DisplayPlane* d, int id) { d->SetWingman(id, true); }, 5001, true, false}}) {
    SCOPED_TRACE(static_cast<int>(c.type));
    c.show(display_, c.id);
    EXPECT_FALSE(display_->kill->activeSelf());
    EXPECT_TRUE(display_->detailObj->activeSelf());
    EXPECT_EQ(display_->harm->activeSelf(), c.harmRow);
    EXPECT_EQ(display_->life->activeSelf(), c.lifeRow);
    EXPECT_EQ(display_->detailLv->text(), "Lv.1");
    EXPECT_EQ(display_->detailName->text(), T("L_" + std::to_string(c.id) + "_Name"));
    EXPECT_FALSE(display_->detail->text().empty());
  }
  // The armour's detail carries its damage reduction.
  display_->SetArmor(2001, true);
  EXPECT_EQ(display_->detail->text(), display_->ArmorInfo()->Data->Detail());
}

TEST_F(DisplayPlaneTest, BarsMeasureAgainstTheStrongestRowsAndNumbersCountToTheValues) {
  display_->SetPlane(1002, true);
  Frames(40);  // the bars take 0.3 s, the numbers 0.5 s
  const PlaneData& row = *display_->PlaneInfo()->Data;
  const PlaneData& max = *GameConfigLoader::MaxPlaneData;
  EXPECT_NEAR(display_->combatPro->fillAmount(),
                  static_cast<float>(row.GetCombat(ModuleType::Player)) / static_cast<float>(max.Combat), 1e-6);
  EXPECT_NEAR(display_->harmPro->fillAmount(), static_cast<float>(row.ShowHarm(ModuleType::Player)) /
                                                       static_cast<float>(max.ShowHarm(ModuleType::Player)), 1e-6);
  EXPECT_NEAR(display_->lifePro->fillAmount(), static_cast<float>(row.FBlood()) / static_cast<float>(max.FBlood()), 1e-6);
  EXPECT_EQ(display_->combatNum->text(), std::to_string(row.GetCombat(ModuleType::Player)));
  EXPECT_EQ(display_->lifeNum->text(), std::to_string(row.FBlood()));
  EXPECT_EQ(display_->CombatVal(), row.GetCombat(ModuleType::Player));
}

TEST_F(DisplayPlaneTest, AStrongestRowOfZeroLeavesTheBarsEmpty) {
  // A strongest row of nothing: no combat, damage, fire rate or life.
  const std::shared_ptr<PlaneData> saved = GameConfigLoader::MaxPlaneData;
  auto zero = std::make_shared<PlaneData>(*saved);
  zero->Combat = 0;
  zero->Harm = 0;
  zero->FireRate = 0.0f;
  zero->Blood = 0;
  GameConfigLoader::MaxPlaneData = zero;
  display_->SetPlane(1001, true);
  Frames(31);
  for (engine::ui::Image* bar : {display_->combatPro.Get(), display_->harmPro.Get(), display_->lifePro.Get()}) {
    EXPECT_FALSE(std::isnan(bar->fillAmount()));
    EXPECT_EQ(bar->fillAmount(), 0.0f);
  }
  EXPECT_NE(display_->combatNum->text(), "0");  // the numbers still show the piece's own values
  GameConfigLoader::MaxPlaneData = saved;
}

TEST_F(DisplayPlaneTest, OperationsPayOnlyWhenEverythingIsHeld) {
  display_->SetAll();
  GameData* profile = GameData::Ins();
  // Level 1 of the plane in use costs a material the player lacks.
  const int coins = profile->TotalCoin();
  EXPECT_EQ(display_->Upgrade(ModuleType::Player), OperateState::ItemNotEnough);
  EXPECT_EQ(profile->TotalCoin(), coins);
  EXPECT_EQ(display_->PlaneInfo()->NowLevel(), 1);
  for (const Item& item : display_->PlaneInfo()->Data->NeedItems())
    if (item.Type != ItemType::Coin) profile->ChangeItemAmount(item.Type, item.Amount);
  EXPECT_EQ(display_->Upgrade(ModuleType::Player), OperateState::CanDo);
  EXPECT_EQ(display_->PlaneInfo()->NowLevel(), 2);  // the shown record is the upgraded one
  EXPECT_LT(profile->TotalCoin(), coins);
  // Without coins the first missing item decides.
  profile->ChangeCoin(-profile->TotalCoin());
  EXPECT_EQ(display_->Upgrade(ModuleType::Armor), OperateState::ItemNotEnough);

  // Plane 1002 stands at level 10, which offers an advance: diamonds or coins and chips.
  display_->SetPlane(1002, false);
  ASSERT_TRUE(display_->PlaneInfo()->IsAdvance());
  const OperateState refused = display_->Advance(ModuleType::Player);
  EXPECT_TRUE(refused == OperateState::CoinNotEnough || refused == OperateState::RubyNotEnough);
  EXPECT_TRUE(display_->PlaneInfo()->IsAdvance());
  for (const Item& item : display_->PlaneInfo()->Data->AdvanceItems()) profile->ChangeItemAmount(item.Type, item.Amount);
  EXPECT_EQ(display_->Advance(ModuleType::Player), OperateState::CanDo);
  EXPECT_FALSE(display_->PlaneInfo()->IsAdvance());
  EXPECT_EQ(display_->PlaneInfo()->Data->Level, -10);

  // Unlocking: a coin price not held is refused without payment; held, it is paid.
  display_->SetArmor(2002, false);
  ASSERT_EQ(display_->ArmorInfo()->Data->UnlockOption(), UnlockOption::ByCoin);
  EXPECT_FALSE(display_->Unlock(ModuleType::Armor));
  EXPECT_FALSE(display_->ArmorInfo()->IsUnlock);
  const int price = display_->ArmorInfo()->Data->UnlockAmount();
  profile->ChangeCoin(price + 5);
  EXPECT_TRUE(display_->Unlock(ModuleType::Armor));
  EXPECT_TRUE(display_->ArmorInfo()->IsUnlock);
  EXPECT_EQ(profile->TotalCoin(), 5);

  // Another kind is answered without touching anything.
  EXPECT_EQ(display_->Upgrade(static_cast<ModuleType>(3)), OperateState::None);
  EXPECT_EQ(display_->Advance(static_cast<ModuleType>(3)), OperateState::None);
  EXPECT_FALSE(display_->Unlock(static_cast<ModuleType>(3)));
}

TEST_F(DisplayPlaneTest, AMissingModelTemplateLeavesNoModelAndOneLogLine) {
  ASSERT_TRUE(engine::Templates::Unregister("Player/1003"));
  display_->SetPlane(1003, true);
  display_->SetPlane(1003, true);
  EXPECT_EQ(display_->plane->childCount(), 0);
  EXPECT_EQ(WarningsWith("no model template for Player 1003"), 1);
  Frames(31);
  EXPECT_NE(MainGun(), nullptr);  // the gun still fires
  Game::PlayScene::RegisterPlaneModels({1003});
}

TEST_F(DisplayPlaneTest, AnIdWithoutARecordShowsNothingAndRefusesEveryOperation) {
  display_->SetPlane(1001, true);
  Frames(31);
  const std::string combat = display_->combatNum->text();
  display_->SetPlane(1999, true);
  display_->SetSecondWeapon(4999, true);
  EXPECT_EQ(display_->DisplayId(ModuleType::Player), 1999);
  EXPECT_EQ(display_->PlaneInfo(), nullptr);
  EXPECT_FALSE(display_->PlaneUsing());
  EXPECT_EQ(display_->Upgrade(ModuleType::Player), OperateState::Fail);
  EXPECT_EQ(display_->Advance(ModuleType::SecondWeapon), OperateState::Fail);
  EXPECT_FALSE(display_->Unlock(ModuleType::Player));
  Frames(40);
  EXPECT_EQ(display_->combatNum->text(), combat);  // the panel keeps what it showed
  EXPECT_EQ(MainGun(), nullptr);                   // no row, no gun
  EXPECT_EQ(WarningsWith("DisplayPlane: no record for Player 1999"), 1);
}

TEST_F(DisplayPlaneTest, TheSkillPanelOpensTheShownPlanesSkillDetail) {
  display_->SetPlane(1002, true);
  DisplayPlane::ShowSkillDetailHook = nullptr;
  display_->ShowSkillDetail();
  EXPECT_EQ(log_.Messages(engine::LogLevel::Info).back(), "DisplayPlane: the skill detail is not available yet");
  int shownId = 0;
  DisplayPlane::ShowSkillDetailHook = [&](std::shared_ptr<PlaneData> row) { shownId = row ? row->Id : -1; };
  display_->ShowSkillDetail();
  DisplayPlane::ShowSkillDetailHook = nullptr;
  EXPECT_EQ(shownId, 1002);
}

// The tutorial at the hangar's first step: an upgrade tap ends it, though the upgrade is refused.
class DisplayPlaneGuideTest : public EquipmentTest {
 protected:
  DisplayPlaneGuideTest() { UI::GuideService::StartsAtLaunch = true; }
  ~DisplayPlaneGuideTest() override { UI::GuideService::StartsAtLaunch = false; }
  static UI::GuideService& Guide() { return *UI::Services::Guide(); }
  bool UntilShown(UI::GuideStep step, int limit = 200) {
    for (int i = 0; i < limit && !(Guide().showing && Guide().CurrentStep == step); ++i) Frames(1);
    return Guide().showing && Guide().CurrentStep == step;
  }
};

TEST_F(DisplayPlaneGuideTest, ARefusedUpgradeStillEndsTheUpgradeSteps) {
  JObject data;
  data.Set("UnlockLevel", 2);
  data.Set("TotalCoin", 0);
  _Scripts::Utils::SaveJson("DataJson", data);
  JObject record;
  record.Set("CurrentStep", static_cast<int>(UI::GuideStep::MainBoardTip3));
  _Scripts::Utils::SaveJson(UI::GuideService::kRecord, record);
  Boot();
  ASSERT_TRUE(UntilShown(UI::GuideStep::MainBoardTip3, 60));
  Guide().NextGuide(0.0f);
  ASSERT_TRUE(UntilShown(UI::GuideStep::ClickUpgrade, 5));
  DisplayPlane* display = MakeDisplay();
  display->SetAll();
  // An armour upgrade is no tutorial tap.
  EXPECT_NE(display->Upgrade(ModuleType::Armor), OperateState::CanDo);
  RunFor(0.6);
  EXPECT_EQ(Guide().CurrentStep, UI::GuideStep::ClickUpgrade);
  EXPECT_NE(display->Upgrade(ModuleType::Player), OperateState::CanDo);
  RunFor(0.6);  // the slide-out, then 0.2 s
  EXPECT_EQ(Guide().CurrentStep, UI::GuideStep::ClickWingman);
  ASSERT_TRUE(UntilShown(UI::GuideStep::ClickWingman, 60));
  Guide().CurrentGuideControl()->HideGuide(0.0f);
  ASSERT_TRUE(UntilShown(UI::GuideStep::WingmanUpgrade, 60));
  EXPECT_NE(display->Upgrade(ModuleType::Wingman), OperateState::CanDo);
  RunFor(0.6);
  EXPECT_EQ(Guide().CurrentStep, UI::GuideStep::GoExplore);
  EXPECT_EQ(display->PlaneInfo()->NowLevel(), 1);  // nothing was paid or raised
}

}  // namespace
