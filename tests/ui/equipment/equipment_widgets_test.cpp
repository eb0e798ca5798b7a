// The hangar's small widgets and the sprite catalogue: the change arrow's way in and out, the
// requirement row's held/needed colours, the unlock conditions, and the catalogue's atlases
// and seams.

#include <gtest/gtest.h>

#include "engine/render/sprite.hpp"
#include "game/data/screen_seams.hpp"
#include "tests/ui/equipment/equipment_fixture.hpp"
#include "ui/screens/equipment/equipment_widgets.hpp"
#include "ui/screens/equipment/plane_sprite.hpp"
#include "ui/screens/kit/screen_shell.hpp"

namespace {

using equipment_test::EquipmentTest;

// Builds single hangar widgets under an empty holder object, feeds them amounts, ids or records,
// and reads back their texts, colours, sprites and active flags. The fixture stores a small
// profile and boots with it, so the held counts that the widgets print come from real player data.
// The arrow test moves the clock on by frames, while the requirement and unlock tests check
// straight after each setter. The last two tests turn to the sprite catalogue, which the widgets
// and the item records both draw on, and follow it through its destruction and a scene change.
class EquipmentWidgetsTest : public EquipmentTest {
 protected:
  // These counts are the held side of the later expectations: 12 Spar1 gives " 12/15", 3 Chip1005
  // gives "3 / ..." and 2 signs is the first number in the BySign text. Changing one here means
  // changing those strings as well.
  void SetUp() override {
    JObject profile;
    profile.Set("Chip1005", 3);
    profile.Set("Spar1", 12);
    profile.Set("SignNum", 2);
    BootWith(profile);
    holder_ = engine::GameObject::Create("Widgets");
    engine::RectTransform::AddTo(holder_);
  }
  UI::Kit Kit() { return UI::Kit(*holder_, "UI/EquipmentTest"); }
};

TEST_F(EquipmentWidgetsTest, TheArrowFallsIntoPlaceRedOrRisesGreenThenShrinksAwayAndKeepsItsScale) {
  UI::Kit kit = Kit();
  UI::CombatArrow* arrow = UI::CombatArrow::Build(kit, holder_, "CombatArrow", {100, 40});
  engine::Transform* t = arrow->transform();
  // Place and scale are read before the first change, because the arrow animates this same
  // transform. Every later check is relative to these two values.
  const engine::Vector3 origin = t->localPosition();
  const engine::Vector3 scale = t->localScale();
  EXPECT_FALSE(arrow->gameObject()->activeSelf());  // hidden until a change comes
  arrow->SetArrow(0);
  EXPECT_FALSE(arrow->gameObject()->activeSelf());

  arrow->SetArrow(-250);
  EXPECT_TRUE(arrow->gameObject()->activeSelf());
  EXPECT_TRUE(arrow->redArrow->activeSelf());
  EXPECT_FALSE(arrow->greenArrow->activeSelf());
  // The text carries the size of the change without its sign; direction is told by the arrow
  // object and the gradient colour alone.
  EXPECT_EQ(arrow->changeNum->text(), "250");
  auto* gradient = arrow->changeNum->GetComponent<engine::ui::VerticalGradient>();
  EXPECT_EQ(gradient->bottomColor(), engine::Color::Red());
  EXPECT_FLOAT_EQ(t->localPosition().y, origin.y + 80.0f);  // from 80 above
  Frames(40);  // past the 0.5 s way in (30 frames at the 1/60 s step)
  EXPECT_FLOAT_EQ(t->localPosition().y, origin.y);
  EXPECT_TRUE(arrow->gameObject()->activeSelf());

  // A new change cuts the old one short: back at its place, its scale given back.
  Frames(45);  // into the shrinking (from 1.3 s, frame 78, to 1.5 s, frame 90)
  // 40 + 45 = 85 frames have run since the first change, so it is caught between frames 78 and 90
  // with its scale partly gone. The checks below run with no frame in between, so SetArrow itself
  // has to undo the old animation.
  arrow->SetArrow(120);
  EXPECT_EQ(t->localScale(), scale);
  EXPECT_TRUE(arrow->greenArrow->activeSelf());
  EXPECT_FALSE(arrow->redArrow->activeSelf());
  EXPECT_EQ(arrow->changeNum->text(), "120");
  EXPECT_EQ(gradient->bottomColor(), engine::Color::Green());
  EXPECT_FLOAT_EQ(t->localPosition().y, origin.y - 80.0f);  // from 80 below
  Frames(100);  // 0.5 + 0.8 + 0.2 s = 90 frames, and a margin
  // Once the run is over the arrow is hidden with its full scale and its place restored, ready for
  // the next change.
  EXPECT_FALSE(arrow->gameObject()->activeSelf());
  EXPECT_EQ(t->localScale(), scale);
  EXPECT_FLOAT_EQ(t->localPosition().y, origin.y);
}

TEST_F(EquipmentWidgetsTest, ARequirementShowsHeldAgainstNeededOrThePlainAmount) {
  UI::Kit kit = Kit();
  UI::NeedItem* need = UI::NeedItem::Build(kit, holder_, "Need", {}, true, true);
  struct Case {
    int amount;
    bool showNow;
    const char* text;
    engine::Color colour;
  };
  // With 12 held, needing 15 is red, while needing exactly 12 is already green: equal counts as
  // enough. The order matters too, since the last case leaves the text green for the plain-amount
  // check that follows.
  for (const Case c : {Case{15, true, " 12/15", engine::Color::Red()}, Case{12, true, " 12/12", engine::Color::Green()},
                       Case{3, true, " 12/3", engine::Color::Green()}}) {
    SCOPED_TRACE(c.text);
    need->SetItem(Item(ItemType::Spar1, c.amount), c.showNow);
    EXPECT_EQ(need->amount->text(), c.text);
    EXPECT_EQ(need->amount->color(), c.colour);
  }
  // The plain amount leaves the colour as it was.
  need->SetItem(Item(ItemType::Spar1, 40), false);
  EXPECT_EQ(need->amount->text(), "40");
  EXPECT_EQ(need->amount->color(), engine::Color::Green());
  EXPECT_EQ(need->itemName->text(), Item(ItemType::Spar1).Name());
  EXPECT_TRUE(need->icon->enabled());
  // A chip shows its module's picture and a quality frame.
  need->SetItem(Item(31002, 5), true);
  // The chip's picture is found under its id less 30000, so 31002 gives the sprite of 1002. The
  // profile holds none of these chips, hence " 0/5" below.
  EXPECT_EQ(need->icon->sprite(), UI::PlaneSprite::Ins()->GetSpriteById(1002));
  EXPECT_EQ(need->amount->text(), " 0/5");
  EXPECT_TRUE(need->quality->enabled());
}

TEST_F(EquipmentWidgetsTest, ALockedPieceShowsItsChipsOrTheTextOfItsUnlockOption) {
  UI::Kit kit = Kit();
  UI::UnlockTextItem* unlock = UI::UnlockTextItem::Build(kit, holder_, "Unlock");
  PlaneController* planes = PlaneController::Ins();
  const PlaneData& debris = *planes->PlaneInfos.Find(1005)->Data;  // 30 of its chips unlock it
  ASSERT_EQ(debris.UnlockOption(), UnlockOption::ByOwnDebris);
  unlock->SetUnlockText(debris);
  EXPECT_TRUE(unlock->spCost->activeSelf());
  EXPECT_FALSE(unlock->normalText->gameObject()->activeSelf());
  // The needed amount is read from the record, so a change in the shipped table does not break
  // this line; only the held 3 is fixed by the profile.
  EXPECT_EQ(unlock->spAmount->text(), "3 / " + std::to_string(debris.UnlockAmount()));
  EXPECT_EQ(unlock->spIcon->sprite(), UI::PlaneSprite::Ins()->GetSpriteById(1005));

  const PlaneData& coin = *planes->PlaneInfos.Find(1002)->Data;
  ASSERT_EQ(coin.UnlockOption(), UnlockOption::ByCoin);
  // The same widget is reused on purpose: going from chips to a text has to switch the chip row
  // off as well as the text on.
  unlock->SetUnlockText(coin);
  EXPECT_FALSE(unlock->spCost->activeSelf());
  EXPECT_TRUE(unlock->normalText->gameObject()->activeSelf());
  EXPECT_EQ(unlock->normalText->text(),
            VelPlugin::Localization::LocalizedUtil::T("UnlockByCoin", coin.UnlockAmount()));

  using UI::UnlockTextItem;
  using VelPlugin::Localization::LocalizedUtil;
  EXPECT_EQ(UnlockTextItem::GetUnlockDes(UnlockOption::ByRuby, 200), LocalizedUtil::T("UnlockByRuby", 200));
  // Signs are the one option here that also shows progress, so its text takes two numbers, held 2
  // and then needed 5.
  EXPECT_EQ(UnlockTextItem::GetUnlockDes(UnlockOption::BySign, 5), LocalizedUtil::T("UnlockBySign", 2, 5));
  EXPECT_EQ(UnlockTextItem::GetUnlockDes(UnlockOption::ByBoss, 0), LocalizedUtil::T("UnlockByBoss"));
  EXPECT_EQ(UnlockTextItem::GetUnlockDes(UnlockOption::ByHunt, 0), LocalizedUtil::T("UnlockByLucky"));
  EXPECT_EQ(UnlockTextItem::GetUnlockDes(UnlockOption::ByLucky, 0), LocalizedUtil::T("UnlockByLucky"));
  EXPECT_EQ(UnlockTextItem::GetUnlockDes(UnlockOption::None, 0), "");
  // The comparisons above have T on both sides and would still agree if the text dropped its
  // arguments. Looking for the 5 proves that the number really reaches the string.
  EXPECT_NE(LocalizedUtil::T("UnlockBySign", 2, 5).find('5'), std::string::npos);
}

TEST_F(EquipmentWidgetsTest, TheCatalogueLivesInTheSceneAndAnswersTheSeamsWhileItLives) {
  UI::PlaneSprite* sprites = UI::PlaneSprite::Ins();
  ASSERT_NE(sprites, nullptr);
  for (int id : {1001, 2007, 4003, 5005, 31001, 35007, 8001, 8008}) {
    SCOPED_TRACE(id);
    EXPECT_NE(sprites->GetSpriteById(id), nullptr);
  }
  EXPECT_EQ(sprites->GetSpriteById(31001), sprites->GetSpriteById(1001));  // a chip shows its module
  // Valid qualities run from 0 to 5 and map icons from 0 to 6. Outside those ranges, as for an
  // unknown id, the lookups give null instead of failing.
  for (int q = 0; q <= 5; ++q) EXPECT_NE(sprites->GetQuality(q), nullptr);
  for (int i = 0; i < 7; ++i) EXPECT_NE(sprites->GetMapIcon(i), nullptr);
  EXPECT_EQ(sprites->GetSpriteById(9999), nullptr);
  EXPECT_EQ(sprites->GetQuality(9), nullptr);
  EXPECT_EQ(sprites->GetMapIcon(7), nullptr);

  EXPECT_EQ(UI::ScreenSeams::PlaneSprite(1001), sprites->GetSpriteById(1001));
  // Asserted before the call below, so an unset seam ends the test here and is not called through.
  ASSERT_TRUE(UI::ScreenSeams::QualityFrame);
  EXPECT_EQ(UI::ScreenSeams::QualityFrame(3), sprites->GetQuality(3));
  EXPECT_EQ(Item(31002, 1).Icon(), sprites->GetSpriteById(1002));  // the item records use it

  // Without a catalogue the seams give nothing.
  engine::DestroyImmediate(sprites->gameObject());
  // DestroyImmediate takes effect within the call, so the seams are checked without running a
  // frame. The sprites pointer is dead from here on and must not be used again.
  EXPECT_EQ(UI::PlaneSprite::Ins(), nullptr);
  EXPECT_EQ(UI::ScreenSeams::PlaneSprite(1001), nullptr);
  EXPECT_EQ(Item(31002, 1).Icon(), nullptr);
}

TEST_F(EquipmentWidgetsTest, TheBattleScenesShellHasItsOwnCatalogue) {
  engine::SceneManager::LoadScene(game::scenes::kPlay);
  Frames(3);
  // Loading the scene replaces the one the fixture booted, so the catalogue found here has to come
  // with the battle scene.
  ASSERT_NE(UI::PlaneSprite::Ins(), nullptr);
  EXPECT_NE(UI::ScreenSeams::PlaneSprite(1001), nullptr);
}

}  // namespace
