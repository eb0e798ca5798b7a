// The item widgets: sizes, marks and amounts, held/needed colours, icons without a sprite, the
// weekday gate and the free coins button.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>

#include "engine/ui/button.hpp"
#include "framework/util/time_util.hpp"
#include "tests/ui/items/items_fixture.hpp"
#include "ui/screens/items/item_dialogs.hpp"
#include "ui/screens/items/item_widgets.hpp"

namespace {

using items_test::ItemsTest;
using UI::ItemWidgets;

// Builds single item widgets on a bare holder object, without opening a screen, and checks what
// they draw for given items, days and ad results. The profile holds four Spar1, the held side of
// each held/needed text. The widgets are set through SetItem, SetBtn or their fields and read back
// at once, while the free button needs frames to pass before its result shows. The weekday test
// also replaces the process's time zone and the game clock, and puts both back at its end.
class ItemWidgetsTest : public ItemsTest {
 protected:
  void SetUp() override {
    JObject profile;
    profile.Set("Spar1", 4);
    BootWith(profile);
    holder_ = engine::GameObject::Create("Widgets");
    engine::RectTransform::AddTo(holder_);
  }
  UI::Kit Kit() { return UI::Kit(*holder_, "UI/WidgetTest"); }
  engine::GameObject* holder_ = nullptr;
};

TEST_F(ItemWidgetsTest, ChipsAreDrawnSmallerWithTheirMarkAndAmountsReadAsRewards) {
  UI::Kit kit = Kit();
  UI::ItemIcon* icon = ItemWidgets::BuildItemIcon(kit, holder_, "Icon", {});
  UI::TreasureItem* slot = ItemWidgets::BuildTreasureItem(kit, holder_, "Slot", {});
  struct Case {
    int id;
    int amount;
    float iconScale, slotScale;
    bool chip;
    const char* text;
  };
  // The same two widgets serve all cases, with the chip first, so the later cases also show that
  // its mark and smaller scale are undone. 1002 is drawn small in the slot only and has no chip
  // mark; 3000 is shortened to 3.00K.
  for (const Case c : {Case{31002, 3, 0.5f, 0.6f, true, "x3"}, Case{3003, 2, 1.0f, 1.0f, false, "x2"},
                       Case{3001, 3000, 1.0f, 1.0f, false, "x3.00K"}, Case{1002, 1, 1.0f, 0.6f, false, "x1"}}) {
    SCOPED_TRACE(c.id);
    icon->SetItem(Item(c.id, c.amount));
    // The icon object is named after the id, the form ShowItemInfo::OpenByName takes.
    EXPECT_EQ(icon->itemIcon->gameObject()->name(), std::to_string(c.id));
    EXPECT_EQ(icon->itemIcon->transform()->localScale().x, c.iconScale);
    EXPECT_EQ(icon->chipMark->activeSelf(), c.chip);
    EXPECT_EQ(icon->amount->text(), c.text);
    slot->SetItem(GeneralItem(c.id, c.amount));
    EXPECT_EQ(slot->icon->gameObject()->name(), std::to_string(c.id));
    EXPECT_EQ(slot->icon->transform()->localScale().x, c.slotScale);
    EXPECT_EQ(slot->chipObj->activeSelf(), c.chip);
    EXPECT_EQ(slot->amountText->text(), c.text);
  }
  // An id the item atlas does not know draws no icon, and nothing fails.
  icon->SetItem(Item(3999, 1));
  EXPECT_FALSE(icon->itemIcon->enabled());
  // A known id after the unknown one must switch the image back on.
  icon->SetItem(Item(3003, 1));
  EXPECT_TRUE(icon->itemIcon->enabled());
}

TEST_F(ItemWidgetsTest, HeldAgainstNeededIsGreenWhenEnoughAndRedWhenNot) {
  UI::Kit kit = Kit();
  // The last argument turns on the held/needed text; the icon built without it above shows the
  // plain amount.
  auto* icon = ItemWidgets::BuildItemIcon(kit, holder_, "Icon", {}, 120, false, true);
  icon->SetItem(Item(ItemType::Spar1, 3));
  EXPECT_EQ(icon->amount->text(), "<color=#23D511>x4/3</color>");
  icon->SetItem(Item(ItemType::Spar1, 5));
  EXPECT_EQ(icon->amount->text(), "<color=red>x4/5</color>");
  UI::ItemBtn* cost = ItemWidgets::BuildItemBtn(kit, holder_, "Cost", {});
  // Holding exactly the needed four counts as enough. The button colours just the held number,
  // whereas the icon colours the whole text.
  cost->SetBtn(Item(ItemType::Spar1, 4));
  EXPECT_EQ(cost->amountText->text(), "<color=#23D511>4</color>/4");
  cost->SetBtn(Item(ItemType::Spar1, 9));
  EXPECT_EQ(cost->amountText->text(), "<color=#FE7F7F>4</color>/9");
}

TEST_F(ItemWidgetsTest, TheWeekdayGateLocksTheButtonOnClosedDays) {
  const char* oldTz = std::getenv("TZ");
  // Copied because the buffer getenv points to may change with setenv; afterwards oldTz only tells
  // whether TZ was set at all.
  const std::string savedTz = oldTz ? oldTz : "";
  ::setenv("TZ", "UTC", 1);
  ::tzset();
  constexpr std::int64_t kMonday = 1780304400;  // 2026-06-01 09:00 UTC
  struct Case {
    std::int64_t now;
    std::vector<int> days;
    bool locked;
    bool label135;  // which closed-day label shows
  };
  // Day 1 is Monday, and adding 86400 seconds gives Tuesday, day 2. Each set of days is tried on
  // one open and one closed day.
  for (const Case& c : {Case{kMonday, {1, 3, 5}, false, false}, Case{kMonday, {2, 4, 6}, true, false},
                        Case{kMonday + 86400, {1, 3, 5}, true, true}, Case{kMonday + 86400, {2, 4, 6}, false, false}}) {
    UI::TimeUtil::SetClock([t = c.now] { return std::chrono::system_clock::time_point(std::chrono::seconds(t)); });
    engine::GameObject* root = engine::GameObject::Create("Gate");
    // Inactive while it is put together; otherwise the gate could decide before its days, mask and
    // labels are set.
    root->SetActive(false);
    auto* button = root->AddComponent<engine::ui::Button>();
    engine::GameObject* maskGo = engine::GameObject::Create("Mask", root->transform());
    engine::GameObject* a = engine::GameObject::Create("Des135", maskGo->transform());
    engine::GameObject* b = engine::GameObject::Create("Des246", maskGo->transform());
    auto* mask = maskGo->AddComponent<UI::ItemOpenMask>();
    mask->openDays = c.days;
    mask->maskObj = maskGo;
    mask->desLabel135 = a;
    mask->desLabel246 = b;
    root->SetActive(true);  // the gate decides as it comes to life
    EXPECT_EQ(maskGo->activeSelf(), c.locked) << c.now;
    EXPECT_EQ(button->interactable(), !c.locked);
    // On an open day the mask that holds both labels is hidden, so their own state does not
    // matter.
    if (c.locked) {
      EXPECT_EQ(a->activeSelf(), c.label135);
      EXPECT_EQ(b->activeSelf(), !c.label135);
    }
    engine::DestroyImmediate(root);
  }
  // The clock and TZ outlast this test, so both must be reset. The checks above are all EXPECT for
  // that to hold: a failing ASSERT would return before reaching this point.
  UI::TimeUtil::SetClock(nullptr);
  if (oldTz) {
    ::setenv("TZ", savedTz.c_str(), 1);
  } else {
    ::unsetenv("TZ");
  }
  ::tzset();
}

TEST_F(ItemWidgetsTest, TheFreeButtonPaysOnlyAfterAWatchedVideoAndReportsAtOnce) {
  UI::Kit kit = Kit();
  UI::GetCoinOrRuby* free = ItemWidgets::BuildGetCoinOrRuby(kit, holder_, "FreeCoin", {}, true);
  EXPECT_TRUE(free->coin->activeSelf());
  EXPECT_FALSE(free->ruby->activeSelf());
  // A copy, so each change below takes effect only with the next SetSettings.
  auto settings = Desktop().Settings();
  settings.videoReady = false;
  // Shorter than one 1/60 s headless frame, so the 30 frames waited below are ample for the video
  // to end.
  settings.adSeconds = 0.01;
  Desktop().SetSettings(settings);
  const int coins = Held(ItemType::Coin);
  free->OnClick();
  Frames(2);
  // The report comes with the tap, even though no video is ready and nothing is paid.
  EXPECT_TRUE(Reported("激励视频", "金币"));
  EXPECT_EQ(TipText(), T("WatchAd_NoVideo"));
  Frames(30);
  EXPECT_EQ(Held(ItemType::Coin), coins);
  EXPECT_NE(TopScreen(), UI::GetItemDialog::kTemplate);

  settings.videoReady = true;
  // A video that starts but is not watched to its end pays nothing either.
  settings.videoCompleted = false;
  Desktop().SetSettings(settings);
  free->OnClick();
  Frames(30);
  EXPECT_EQ(Held(ItemType::Coin), coins);

  settings.videoCompleted = true;
  Desktop().SetSettings(settings);
  UI::GetCoinOrRuby* ruby = ItemWidgets::BuildGetCoinOrRuby(kit, holder_, "FreeRuby", {0, 200}, false);
  EXPECT_TRUE(ruby->ruby->activeSelf());
  const int rubies = Held(ItemType::Ruby);
  ruby->OnClick();
  // The popup grants its rewards as it opens, so the rubies are already counted once it is on top.
  EXPECT_TRUE(UntilTop(UI::GetItemDialog::kTemplate));
  EXPECT_EQ(Held(ItemType::Ruby), rubies + GameData::WatchAdRuby);
  Frames(2);
  EXPECT_TRUE(Reported("激励视频", "钻石"));
}

}  // namespace
