/*
 * Runs the treasure hunt from opening to payout, with the profile in GameData as the lasting state
 * and _treasureList as the board in play. OnUIShow refreshes the profile's board and boxes, then
 * fills the views from them. Draw charges the player and calls LightMove, which settles the
 * results at once and starts timed routines; Turn ends the run by refreshing the views and handing
 * _rewardList to the reward popup. _isTurning spans that run and holds off further draws and
 * CloseClick. BoxItem calls back into the dialog for previews, while TreasureReward shows and
 * grants a list passed to it.
 */
#include "ui/screens/treasure/treasure_dialog.hpp"

#include <algorithm>
#include <ctime>
#include <string>

#include "client/host/stat_event.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/rect_transform.hpp"
#include "engine/input/input.hpp"
#include "engine/tween/shortcuts.hpp"
#include "framework/localization/localized_util.hpp"
#include "framework/util/time_util.hpp"
#include "game/data/game_data.hpp"
#include "ui/screens/items/item_dialogs.hpp"
#include "ui/screens/kit/kit.hpp"
#include "ui/screens/menu/mod_menu.hpp"
#include "ui/screens/tips/common_tip.hpp"
#include "ui/screens/treasure/daily_draw.hpp"

namespace UI {

using VelPlugin::Localization::LocalizedUtil;
namespace Json = VelPlugin::Data::Json;

namespace {

int shows = 0;

// A board read from the configuration or the profile: an array of slot objects.
bool IsBoard(const Json::JArrayPtr& board) {
  // An empty array is refused like a missing one, because a draw needs at least one slot to
  // return.
  if (!board || board->Count() == 0) return false;
  for (int i = 0; i < board->Count(); ++i)
    if (!(*board)[i]->IsObject()) return false;
  return true;
}

bool IsSundayToday() {
  // The weekday is taken in the local time zone; tm_wday counts from Sunday as 0.
  const std::time_t now = static_cast<std::time_t>(TimeUtil::Timestamp());
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_wday == 0;
}

}  // namespace

// ---- TreasureData ----

TreasureData::TreasureData(const Json::JToken& data, int index)
    : GeneralItem(data), Index(index), RandomVal(data.IsObject() ? data["RandomVal"]->OptInt(0) : 0) {}

// ---- TreasureDialog ----

void TreasureDialog::Show() {
  // Counted before the overlay is tried, so a call that finds no screen stack counts too.
  ++shows;
  RegisterTreasureTemplates();
  OverlayOnBackdrop(kTemplate);
}

int TreasureDialog::ShowCount() { return shows; }

bool TreasureDialog::CheckTreasure() {
  // A stored board that does not read as one is drawn afresh, whatever its day.
  static constexpr DailyDraw kBoard{"TreasureItems",
                                    &GameData::TreasureTime,
                                    &GameData::SetTreasureTime,
                                    &GameData::TreasureList,
                                    &GameData::SetTreasureList,
                                    IsBoard,
                                    IsBoard,
                                    "TreasureDialog: the configuration has no sets to draw from",
                                    "TreasureDialog: a set of the configuration is not a list of slots"};
  // IsBoard serves as both tests, so a set that was fit to be drawn also reads as a board when the
  // stored copy is tested later.
  return RedrawForToday(kBoard);
}

bool TreasureDialog::CheckBox() {
  GameData* data = GameData::Ins();
  // A reset needs a Sunday and a last reset from before today's midnight. A Sunday without a call
  // is not made up for on Monday.
  if (!data || !IsSundayToday() || data->CleanBoxTime() >= TimeUtil::TodayStamp()) return false;
  data->CleanBox();
  return true;
}

void TreasureDialog::OnUIShow(const VelUI::UIArgs& args) {
  SingleUiBehaviour<TreasureDialog>::OnUIShow(args);
  if (engine::ui::Text* text = oneCost.Get()) text->SetText("x" + std::to_string(OneCost));
  if (engine::ui::Text* text = tenCost.Get()) text->SetText("x" + std::to_string(TenCost));
  // The order matters: CheckTreasure may replace the board that SetItems reads, and CheckBox may
  // reset the boxes that SetBoxes shows. Filling the views first would leave yesterday's state on
  // screen.
  CheckTreasure();
  SetLuckyValue();
  SetItems();
  CheckBox();
  SetBoxes();
  GameClient::StatEvent::打开窗口.Trigger({{"类型", "寻宝"}});
}

void TreasureDialog::OnUIPause(bool cover) {
  SingleUiBehaviour<TreasureDialog>::OnUIPause(cover);
  if (engine::GameObject* go = effect.Get()) go->SetActive(false);
}

void TreasureDialog::OnUIResume(bool fromCover) {
  SingleUiBehaviour<TreasureDialog>::OnUIResume(fromCover);
  if (engine::GameObject* go = effect.Get()) go->SetActive(true);
}

void TreasureDialog::SetLuckyValue() {
  const int value = GameData::Ins() ? GameData::Ins()->LuckyValue() : 0;
  if (engine::ui::Text* text = luckyValue.Get()) text->SetText(LocalizedUtil::T("LuckyValue") + " " + std::to_string(value));
  // The cast keeps the division in floating point: a value of 37 fills 0.37 of the bar, where
  // integer division would give 0.
  if (engine::ui::Image* bar = luckyValImg.Get()) bar->SetFillAmount(static_cast<float>(value) / kLuckyMax);
}

void TreasureDialog::SetItems() {
  _treasureList.clear();
  const Json::JArrayPtr board = GameData::Ins() ? GameData::Ins()->TreasureList() : nullptr;
  const int count = board ? board->Count() : 0;
  if (count < static_cast<int>(items.size()))
    engine::Log::Warning("TreasureDialog: the board has " + std::to_string(count) + " slots for " +
                         std::to_string(items.size()) + " views; the views without a slot are hidden");
  for (std::size_t i = 0; i < items.size(); ++i) {
    TreasureItem* view = items[i].Get();
    if (static_cast<int>(i) >= count) {
      if (view) view->gameObject()->SetActive(false);
      continue;
    }
    // Slot i belongs to view i, so the list never outgrows items and an Index taken from it is a
    // valid position there: with 12 slots and 10 views the last two slots are not in play. A slot
    // whose view is null is still kept and can be drawn.
    _treasureList.emplace_back(*(*board)[static_cast<int>(i)], static_cast<int>(i));
    if (view) {
      view->gameObject()->SetActive(true);
      view->SetItem(_treasureList.back());
    }
  }
}

void TreasureDialog::SetBoxes() {
  // The list is static and each SetBox appends to it, so it has to restart at its leading 0 before
  // the row is walked again, and the boxes must be set in ascending order.
  BoxItem::TargetList = {0};
  GameData* data = GameData::Ins();
  const int hunts = data ? data->HuntNum() : 0;
  const Json::JArrayPtr opened = data ? data->BoxStatus() : nullptr;
  float fill = 0.0f;
  for (std::size_t i = 0; i < boxItems.size(); ++i) {
    BoxItem* box = boxItems[i].Get();
    if (!box) continue;
    bool open = false;
    // The profile lists the indexes of opened boxes. An entry that is not a number is read as -1
    // and so matches no box.
    if (opened)
      for (int k = 0; k < opened->Count(); ++k) open = open || (*opened)[k]->OptInt(-1) == static_cast<int>(i);
    fill += box->SetBox(static_cast<int>(i), hunts, open);
  }
  if (engine::ui::Image* bar = progress.Get()) bar->SetFillAmount(fill);
}

void TreasureDialog::OneClick() {
  if (_isTurning) return;
  Draw(1, OneCost);
}

void TreasureDialog::TenClick() {
  if (_isTurning) return;
  Draw(10, TenCost);
}

bool TreasureDialog::Draw(int times, int cost) {
  GameData* data = GameData::Ins();
  if (!data) return false;
  // This also guards LightMove and GetRandomItem, which pick from the list and fall back to its
  // first slot without testing for an empty one.
  if (_treasureList.empty()) {
    engine::Log::Warning("TreasureDialog: no board to draw from");
    CommonTip::Show(LocalizedUtil::T("TREASUREDATA_GETRANDOMITEM"));
    return false;
  }
  // Nothing has been charged up to here, and a balance equal to the cost is enough.
  if (data->TotalRuby() < cost) {
    CommonTip::Show(LocalizedUtil::T("NoEnoughDiamonds"));
    return false;
  }
  data->ChangeRuby(-cost);
  // Results of the previous draw must go before LightMove appends new ones, or the popup would
  // receive them a second time.
  _rewardList.clear();
  LightMove(times);
  GameClient::StatEvent::寻宝.Trigger({{"类型", times == 1 ? "一次" : "十次"}});
  return true;
}

void TreasureDialog::LightMove(int times) {
  _isTurning = true;
  // The running light is decoration: its slots come from the cosmetic stream.
  const int slots = static_cast<int>(_treasureList.size());
  int last = 0;
  for (int i = 0; i < TurnNum; ++i) {
    // Picks again while the slot equals the one before, so the light moves at every step. The test
    // for more than one slot keeps a board of one slot from looping forever. As last starts at 0,
    // a larger board does not begin at slot 0.
    int slot = engine::Random::Cosmetic().Range(0, slots);
    while (slots > 1 && slot == last) slot = engine::Random::Cosmetic().Range(0, slots);
    last = slot;
    // The steps are all scheduled now, at 0, 0.15, 0.3 and so on up to 13 * 0.15 = 1.95 seconds;
    // Turn takes over one step later.
    StartRoutine(LightAfter(slot, static_cast<float>(i) * kStep));
  }
  GameData* data = GameData::Ins();
  for (int i = 0; i < times; ++i) {
    // The lucky value is updated between results, so a ten draw can reach the limit midway. From
    // 95, five results that are not rare bring it to 100, the sixth resets it to 0 and takes the
    // rare slot, and the remaining four count up again from 0.
    TreasureData result = GetRandomItem();
    last = result.Index;
    if (!result.IsRare && data) data->SetLuckyValue(data->LuckyValue() + 1);
    if (result.Type == ItemType::Coin)
      GameClient::StatEvent::寻宝.Trigger({{LocalizedUtil::T("LUCKYSPINDIALOG_GETREWARD_1"), result.Amount}});
    else if (result.Type == ItemType::Ruby)
      GameClient::StatEvent::寻宝.Trigger({{LocalizedUtil::T("LUCKYSPINDIALOG_GETREWARD"), result.Amount}});
    _rewardList.push_back(std::move(result));
  }
  // The profile counts the hunts here, but the progress bar shows them only when Turn calls
  // SetBoxes.
  if (data) data->SetHuntNum(data->HuntNum() + times);
  StartRoutine(Turn(last));
  GameClient::StatEvent::钻石.Trigger({{"消耗途径", "寻宝"}});
}

engine::Routine TreasureDialog::LightAfter(int slot, float seconds) {
  if (seconds > 0.0f) co_await engine::Wait::RealSeconds(seconds);
  // The view is looked up after the wait, since it may have gone in the meantime.
  if (TreasureItem* view = items[static_cast<std::size_t>(slot)].Get()) view->ShowLight(false);
}

engine::Routine TreasureDialog::Turn(int last) {
  co_await engine::Wait::RealSeconds(static_cast<float>(TurnNum) * kStep);
  TreasureItem* view = items[static_cast<std::size_t>(last)].Get();
  if (engine::GameObject* burst = starBurst.Get()) {
    // The burst is moved while the view is known to exist; without a view it plays where it last
    // stood.
    if (view) burst->transform()->SetPosition(view->transform()->position());
    burst->SetActive(true);
  }
  if (view) view->ShowLight(true);
  co_await engine::Wait::RealSeconds(TreasureItem::kLastLight);
  // Fetched again instead of reusing the pointer from before the wait.
  if (engine::GameObject* burst = starBurst.Get()) burst->SetActive(false);
  SetBoxes();
  SetLuckyValue();
  _isTurning = false;
  // Copying into GeneralItem drops the place and weight of each slot, which the popup does not
  // take.
  std::vector<GeneralItem> rewards(_rewardList.begin(), _rewardList.end());
  GetItemDialog::Show(rewards);
}

TreasureData TreasureDialog::GetRandomItem() {
  GameData* data = GameData::Ins();
  // Tested before the weighted pick, so the forced result uses no random number. A rare slot won
  // by weight leaves the lucky value as it is; only this branch resets it.
  if (data && data->LuckyValue() >= kLuckyMax) {
    data->SetLuckyValue(0);
    GameClient::StatEvent::寻宝.Trigger({{"幸运值到达100", 1}});
    return GetRareItem();
  }
  const int r = engine::Random::Range(0, 100);
  int sum = 0;
  for (const TreasureData& slot : _treasureList) {
    // Each slot covers a span as wide as its weight, starting where the one before ended. With
    // weights 30 and 70 a number of 45 misses 0 to 29 and falls into 30 to 99, so the second slot
    // wins. A weight of 0 covers nothing and cannot win.
    if (sum <= r && r < sum + slot.RandomVal) return slot;
    sum += slot.RandomVal;
  }
  CommonTip::Show(LocalizedUtil::T("TREASUREDATA_GETRANDOMITEM"));
  return _treasureList.front();
}

TreasureData TreasureDialog::GetRareItem() {
  // Board order decides between several rare slots. Without one, the tip is shown and the first
  // slot is returned, which LightMove then counts as not rare.
  for (const TreasureData& slot : _treasureList)
    if (slot.IsRare) return slot;
  CommonTip::Show(LocalizedUtil::T("TREASUREDATA_GETRAREITEM"));
  return _treasureList.front();
}

void TreasureDialog::CloseClick() {
  // The results already paid for are handed over only at the end of Turn, so the dialog stays open
  // until then.
  if (_isTurning) return;
  if (ModMenu* menu = ModMenu::Ins()) menu->Back(true);
}

void TreasureDialog::Update() {
  // Escape is left alone while this dialog is not in the top group, so one key press does not also
  // close it from below.
  if (!engine::Input::GetKeyUp(engine::KeyCode::Escape) || !InTopGroup(transform())) return;
  CloseClick();
}

void TreasureDialog::PreviewReward(const GeneralItem& item, engine::Vector3 pos) {
  if (TreasureItem* view = previewItem.Get()) view->SetItem(item);
  engine::GameObject* holder = previewObj.Get();
  if (!holder) return;
  // An earlier preview is stopped first, so that two sequences do not move the same holder.
  _previewOut.Kill();
  engine::Transform* t = holder->transform();
  // The holder is put at its goal, 1.3 below the given point, only to read the local height that
  // matches it; the tween then drops from 1200 to that height.
  t->SetPosition(pos + engine::Vector3{0, -1.3f, 0});
  const float y = t->localPosition().y;
  // The callbacks run later and may outlive the holder, so they capture a reference they can test
  // and not the raw pointer.
  engine::Ref<engine::GameObject> ref(holder);
  _previewOut = engine::Tweens::NewSequence();
  _previewOut
      .Append(engine::tweens::LocalMoveY(t, y, 0.3f).From(1200.0f).SetEase(engine::Ease::OutCubic).OnStart([ref] {
        if (engine::GameObject* go = ref.Get()) go->SetActive(true);
      }))
      .AppendInterval(1.5f)
      .Append(engine::tweens::LocalMoveY(t, 1200.0f, 0.2f))
      .OnKill([ref] {
        if (engine::GameObject* go = ref.Get()) go->SetActive(false);
      });
  _previewOut.SetUpdate(true);
}

// ---- BoxItem ----

float BoxItem::SetBox(int index, int nowAmount, bool open) {
  _index = index;
  const Json::JTokenPtr rewards = GameData::GetConfig("TreasureBox");
  const Json::JTokenPtr entry = rewards && rewards->IsArray() && index < rewards->Count() ? (*rewards)[index] : nullptr;
  if (entry && entry->IsObject())
    _reward.emplace(*entry);
  else {
    // Clearing the old reward makes OnClick ignore a box that has no entry in the configuration.
    _reward.reset();
    engine::Log::Warning("BoxItem: no reward for box " + std::to_string(index));
  }
  _open = open;
  if (engine::GameObject* go = icon.Get()) go->SetActive(!open);
  if (engine::GameObject* go = openIcon.Get()) go->SetActive(open);
  _enough = nowAmount >= targetAmount;
  if (engine::ui::Text* text = amount.Get())
    text->SetText(std::to_string(std::min(nowAmount, targetAmount)) + " / " + std::to_string(targetAmount));
  if (engine::GameObject* go = lightImg.Get()) go->SetActive(!open && index > 1);
  // Recorded before the early return below, because the next box measures its share from this
  // target even when this one is reached.
  TargetList.push_back(targetAmount);
  if (_enough) return 0.2f;
  // The last element is this box's own target, so the one before it is the previous box's.
  const int previous = TargetList.size() >= 2 ? TargetList[TargetList.size() - 2] : 0;
  if (nowAmount < previous || targetAmount <= previous) return 0.0f;
  // With targets 5 and 10 and 7 hunts, the first box gives 0.2 and the second (7 - 5) / (10 - 5) *
  // 0.2 = 0.08, so the bar stands at 0.28. The test above keeps the divisor positive.
  return static_cast<float>(nowAmount - previous) / static_cast<float>(targetAmount - previous) * 0.2f;
}

void BoxItem::OnClick() {
  if (!_reward) return;
  if (_open || !_enough) {
    if (TreasureDialog* dialog = TreasureDialog::Ins()) {
      engine::Vector3 pos = transform()->position();
      if (_index == 4) pos.x -= 0.33f;
      dialog->PreviewReward(*_reward, pos);
    }
    return;
  }
  // Set before the reward is shown, so another click takes the preview branch and does not grant
  // it again.
  _open = true;
  if (engine::GameObject* go = lightImg.Get()) go->SetActive(false);
  if (engine::GameObject* go = icon.Get()) go->SetActive(false);
  if (engine::GameObject* go = openIcon.Get()) go->SetActive(true);
  // SetBoxes looks for this index in the same list, which keeps the box open at the next refresh.
  if (GameData* data = GameData::Ins()) data->BoxStatus()->Add(_index);
  GetItemDialog::Show(*_reward);
  GameClient::StatEvent::寻宝.Trigger({{"领取宝箱", "宝箱" + std::to_string(_index)}});
}

// ---- TreasureReward ----

void TreasureRewardItem::SetItem(const GeneralItem& data) {
  const bool small = !data.IsItem || data.IsChip;
  if (engine::GameObject* chip = chipObj.Get()) chip->SetActive(data.IsChip);
  if (engine::ui::Image* image = icon.Get()) {
    std::shared_ptr<engine::Sprite> sprite = data.Icon();
    // The null test has to come before the move, which leaves the pointer empty.
    image->SetEnabled(sprite != nullptr);
    image->SetSprite(std::move(sprite));
    image->SetNativeSize();
    const float scale = small ? 0.55f : 1.0f;
    image->transform()->SetLocalScale({scale, scale, 1.0f});
    image->gameObject()->SetName(std::to_string(data.ItemId));
  }
  if (engine::ui::Image* frame = quality.Get()) {
    if (std::shared_ptr<engine::Sprite> sprite = data.QualityImg()) frame->SetSprite(std::move(sprite));
    // Frames of quality 3 and below lose their material; higher ones keep the one they have.
    if (data.Quality <= 3) frame->SetMaterial(nullptr);
  }
  if (engine::ui::Text* text = nameText.Get()) text->SetText(data.Name());
  if (engine::ui::Text* text = amountText.Get()) text->SetText("x" + std::to_string(data.Amount));
}

void TreasureRewardItem::UpdateCell(Scrovel::SimpleViewHolder& holder, const std::any& data) {
  (void)holder;
  // any_cast matches the exact type and not a base class, so a TreasureData would be missed by the
  // GeneralItem test alone.
  if (const auto* item = std::any_cast<TreasureData>(&data)) SetItem(*item);
  else if (const auto* general = std::any_cast<GeneralItem>(&data)) SetItem(*general);
}

void TreasureReward::Show(const std::vector<TreasureData>& rewardList) {
  RegisterTreasureTemplates();
  ModMenu* menu = ModMenu::Ins();
  if (!menu) {
    engine::Log::Warning(std::string(kTemplate) + ": no screen stack to open it on");
    // Without a stack the popup cannot open and grant the results, so they are granted here.
    for (const TreasureData& result : rewardList) GetItemDialog::ChangItem(result);
    return;
  }
  menu->Overlay({"UI/AlphaBG", kTemplate}, {std::any(rewardList)});
}

void TreasureReward::OnUIShowArgs(const std::vector<TreasureData>& rewardList) {
  // An empty list counts as not once: the layout for ten is shown with its cells hidden.
  const bool once = rewardList.size() == 1;
  if (engine::GameObject* go = onceObj.Get()) go->SetActive(once);
  if (engine::GameObject* go = tenObj.Get()) go->SetActive(!once);
  if (once) {
    if (TreasureRewardItem* item = onceItem.Get()) item->SetItem(rewardList.front());
  } else {
    for (std::size_t i = 0; i < tenItems.size(); ++i) {
      TreasureRewardItem* item = tenItems[i].Get();
      if (!item) continue;
      item->gameObject()->SetActive(i < rewardList.size());
      if (i < rewardList.size()) item->SetItem(rewardList[i]);
    }
  }
  // Walks the whole list and not the cells, so results beyond the number of cells are granted as
  // well.
  for (const TreasureData& result : rewardList) GetItemDialog::ChangItem(result);
}

}  // namespace UI
