/*
 * Runs two linked dialogs: the seven-day sign-in and the gifts earned by the total number of
 * sign-ins. DailySignDialog marks the days from the DailySign component and keeps today's cell and
 * reward for its two buttons; both end in SignClick, which stores the sign-in and raises the
 * profile's total. SignGiftDialog compares that total with each configured gift, collects all
 * reached ones in one tap and records their indexes in the profile. Rewards of both are handed to
 * GetItemDialog.
 */
#include "ui/screens/daily/sign_dialogs.hpp"

#include <algorithm>
#include <memory>
#include <string>

#include "client/host/stat_event.hpp"
#include "engine/core/log.hpp"
#include "engine/core/rect_transform.hpp"
#include "engine/tween/shortcuts.hpp"
#include "engine/ui/button.hpp"
#include "framework/json/json_token.hpp"
#include "framework/localization/localized_util.hpp"
#include "framework/util/time_util.hpp"
#include "game/data/game_data.hpp"
#include "game/data/screen_seams.hpp"
#include "game/data/utils.hpp"
#include "ui/screens/daily/daily_sign.hpp"
#include "ui/screens/items/item_dialogs.hpp"
#include "ui/screens/kit/kit.hpp"
#include "ui/screens/menu/mod_menu.hpp"
#include "ui/screens/tips/common_tip.hpp"
#include "ui/screens/tips/widgets.hpp"

namespace UI {

using VelPlugin::Data::Json::JArrayPtr;
using VelPlugin::Data::Json::JToken;
using VelPlugin::Localization::LocalizedUtil;

namespace {

// Both counters rise on each call of Show, even when no dialog opens.
int signShows = 0;
int giftShows = 0;

// Registers the templates before opening, since Overlay finds them by path. Without a screen stack
// it logs a warning and returns false.
bool Overlay(const char* templatePath) {
  RegisterSignTemplates();
  ModMenu* menu = ModMenu::Ins();
  if (!menu) {
    engine::Log::Warning(std::string(templatePath) + ": no screen stack to open it on");
    return false;
  }
  menu->Overlay({"UI/AlphaBG", templatePath});
  return true;
}

void Show(engine::Component* c, bool show) {
  if (c) c->gameObject()->SetActive(show);
}

// Plays a mark from the scale `from` to 1. A running animation on the same transform is stopped
// first, so repeated fills do not pile up.
void Pop(engine::Transform* t, float from, float time, bool outCubic) {
  if (!t) return;
  engine::Tweens::KillTarget(t);
  auto tween = engine::tweens::Scale(t, 1.0f, time).From(engine::Vector3{from, from, from});
  if (outCubic) tween.SetEase(engine::Ease::OutCubic);
}

// Null when the configuration holds no array under this name; both callers test for it.
JArrayPtr GiftRows() { return GameData::GetConfig(SignGiftDialog::kSignGift)->OptArray(nullptr); }

// Without a taken list no gift counts as taken.
bool Taken(const JArrayPtr& taken, int index) { return taken && taken->Contains(JToken::Create(index)); }

}  // namespace

// ---- SignItem ----

void SignItem::SetItem(const GeneralItem& reward) {
  if (TreasureItem* view = item.Get()) view->SetItem(reward);
}

// The normal and the highlighted background replace each other; the light follows the highlighted
// one.
void SignItem::SetToday(bool isToday) {
  Show(bg.Get(), !isToday);
  Show(todayBg.Get(), isToday);
  Show(todayLight.Get(), isToday);
}

// A cell keeps its marks between openings, so OnUIShow calls this before it sets new ones. After a
// restarted run the old ticks would otherwise stay.
void SignItem::SetOrigin() {
  Show(bg.Get(), true);
  Show(todayBg.Get(), false);
  Show(todayLight.Get(), false);
  Show(tick.Get(), false);
  Show(huiBg.Get(), false);
}

void SignItem::SetTick() {
  Show(huiBg.Get(), true);
  engine::ui::Image* mark = tick.Get();
  if (!mark) return;
  // Activated before the animation starts, because SetOrigin leaves the tick hidden.
  mark->gameObject()->SetActive(true);
  Pop(mark->transform(), kTickFrom, kTickTime, false);
}

// ---- DailySignDialog ----

void DailySignDialog::Show() {
  ++signShows;
  // Set before the checks below, so a call that ends without opening the dialog also counts as
  // shown.
  AlreadyShow = true;
  DailySign* sign = DailySign::Ins();
  if (!sign) {
    engine::Log::Warning("DailySignDialog: no sign-in in this scene");
    return;
  }
  // A tap that comes before the sign-in has read the profile.
  if (sign->SignList().empty())
    if (GameData* profile = GameData::Ins()) sign->SetSignList(profile->SignList());
  // Exactly seven rewards are required, one per cell; with none or with six the dialog does not
  // open.
  if (sign->SignList().size() != static_cast<std::size_t>(DailySign::kDays)) {
    engine::Log::Error("DailySignDialog: no sign-in rewards of seven days to show");
    return;
  }
  Overlay(kTemplate);
}

int DailySignDialog::ShowCount() { return signShows; }

// Brings the run up to date first and draws it afterwards. With three days done and today open,
// cells 0 to 2 are ticked, cell 3 is highlighted and 4 to 6 stay plain. Once today is signed,
// cells 0 to 3 are ticked, none is highlighted and the tip replaces the buttons.
void DailySignDialog::OnUIShow(const VelUI::UIArgs& args) {
  SingleUiBehaviour<DailySignDialog>::OnUIShow(args);
  DailySign* sign = DailySign::Ins();
  if (!sign) return;
  // Must come before the list and the day count are read: this call and the reset below can
  // replace both.
  sign->CheckSign();
  const int status = DailySign::DailyStatus();
  if (status == 3) sign->ResetSignList();
  if (engine::GameObject* b = buttons.Get()) b->SetActive(status != 2);
  if (engine::GameObject* t = tip.Get()) t->SetActive(status == 2);
  const std::vector<GeneralItem>& list = sign->SignList();
  // Emptied before the loop, so that on a day already signed SignClick finds no cell or reward
  // from an earlier opening.
  today_.Reset();
  todayReward_.reset();
  for (std::size_t i = 0; i < days.size(); ++i) {
    SignItem* cell = days[i].Get();
    if (!cell) continue;
    cell->SetOrigin();
    if (i < list.size()) cell->SetItem(list[i]);
    const int day = static_cast<int>(i);
    if (day < sign->DayNum()) {
      cell->SetTick();
    } else if (status != 2 && day == sign->DayNum() && i < list.size()) {
      today_ = cell;
      // A copy, so the doubling after a video does not alter the run's reward list.
      todayReward_ = list[i];
      cell->SetToday(true);
    }
  }
}

// Takes today's reward once and returns whether it did. `stat` is false when the call comes from
// AdClick, which has sent its own event.
bool DailySignDialog::SignClick(bool stat) {
  DailySign* sign = DailySign::Ins();
  SignItem* cell = today_.Get();
  // One sign-in a day, whichever button answers first.
  if (!sign || !cell || !todayReward_ || !DailySign::CanSign()) return false;
  if (engine::GameObject* b = buttons.Get()) b->SetActive(false);
  if (engine::GameObject* t = tip.Get()) t->SetActive(true);
  cell->SetToday(false);
  cell->SetTick();
  today_.Reset();
  // From here on CanSign is false, which stops the other button. It also raises the day count, so
  // the next opening ticks this cell.
  sign->SetLastSignTime(TimeUtil::Timestamp());
  if (IHomePage* home = ScreenSeams::LiveHomePage()) home->CheckOtherRedPoint();
  // The running total behind the gift dialog; unlike the day count it does not start over with a
  // new run.
  if (GameData* profile = GameData::Ins()) profile->SetSignNum(profile->SignNum() + 1);
  // Copied out before the reset, which destroys the stored reward.
  const GeneralItem reward = *todayReward_;
  todayReward_.reset();
  GetItemDialog::Show(reward);
  if (stat) GameClient::StatEvent::签到.Trigger({{"类型", std::string("正常签到")}});
  return true;
}

// The event is sent at the tap, before the video has been watched.
void DailySignDialog::AdClick() {
  GameClient::StatEvent::签到.Trigger({{"类型", std::string("视频双倍")}});
  engine::Ref<DailySignDialog> self(this);
  _Scripts::Utils::ShowVideo([self] {
    DailySignDialog* me = self.Get();
    // While the video plays the dialog may be destroyed or the day signed with the other button.
    // Everything is tested again before the reward is touched, since an empty one must not be
    // dereferenced.
    if (!me || !me->todayReward_ || !DailySign::CanSign()) return;
    // Doubled before SignClick, which takes its copy from this value.
    me->todayReward_->SetDouble();
    me->SignClick(false);
  });
}

// ---- SignGiftItem ----

void SignGiftItem::SetItem(const GeneralItem& reward, int day, bool taken) {
  if (TreasureItem* view = item.Get()) view->SetItem(reward);
  if (engine::ui::Text* text = dayText.Get()) text->SetText(LocalizedUtil::T("Sign_Day", day));
  // Filling the dialog shows ticks without animation; only a fresh collection in GetClick plays
  // it.
  SetTick(taken, false);
}

void SignGiftItem::SetTick(bool show, bool anim) {
  if (engine::GameObject* mark = tickObj.Get()) mark->SetActive(show);
  if (show && anim) Pop(tick.Get(), kTickFrom, kTickTime, true);
}

// ---- SignGiftDialog ----

void SignGiftDialog::Show() {
  ++giftShows;
  Overlay(kTemplate);
}

int SignGiftDialog::ShowCount() { return giftShows; }

// Decides whether the dialog has nothing left to give. A full taken list answers at once;
// otherwise every configured row is looked up.
bool SignGiftDialog::IsAllGet() {
  GameData* profile = GameData::Ins();
  if (!profile) return false;
  const JArrayPtr taken = profile->AlreadySignGift();
  if (taken && taken->Count() > kGifts - 1) return true;
  // A shorter gift table is all taken once each of its rows is.
  const JArrayPtr rows = GiftRows();
  // Rows beyond kGifts have no cell and are not asked for. With two rows, taken indexes 0 and 1
  // are enough for true; with none the loop does not run and the result is also true.
  const int count = std::min(rows ? rows->Count() : 0, kGifts);
  for (int i = 0; i < count; ++i)
    if (!Taken(taken, i)) return false;
  return true;
}

void SignGiftDialog::OnUIShow(const VelUI::UIArgs& args) {
  VelUI::UIBehaviour::OnUIShow(args);
  GameData* profile = GameData::Ins();
  const JArrayPtr rows = GiftRows();
  const int signs = profile ? profile->SignNum() : 0;
  const JArrayPtr taken = profile ? profile->AlreadySignGift() : nullptr;
  // Both lists are rebuilt on each opening; without clearing them, gifts found last time would be
  // offered twice.
  canGetRewards.clear();
  canGetItems.clear();
  for (std::size_t i = 0; i < items.size(); ++i) {
    SignGiftItem* cell = items[i].Get();
    if (!cell) continue;
    const int index = static_cast<int>(i);
    cell->Index = index;
    // A cell without a configured row is hidden: with three rows the cell of index 3 disappears.
    if (!rows || index >= rows->Count()) {
      cell->gameObject()->SetActive(false);
      continue;
    }
    const auto row = (*rows)[index];
    const bool isTaken = Taken(taken, index);
    // A row without "SignNum" reads as 0 and is therefore reached from the start.
    const int day = row->operator[]("SignNum")->OptInt(0);
    const GeneralItem reward(*row);
    cell->SetItem(reward, day, isTaken);
    // With 7 sign-ins an untaken gift for 5 is collectable, while one for 14 has to wait.
    if (signs >= day && !isTaken) {
      canGetRewards.push_back(reward);
      canGetItems.emplace_back(cell);
    }
  }
  GameClient::StatEvent::打开窗口.Trigger({{"类型", std::string("签到礼包")}});
}

// Collects all gifts gathered by OnUIShow, not a single chosen one.
void SignGiftDialog::GetClick() {
  if (canGetItems.empty()) {
    CommonTip::Show(LocalizedUtil::T("SignNotEnough"));
    return;
  }
  GameData* profile = GameData::Ins();
  const JArrayPtr taken = profile ? profile->AlreadySignGift() : nullptr;
  for (const engine::Ref<SignGiftItem>& ref : canGetItems) {
    SignGiftItem* cell = ref.Get();
    if (!cell) continue;
    cell->SetTick(true, true);
    // The index is added in place, so this relies on AlreadySignGift giving the profile's own
    // array; IsAllGet reads it again below.
    if (taken) taken->Add(cell->Index);
    // The event counts from 1, so index 0 is sent as item 1.
    GameClient::StatEvent::签到礼包.Trigger({{"获得奖励", "物品" + std::to_string(cell->Index + 1)}});
  }
  // Tested after the new indexes are added. The dialog goes back before the reward dialog opens;
  // in the other order Back would act on the reward dialog.
  if (IsAllGet())
    if (ModMenu* menu = ModMenu::Ins()) menu->Back(true);
  GetItemDialog::Show(canGetRewards);
  // Emptied so that a second tap meets the "not enough" tip and does not hand out the rewards
  // again.
  canGetRewards.clear();
  canGetItems.clear();
}

void SignGiftDialog::OnUIClose() {
  VelUI::UIBehaviour::OnUIClose();
  if (IHomePage* home = ScreenSeams::LiveHomePage()) home->CheckSignGift();
}

// While another screen covers the dialog, the plane is replaced by its still-standing counterpart
// image; OnUIResume swaps them back. The two methods must stay mirror images, or both pictures
// show at once.
void SignGiftDialog::OnUIPause(bool cover) {
  VelUI::UIBehaviour::OnUIPause(cover);
  if (engine::GameObject* p = plane.Get()) p->SetActive(false);
  if (engine::GameObject* p = planeImg.Get()) p->SetActive(true);
}

void SignGiftDialog::OnUIResume(bool fromCover) {
  VelUI::UIBehaviour::OnUIResume(fromCover);
  if (engine::GameObject* p = plane.Get()) p->SetActive(true);
  if (engine::GameObject* p = planeImg.Get()) p->SetActive(false);
}

// ---- Templates ----

namespace {

constexpr float kDayW = 150.0f;
constexpr float kDayH = 200.0f;

// Builds one cell for a day counted from 1 and returns it in the plain state.
SignItem* BuildDay(Kit& kit, engine::GameObject* parent, int day, engine::Vector2 pos) {
  engine::GameObject* go = kit.Node(parent, "Day" + std::to_string(day), {kDayW, kDayH}, pos);
  auto* cell = go->AddComponent<SignItem>();
  auto panel = [&](const char* name, engine::Color color) {
    engine::ui::Image* image = kit.Panel(go, name, {kDayW, kDayH}, {}, std::string("UI/Panel/DailySignDialog_") + name);
    image->SetRaycastTarget(false);
    image->SetColor(color);
    return image;
  };
  cell->bg = panel("Bg", {1, 1, 1, 1});
  cell->todayBg = panel("TodayBg", {1.0f, 0.85f, 0.4f, 1});
  cell->todayLight = kit.Icon(go, "TodayLight", "UI/Icon/DailySignDialog_TodayLight", {kDayW + 30, kDayH + 30});
  kit.Value(go, "DayText", {kDayW, 36}, {0, kDayH / 2 - 24}, 24)->SetText(LocalizedUtil::T("Sign_Day", day));
  cell->item = ItemWidgets::BuildTreasureItem(kit, go, "Item", {0, -10}, 100, false, true);
  // Created after the reward it covers; with an alpha of 0.6 the reward still shows through.
  cell->huiBg = panel("HuiBg", {0.2f, 0.2f, 0.2f, 0.6f});
  // The tick sits in the corner, so the reward stays readable.
  cell->tick = kit.Icon(go, "Tick", "UI/Icon/DailySignDialog_Tick", {56, 56}, {42, -62});
  // The panels start visible when built, so this leaves only the normal background.
  cell->SetOrigin();
  return cell;
}

}  // namespace

void RegisterSignTemplates() {
  // Outside the check below: the item templates are asked for on every call, as both dialogs hand
  // their rewards to an item dialog.
  RegisterItemTemplates();
  if (engine::Templates::Contains(DailySignDialog::kTemplate)) return;

  engine::Templates::Register(DailySignDialog::kTemplate, [](engine::GameObject& root) {
    Kit kit(root, DailySignDialog::kTemplate);
    auto* dialog = root.AddComponent<DailySignDialog>();
    engine::GameObject* panel = kit.Panel(&root, "Panel", {690, 900}, {0, 0})->gameObject();
    kit.Label(panel, "Title", {500, 80}, {0, 390}, 48);
    kit.BackButton(panel);
    engine::GameObject* grid = kit.Node(panel, "Days", {680, 460}, {0, 120});
    for (int i = 0; i < DailySign::kDays; ++i) {
      // Four days in the first row, three in the second.
      const bool first = i < 4;
      // Each row is centred with a step of 162 (150 wide plus a gap of 12). Days 1 to 4 are at x =
      // -243, -81, 81 and 243, days 5 to 7 at -162, 0 and 162.
      const float x = first ? (static_cast<float>(i) - 1.5f) * (kDayW + 12) : (static_cast<float>(i - 4) - 1.0f) * (kDayW + 12);
      // Cells are added in day order, because OnUIShow matches days[i] with reward i.
      dialog->days.emplace_back(BuildDay(kit, grid, i + 1, {x, first ? 110.0f : -110.0f}));
    }
    engine::Ref<DailySignDialog> self(dialog);
    engine::GameObject* buttons = kit.Node(panel, "Buttons", {680, 120}, {0, -300});
    kit.Button(buttons, "SignBtn", {260, 96}, {-150, 0})->onClick().AddListener([self] {
      if (DailySignDialog* me = self.Get()) me->SignClick(true);
    });
    kit.Button(buttons, "AdBtn", {260, 96}, {150, 0})->onClick().AddListener([self] {
      if (DailySignDialog* me = self.Get()) me->AdClick();
    });
    dialog->buttons = buttons;
    // Shares its place with the buttons; OnUIShow shows one or the other.
    engine::ui::Text* tip = kit.Label(panel, "Tip", {600, 80}, {0, -300}, 32);
    tip->gameObject()->SetActive(false);
    dialog->tip = tip->gameObject();
  });

  engine::Templates::Register(SignGiftDialog::kTemplate, [](engine::GameObject& root) {
    Kit kit(root, SignGiftDialog::kTemplate);
    auto* dialog = root.AddComponent<SignGiftDialog>();
    engine::GameObject* panel = kit.Panel(&root, "Panel", {690, 860}, {0, 0})->gameObject();
    kit.Label(panel, "Title", {500, 80}, {0, 370}, 48);
    kit.BackButton(panel);
    dialog->plane = kit.Icon(panel, "Plane", "UI/Icon/SignGiftDialog_Plane", {260, 200}, {0, 200})->gameObject();
    engine::ui::Image* planeImg = kit.Icon(panel, "PlaneImg", "UI/Icon/SignGiftDialog_PlaneImg", {260, 200}, {0, 200});
    // The starting state matches that of OnUIResume: plane on, image off.
    planeImg->gameObject()->SetActive(false);
    dialog->planeImg = planeImg->gameObject();
    for (int i = 0; i < SignGiftDialog::kGifts; ++i) {
      // Indexes 0 to 3 give x = -240, -80, 80 and 240, four cells centred with a gap of 10.
      const float x = (static_cast<float>(i) - 1.5f) * 160.0f;
      engine::GameObject* go = kit.Node(panel, "Gift" + std::to_string(i + 1), {150, 220}, {x, -60});
      auto* cell = go->AddComponent<SignGiftItem>();
      kit.Panel(go, "Bg", {150, 220}, {}, "UI/Panel/SignGiftDialog_Gift")->SetRaycastTarget(false);
      cell->item = ItemWidgets::BuildTreasureItem(kit, go, "Item", {0, 20}, 110, false, true);
      cell->dayText = kit.Value(go, "Day", {150, 40}, {0, -80}, 26);
      engine::ui::Image* tick = kit.Icon(go, "Tick", "UI/Icon/SignGiftDialog_Tick", {56, 56}, {45, -20});
      // The object is for showing and hiding, the transform for the animation; both belong to the
      // same tick.
      cell->tickObj = tick->gameObject();
      cell->tick = tick->transform();
      tick->gameObject()->SetActive(false);
      cell->Index = i;
      dialog->items.emplace_back(cell);
    }
    engine::Ref<SignGiftDialog> self(dialog);
    kit.Button(panel, "GetBtn", {280, 96}, {0, -320})->onClick().AddListener([self] {
      if (SignGiftDialog* me = self.Get()) me->GetClick();
    });
  });
}

}  // namespace UI
