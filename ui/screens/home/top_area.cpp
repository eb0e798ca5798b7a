/*
 * Builds the top bar and the energy shop in code and answers their buttons. TopArea listens for
 * pilot changes only while enabled and redraws through one handler, which OnEnable and
 * WaitServices also call directly for the first display. The shop's labels and purchases read the
 * same two price arrays by tier index. AdButton grants its reward when the video's callback runs,
 * then stores the watch time, from which the cool-down and its display are worked out.
 */
#include "ui/screens/home/top_area.hpp"

#include <string>

#include "client/host/stat_event.hpp"
#include "framework/localization/localized_util.hpp"
#include "framework/security/player_prefs_aes.hpp"
#include "framework/util/time_util.hpp"
#include "game/battle/event_manager.hpp"
#include "game/data/driver_service.hpp"
#include "game/data/game_data.hpp"
#include "game/data/services.hpp"
#include "game/data/utils.hpp"
#include "ui/screens/home/currency_strength.hpp"
#include "ui/screens/items/item_dialogs.hpp"
#include "ui/screens/kit/kit.hpp"
#include "ui/screens/menu/mod_menu.hpp"
#include "ui/screens/pilot/driver_dialog.hpp"
#include "ui/screens/tips/common_tip.hpp"

namespace UI {

namespace {

using GameClient::EventListener;
using GameClient::StatEvent;
using VelPlugin::Localization::LocalizedUtil;

// Binds a button's click to a method of a live component.
template <typename T>
void Bind(engine::ui::Button* button, T* owner, void (T::*handler)()) {
  // The listener holds a reference that can go empty, not the raw pointer, so a click that arrives
  // after the owner is destroyed does nothing.
  engine::Ref<T> self(owner);
  button->onClick().AddListener([self, handler] {
    if (T* me = self.Get()) (me->*handler)();
  });
}

}  // namespace

// ---- TopArea ----

void TopArea::OnEnable() {
  // Registering comes before the service check, so a pilot change sent while WaitServices is still
  // waiting also reaches the handler.
  Game::EventManager::DriverChange.Register(EventListener::Of(this, &TopArea::DriverChange));
  if (!Services::Driver()) {
    // At the first start the page opens before the services are made.
    StartRoutine("WaitServices", WaitServices());
    return;
  }
  // The handler ignores both of its arguments, so calling it with empty ones is enough to draw the
  // current pilot at once.
  GameClient::ClientEvent& channel = Game::EventManager::DriverChange;
  DriverChange(channel, {});
}

engine::Routine TopArea::WaitServices() {
  co_await engine::Wait::Until([] { return Services::Driver() != nullptr; });
  GameClient::ClientEvent& channel = Game::EventManager::DriverChange;
  DriverChange(channel, {});
}

// The listener is built from the same object and method as in OnEnable. If one of the two places
// changes, the other must change with it.
void TopArea::OnDisable() { Game::EventManager::DriverChange.Remove(EventListener::Of(this, &TopArea::DriverChange)); }

void TopArea::DriverChange(GameClient::ClientEvent&, const GameClient::EventArgs&) {
  // A missing icon ends the whole refresh, while the name, level and stars are each optional.
  // Without a current pilot the bar keeps what it showed before.
  if (!driverIcon) return;
  DriverService* drivers = Services::Driver();
  const DriverInfo* driver = drivers ? drivers->CurrentDriver() : nullptr;
  if (!driver) return;
  driverIcon->SetSprite(driver->BigIcon());
  if (nameText) nameText->SetText(driver->Name());
  if (levelText) levelText->SetText("Lv." + std::to_string(driver->Level));
  if (driverStars) driverStars->SetStar(driver->Quality());
}

void TopArea::DriverClick() { DriverDialog::Show(); }

void TopArea::ShowStrengthShop() { BuyStrengthDialog::Show(); }

void TopArea::ShowRubyShop() {
  // The callback captures nothing from the bar, so the reward does not depend on the bar still
  // existing when the video ends. CoinClick works the same way.
  _Scripts::Utils::ShowVideo([] { GetItemDialog::Show(GeneralItem(ItemType::Ruby, 30)); });
}

void TopArea::CoinClick() {
  _Scripts::Utils::ShowVideo([] { GetItemDialog::Show(GeneralItem(ItemType::Coin, 3000)); });
}

TopArea* TopArea::Build(Kit& kit, engine::GameObject* parent) {
  engine::GameObject* bar = kit.Node(parent, "Top", {720, 120}, {0, 570});
  bar->AddComponent<TopPanel>();
  kit.Panel(bar, "Bg", {720, 120}, {0, 0})->SetColor({0.05f, 0.08f, 0.16f, 0.85f});
  auto* top = bar->AddComponent<TopArea>();

  // The pilot.
  engine::ui::Button* driverBtn = kit.Button(bar, "DriverBtn", {96, 96}, {-306, 0}, false);
  Bind(driverBtn, top, &TopArea::DriverClick);
  top->driverIcon = kit.Icon(driverBtn->gameObject(), "Icon", "DriverSprite/Driver_Big_0", {84, 84});
  top->nameText = kit.Value(bar, "Name", {140, 34}, {-180, 28}, 24, engine::ui::TextAnchor::MiddleLeft);
  top->levelText = kit.Value(bar, "Level", {140, 30}, {-180, -4}, 22, engine::ui::TextAnchor::MiddleLeft);
  engine::GameObject* stars = kit.Node(bar, "Stars", {140, 24}, {-180, -36});
  // The stars are 22 wide and 26 apart, so x runs from -56 to 48 with gaps of 4.
  for (int i = 0; i < 5; ++i)
    kit.Icon(stars, "Star" + std::to_string(i), "UI/Icon/Home_Star", {22, 22}, {-56.0f + 26.0f * i, 0});
  top->driverStars = stars->AddComponent<Stars>();

  // A balance: its picture, its value and its "+" button.
  auto balance = [&](const char* name, float x, const char* icon, const char* button) {
    // The three blocks are centred at -30, 126 and 282, which is 156 apart for a width of 146. The
    // last one ends at 282 + 73 = 355, just inside the bar's half width of 360, so a wider block
    // or a fourth one needs new positions.
    engine::GameObject* block = kit.Node(bar, name, {146, 52}, {x, 14});
    kit.Panel(block, "Bg", {146, 46}, {0, 0}, "UI/Panel/BaseDialog_BalanceBg")->SetColor({0, 0, 0, 0.5f});
    kit.Icon(block, "Icon", icon, {38, 38}, {-56, 0});
    engine::ui::Text* value = kit.Value(block, "Value", {84, 40}, {-2, 0}, 24);
    engine::ui::Button* plus = kit.Button(block, button, {34, 34}, {56, 0}, false);
    kit.Icon(plus->gameObject(), "Plus", "UI/Icon/Home_Plus", {24, 24});
    return std::pair{value, plus};
  };
  auto [coin, coinBtn] = balance("Coin", -30, "UI/Icon/Home_Coin", "CoinBtn");
  coin->gameObject()->AddComponent<CurrencyCoin>()->text = coin;
  Bind(coinBtn, top, &TopArea::CoinClick);
  auto [ruby, rubyBtn] = balance("Ruby", 126, "UI/Icon/Home_Diamond", "RubyBtn");
  ruby->gameObject()->AddComponent<CurrencyRuby>()->text = ruby;
  Bind(rubyBtn, top, &TopArea::ShowRubyShop);

  // Stamina: made inactive so its fields are set before it is enabled.
  auto [strengthText, strengthBtn] = balance("Stamina", 282, "UI/Icon/Home_Energy", "StrengthBtn");
  Bind(strengthBtn, top, &TopArea::ShowStrengthShop);
  engine::GameObject* holder = strengthText->gameObject();
  holder->SetName("Strength");
  holder->SetActive(false);
  auto* strength = holder->AddComponent<CurrencyStrength>();
  strength->text = strengthText;
  // The countdown and the clock hang on the block, the holder's parent, so switching the holder
  // off and on does not touch them.
  engine::GameObject* block = holder->transform()->parent()->gameObject();
  strength->desLabel = kit.Value(block, "Countdown", {120, 26}, {0, -40}, 20);
  engine::ui::Image* clock = kit.Icon(block, "Clock", "UI/Icon/Home_Clock", {22, 22}, {-62, -40});
  strength->icon = clock->gameObject();
  holder->SetActive(true);
  return top;
}

// ---- BuyStrengthDialog ----

void BuyStrengthDialog::Show() {
  ModMenu* menu = ModMenu::Ins();
  if (!menu) {
    engine::Log::Warning("BuyStrengthDialog: no screen stack to open the energy shop on");
    return;
  }
  menu->Overlay({"UI/AlphaBG", kTemplate});
}

void BuyStrengthDialog::OnUIShow(const VelUI::UIArgs& args) {
  VelUI::UIBehaviour::OnUIShow(args);
  for (int i = 0; i < 5; ++i) {
    if (energyLabels[i]) energyLabels[i]->SetText("+" + std::to_string(energys[i]));
    if (diamondLabels[i]) diamondLabels[i]->SetText(std::to_string(diamonds[i]));
  }
  StatEvent::打开窗口.Trigger({{"类型", std::string("体力商店")}});
}

void BuyStrengthDialog::OnClickBuyDiamondIndex(int index) {
  if (index < 0 || index >= 5) return;
  GameData* profile = GameData::Ins();
  if (!profile) return;
  // The check comes before any change, so a refused purchase leaves the profile as it was. For
  // index 2 the price is 28 and the gain 30: with 27 rubies only the tip appears, with 28 the
  // balance goes to 0 and the stamina rises by 30.
  if (profile->TotalRuby() < diamonds[index]) {
    CommonTip::Show(LocalizedUtil::T("NoEnoughDiamonds"));
    return;
  }
  profile->SetRestStrength(profile->RestStrength() + energys[index]);
  profile->ChangeRuby(-diamonds[index]);
  CommonTip::Show(LocalizedUtil::T("SuccessfulPurchase"));
  // The event carries the tier's index, 0 to 4, not the amount of stamina bought.
  StatEvent::体力.Trigger({{"购买档次", std::int64_t{index}}});
  StatEvent::钻石.Trigger({{"消耗途径", std::string("购买体力")}});
}

void BuyStrengthDialog::RegisterTemplate() {
  // Repeated calls return here, so the template is registered once. Show does not call this method
  // itself.
  if (engine::Templates::Contains(kTemplate)) return;
  engine::Templates::Register(kTemplate, [](engine::GameObject& root) {
    Kit kit(root, kTemplate);
    auto* dialog = root.AddComponent<BuyStrengthDialog>();
    engine::ui::Image* panel = kit.Panel(&root, "Panel", {620, 900}, {0, 0});
    engine::GameObject* p = panel->gameObject();
    kit.Label(p, "Title", {560, 70}, {0, 390}, 40);
    kit.Label(p, "Tip", {560, 50}, {0, 330}, 24);
    // Rows are 110 high and 120 apart, with centres from y = 230 down to -250. The last one ends
    // at -305, above the video button, whose top edge is at -335. The count of 5 must match the
    // price arrays and the label arrays.
    for (int i = 0; i < 5; ++i) {
      const std::string row = "Row" + std::to_string(i);
      engine::GameObject* line = kit.Node(p, row, {560, 110}, {0, 230.0f - 120.0f * i});
      kit.Panel(line, "Bg", {560, 104}, {0, 0}, "UI/Panel/BuyStrengthDialog_Row")->SetColor({0.1f, 0.14f, 0.25f, 0.9f});
      kit.Icon(line, "Energy", "UI/Icon/Shop_Energy", {72, 72}, {-230, 0});
      dialog->energyLabels[i] = kit.Value(line, "EnergyLabel", {160, 60}, {-100, 0}, 34);
      engine::ui::Button* buy = kit.Button(line, "BuyBtn", {200, 80}, {160, 0}, false);
      kit.Icon(buy->gameObject(), "Diamond", "UI/Icon/Shop_Diamond", {44, 44}, {-60, 0});
      dialog->diamondLabels[i] = kit.Value(buy->gameObject(), "DiamondLabel", {110, 60}, {24, 0}, 32);
      engine::Ref<BuyStrengthDialog> self(dialog);
      // The index is captured by value, so each button keeps the tier of its own row after the
      // loop has moved on.
      buy->onClick().AddListener([self, i] {
        if (BuyStrengthDialog* me = self.Get()) me->OnClickBuyDiamondIndex(i);
      });
    }
    // Free diamonds.
    engine::ui::Button* ad = kit.Button(p, "AdBtn", {400, 90}, {0, -380}, false);
    // The button is inactive while its component is added and filled, so Awake and OnEnable, which
    // both use these fields, run with free and time already set.
    ad->gameObject()->SetActive(false);
    auto* adButton = ad->gameObject()->AddComponent<AdButton>();
    engine::GameObject* free = kit.Stretch(ad->gameObject(), "Free");
    kit.Label(free, "Text", {380, 70}, {0, 0}, 30);
    adButton->free = free;
    adButton->time = kit.Value(ad->gameObject(), "Time", {380, 70}, {0, 0}, 30);
    Bind(ad, adButton, &AdButton::AdBtnClick);
    ad->gameObject()->SetActive(true);
    kit.BackButton(p, "CloseBtn");
  });
}

// ---- AdButton ----

void AdButton::Awake() {
  if (time) time->gameObject()->SetActive(false);
}

void AdButton::OnEnable() { SetFree(CanWatchAd()); }

void AdButton::AdBtnClick() {
  engine::Ref<AdButton> self(this);
  // The cool-down starts when this callback runs, not at the click, so the length of the video
  // does not count towards it. The statistics event is sent in both branches.
  _Scripts::Utils::ShowVideo([self] {
    if (AdButton* me = self.Get()) {
      me->VideoReward();
      me->AdFinish();
    } else {
      // The button is gone (its dialog closed while the video played): the reward still counts.
      AdButton::Grant();
    }
    StatEvent::内购统计.Trigger({{"内购ID", std::string("观看视频")}});
  });
}

void AdButton::Grant() {
  CommonTip::Show(LocalizedUtil::T("GotDiamondsByFree", 30));
  if (GameData* profile = GameData::Ins()) profile->ChangeRuby(30);
}

void AdButton::VideoReward() { Grant(); }

void AdButton::AdFinish() {
  // The moment just stored makes CanWatchAd false, so the SetFree call below switches the button
  // from its free label to the countdown. The same value is also saved under the WatchAdTime key.
  watchTime = TimeUtil::Timestamp();
  VelPlugin::Security::PlayerPrefsAES::SetLong(WatchAdTime, watchTime);
  SetFree(CanWatchAd());
}

// Times are in seconds. With watchTime 1000 this is true from 2200 on; at 1900 SurplusTime gives
// 300, shown as five minutes. The two methods agree at the limit: a surplus of 0 is the first
// moment this returns true.
bool AdButton::CanWatchAd() const { return TimeUtil::Timestamp() >= watchTime + M20; }

std::int64_t AdButton::SurplusTime() const { return watchTime + M20 - TimeUtil::Timestamp(); }

void AdButton::ShowFree(bool show) {
  if (free) free->SetActive(show);
  if (time) time->gameObject()->SetActive(!show);
}

void AdButton::SetFree(bool show) {
  ShowFree(show);
  // Stopping first keeps a single countdown however often this is called. The routine starts only
  // while the component is active, and OnEnable calls this again, so a countdown cut off by
  // disabling resumes with the right time.
  StopRoutine("UpdateTime");
  if (!show && isActiveAndEnabled()) StartRoutine("UpdateTime", UpdateTime());
}

engine::Routine AdButton::UpdateTime() {
  for (;;) {
    // The time left is worked out from the clock on each pass, not counted down, so late wake-ups
    // do not add up to an error.
    const std::int64_t left = SurplusTime();
    if (left <= 0) {
      // ShowFree is called here, not SetFree, because SetFree would stop the very routine that is
      // running.
      ShowFree(true);
      co_return;
    }
    if (time) time->SetText(TimeUtil::FormatTime(left, "mm:ss"));
    co_await engine::Wait::Seconds(1.0);
  }
}

}  // namespace UI
