/*
 * Runs a weighted prize wheel. Opening it makes sure the day's prizes exist and copies them into
 * the view; a spin then picks a slot, eases the wheel towards it over many frames and shows the
 * prize. The diamond spin and the video spin both end in TurnWheel, which only stores the target
 * and sets _isStarted; Update does the turning and calls GetReward once the time is up. While
 * _isStarted is set, further spins and closing are ignored, so the drawn _currentIndex stays valid
 * for the reward that follows.
 */
#include "ui/screens/lucky_spin/lucky_spin_dialog.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "client/host/stat_event.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "framework/localization/localized_util.hpp"
#include "game/data/game_data.hpp"
#include "game/data/utils.hpp"
#include "ui/screens/items/item_dialogs.hpp"
#include "ui/screens/menu/mod_menu.hpp"
#include "ui/screens/tips/common_tip.hpp"
#include "ui/screens/treasure/daily_draw.hpp"

namespace UI {

using VelPlugin::Localization::LocalizedUtil;
namespace Json = VelPlugin::Data::Json;

namespace {

int shows = 0;

// Every entry has to be an object because SetItems builds a TreasureData from the entries without
// checking them again. A list longer than kSlots passes too; SetItems reads only as many entries
// as there are slot views.
bool IsPrizeList(const Json::JArrayPtr& list) {
  if (!list || list->Count() < LuckySpinDialog::kSlots) return false;
  for (int i = 0; i < list->Count(); ++i)
    if (!(*list)[i]->IsObject()) return false;
  return true;
}

bool IsPrizeSet(const Json::JArrayPtr& set) { return set && set->Count() > 0; }

}  // namespace

void LuckySpinDialog::Show() {
  ++shows;
  RegisterLuckySpinTemplates();
  OverlayOnBackdrop(kTemplate);
}

int LuckySpinDialog::ShowCount() { return shows; }

bool LuckySpinDialog::CheckLuckyItem() {
  static constexpr DailyDraw kPrizes{"LuckySpin",
                                     &GameData::LuckyItemTime,
                                     &GameData::SetLuckyItemTime,
                                     &GameData::LuckyItemList,
                                     &GameData::SetLuckyItemList,
                                     IsPrizeList,
                                     IsPrizeSet,
                                     "LuckySpinDialog: the configuration has no prize sets",
                                     "LuckySpinDialog: a prize set of the configuration is not a list of prizes"};
  return RedrawForToday(kPrizes);
}

// Walks the weights as adjoining half-open ranges. With weights 10, 20 and 70, r = 10 gives slot
// 1, since 10 <= 10 < 30. A weight of 0 makes an empty range that no r can hit, and with weights
// adding up to 90 an r of 95 finds no range and gives -1.
int LuckySpinDialog::SlotFor(const std::vector<TreasureData>& prizes, int r) {
  int sum = 0;
  for (std::size_t i = 0; i < prizes.size(); ++i) {
    if (sum <= r && r < sum + prizes[i].RandomVal) return static_cast<int>(i);
    sum += prizes[i].RandomVal;
  }
  return -1;
}

float LuckySpinDialog::SmootherStep(float x) {
  x = std::clamp(x, 0.0f, 1.0f);
  // The polynomial 6x^5 - 15x^4 + 10x^3 has zero slope at both ends, so the wheel starts and stops
  // gently. Halfway, x = 0.5 gives 0.125 * (0.5 * -12 + 10) = 0.5.
  return x * x * x * (x * (6.0f * x - 15.0f) + 10.0f);
}

void LuckySpinDialog::OnUIShow(const VelUI::UIArgs& args) {
  SingleUiBehaviour<LuckySpinDialog>::OnUIShow(args);
  // Has to run before SetItems, which reads the stored list that this call may replace.
  CheckLuckyItem();
  SetItems();
  if (engine::ui::Text* text = costText.Get()) text->SetText(std::to_string(TurnCost));
  GameClient::StatEvent::打开窗口.Trigger({{"类型", "幸运转盘"}});
}

void LuckySpinDialog::SetItems() {
  _luckyItemList.clear();
  const Json::JArrayPtr list = GameData::Ins() ? GameData::Ins()->LuckyItemList() : nullptr;
  const int count = list ? list->Count() : 0;
  if (count < static_cast<int>(rewardItems.size()))
    engine::Log::Warning("LuckySpinDialog: " + std::to_string(count) + " prizes for " +
                         std::to_string(rewardItems.size()) + " slots; the slots without a prize are hidden");
  for (std::size_t i = 0; i < rewardItems.size(); ++i) {
    TreasureItem* view = rewardItems[i].Get();
    if (static_cast<int>(i) >= count) {
      if (view) view->gameObject()->SetActive(false);
      continue;
    }
    // Added even when the slot's view is gone, so that one index names the prize, its view and its
    // sector angle alike.
    _luckyItemList.emplace_back(*(*list)[static_cast<int>(i)], static_cast<int>(i));
    if (view) {
      view->gameObject()->SetActive(true);
      view->SetItem(_luckyItemList.back());
    }
  }
}

int LuckySpinDialog::GetRandomValue() const { return SlotFor(_luckyItemList, engine::Random::Range(0, 100)); }

void LuckySpinDialog::Click() {
  if (_isStarted) return;
  GameData* data = GameData::Ins();
  if (!data) return;
  if (data->TotalRuby() < TurnCost) {
    CommonTip::Show(LocalizedUtil::T("NoEnoughDiamonds"));
    return;
  }
  // The prize is drawn first: a draw that wins nothing costs nothing.
  const int slot = GetRandomValue();
  if (slot < 0) {
    CommonTip::Show(LocalizedUtil::T("LUCKYSPINDIALOG_TURNWHEEL"));
    return;
  }
  // Nothing between the payment and TurnWheel can return early, so a paid spin always starts.
  data->ChangeRuby(-TurnCost);
  TurnWheel(slot);
  GameClient::StatEvent::幸运转盘.Trigger({{"消耗", "钻石"}});
}

void LuckySpinDialog::AdClick() {
  if (_isStarted) return;
  GameClient::StatEvent::幸运转盘.Trigger({{"消耗", "视频"}});
  // The callback may run after the dialog is gone, so it holds a Ref and tests it. It also tests
  // _isStarted again, because a diamond spin may have started since the tap.
  engine::Ref<LuckySpinDialog> self(this);
  _Scripts::Utils::ShowVideo([self] {
    LuckySpinDialog* me = self.Get();
    if (!me || me->_isStarted) return;
    const int slot = me->GetRandomValue();
    if (slot < 0) {
      CommonTip::Show(LocalizedUtil::T("LUCKYSPINDIALOG_TURNWHEEL"));
      return;
    }
    me->TurnWheel(slot);
  });
}

void LuckySpinDialog::CloseClick() {
  if (_isStarted) return;
  if (ModMenu* menu = ModMenu::Ins()) menu->Back(true);
}

void LuckySpinDialog::TurnWheel(int slot) {
  _currentLerpRotationTime = 0.0f;
  _currentIndex = slot;
  // Five full turns (1800 degrees) plus the sector's angle, negative to turn clockwise: slot 0
  // ends at -(30 + 1800) = -1830. The slot indexes the six angles unchecked, so callers must turn
  // away -1 first.
  _finalAngle = -(_sectorsAngles[static_cast<std::size_t>(slot)] + 1800.0f);
  _isStarted = true;
}

void LuckySpinDialog::Update() {
  if (!_isStarted) {
    if (engine::Input::GetKeyUp(engine::KeyCode::Escape) && InTopGroup(transform())) CloseClick();
    return;
  }
  _currentLerpRotationTime += engine::Time::deltaTime();
  if (_currentLerpRotationTime > MaxLerpRotationTime) {
    _isStarted = false;
    // Drops the full turns but keeps the resting position for the next spin: fmod keeps the sign,
    // so -1830 becomes -30.
    _startAngle = std::fmod(_finalAngle, 360.0f);
    GetReward();
    return;
  }
  const float angle =
      _startAngle + (_finalAngle - _startAngle) * SmootherStep(_currentLerpRotationTime / MaxLerpRotationTime);
  if (engine::GameObject* wheel = circle.Get()) wheel->transform()->SetLocalEulerAngles({0, 0, angle});
}

void LuckySpinDialog::GetReward() {
  if (_currentIndex < 0 || _currentIndex >= static_cast<int>(_luckyItemList.size())) return;
  // This reference points into _luckyItemList and is read again after the popup opens, so the list
  // must not be refilled in between.
  const TreasureData& prize = _luckyItemList[static_cast<std::size_t>(_currentIndex)];
  GetItemDialog::Show(static_cast<const GeneralItem&>(prize));
  if (prize.Type == ItemType::Coin)
    GameClient::StatEvent::幸运转盘.Trigger({{LocalizedUtil::T("LUCKYSPINDIALOG_GETREWARD_1"), prize.Amount}});
  else if (prize.Type == ItemType::Ruby)
    GameClient::StatEvent::幸运转盘.Trigger({{LocalizedUtil::T("LUCKYSPINDIALOG_GETREWARD"), prize.Amount}});
}

}  // namespace UI
