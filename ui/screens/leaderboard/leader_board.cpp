/*
 * Shows the leaderboard page, its reward table and the settlement popup on top of the ModMenu
 * stack. Selecting a tab calls LeaderBoard::SwitchTab, which takes the player's record and the
 * rivals from the service and hands the rows to the scroller. Each cell then reads MyRank and
 * NowBoardType back from the live page, so both must be set before the rows are handed over. The
 * two popups get their data as std::any arguments through Overlay and build their item icons from
 * a template widget.
 */
#include "ui/screens/leaderboard/leader_board.hpp"

#include <string>

#include "client/host/stat_event.hpp"
#include "engine/core/log.hpp"
#include "engine/core/rect_transform.hpp"
#include "engine/tween/shortcuts.hpp"
#include "framework/localization/localized_util.hpp"
#include "framework/util/sprite_manager.hpp"
#include "game/data/game_data.hpp"
#include "game/data/item_holder.hpp"
#include "game/data/json_table.hpp"
#include "game/data/screen_seams.hpp"
#include "game/data/services.hpp"
#include "ui/screens/hangar/magazine_dialog.hpp"
#include "ui/screens/kit/kit.hpp"
#include "ui/screens/menu/mod_menu.hpp"

namespace UI {

using VelPlugin::Localization::LocalizedUtil;

namespace {

// Counts calls of LeaderBoard::Show, including those that find no screen stack.
int shows = 0;

// The settlement opens its popup through the seam, which stands from the program's start on, so
// a settlement at start-up never finds it unset.
const bool kSeamSet = [] {
  ScreenSeams::ShowLeaderBoardReward = [](std::vector<Item> items) { LeaderBoardGetReward::Show(items); };
  return true;
}();

// Opens the template together with the dark backdrop, which is listed first. Returns false after a
// warning when there is no stack, so a caller whose data must not be dropped can act on it.
bool Overlay(const char* templatePath, VelUI::UIArgs args) {
  RegisterLeaderBoardTemplates();
  ModMenu* menu = ModMenu::Ins();
  if (!menu) {
    engine::Log::Warning(std::string(templatePath) + ": no screen stack to open it on");
    return false;
  }
  menu->Overlay({"UI/AlphaBG", templatePath}, std::move(args));
  return true;
}

// An unset or dead reference is skipped, so a template may leave these objects out.
void SetActive(const engine::Ref<engine::GameObject>& ref, bool active) {
  if (engine::GameObject* go = ref.Get()) go->SetActive(active);
}

}  // namespace

// Each board has its own text with the value filled in. A type outside the four cases falls
// through to the bare number.
std::string ValueDesc(const LeaderBoardInfo& info, LeaderBoardType type) {
  switch (type) {
    case LeaderBoardType::EndlessScore: return LocalizedUtil::T("LEADERBOARDINFO_VALUEDESC", info.Value);
    case LeaderBoardType::EndlessLevel: return LocalizedUtil::T("LEADERBOARDINFO_VALUEDESC_1", info.Value);
    case LeaderBoardType::Explore: return LocalizedUtil::T("LEADERBOARDINFO_VALUEDESC_2", info.Value);
    case LeaderBoardType::Combat: return LocalizedUtil::T("LEADERBOARDINFO_VALUEDESC_3", info.Value);
  }
  return std::to_string(info.Value);
}

// ---- LeaderBoard ----

void LeaderBoard::Show() {
  (void)kSeamSet;
  ++shows;
  RegisterLeaderBoardTemplates();
  ModMenu* menu = ModMenu::Ins();
  if (!menu) {
    engine::Log::Warning(std::string(kTemplate) + ": no screen stack to open it on");
    return;
  }
  menu->Cover({kTemplate});
}

int LeaderBoard::ShowCount() { return shows; }

void LeaderBoard::OnUIShow(const VelUI::UIArgs& args) {
  SingleUiBehaviour<LeaderBoard>::OnUIShow(args);
  // Read before SwitchTab, which decides by it whether to show the board or the notice. The value
  // then holds until the page is shown again.
  _settlementDay = LeaderBoardService::SettlementDay();
  LeaderBoardService* service = Services::LeaderBoard();
  // On a settlement day the short circuit keeps CheckRefreshBoard from being called. Otherwise a
  // true result reloads the tab that was last chosen.
  if (!_settlementDay && service && service->CheckRefreshBoard()) SwitchTab(NowBoardType);
}

void LeaderBoard::SwitchTab(LeaderBoardType type) {
  // Set first, since SetMyRank and the cells choose their value text by it.
  NowBoardType = type;
  SetActive(contentObj, !_settlementDay);
  SetActive(settlementTip, _settlementDay);
  SetActive(boardRuleTip, LeaderBoardService::IsSumBoard(type));
  if (_settlementDay) return;
  LeaderBoardService* service = Services::LeaderBoard();
  if (!service) {
    engine::Log::Warning("LeaderBoard: no leaderboard service");
    return;
  }
  // Must precede SetDatas, because the cells compare their rank with MyRank to find the player's
  // own row.
  MyRank = service->GetMyRank(type);
  SetMyRank();
  const std::vector<LeaderBoardReward>* rewards = service->GetRewardList(type);
  SetActive(rewardBtn, rewards && !rewards->empty());
  auto rows = std::make_shared<Scrovel::DataList>();
  // A board that does not exist is reported by std::out_of_range. The rows then stay empty but are
  // still passed to the scroller, so the previous tab's rivals do not remain on screen.
  try {
    for (const LeaderBoardInfo& info : service->GetBoardList(type)) rows->emplace_back(info);
  } catch (const std::out_of_range&) {
    engine::Log::Warning("LeaderBoard: the board " + std::string(LeaderBoardTypeName(type)) + " was never made");
  }
  if (Scrovel::SimpleScroller* list = scroller.Get()) list->SetDatas(rows);
}

// Without a record the texts are left as they are. With a MaxRank of 100, rank 100 shows "100",
// rank 101 shows "100+", and a rank below 1 shows "?".
void LeaderBoard::SetMyRank() {
  if (!MyRank) return;
  if (engine::ui::Text* text = myIDText.Get()) text->SetText(MyRank->Name);
  if (engine::ui::Text* text = meRankText.Get()) {
    const int maxRank = MiscConfig::MaxRank();
    if (MyRank->Rank > maxRank)
      text->SetText(std::to_string(maxRank) + "+");
    else if (MyRank->Rank < 1)
      text->SetText("?");
    else
      text->SetText(std::to_string(MyRank->Rank));
  }
  if (engine::ui::Text* text = meValueText.Get()) text->SetText(ValueDesc(*MyRank, NowBoardType));
}

// Asks the service again for the current board and opens nothing for a missing or empty list, the
// same condition under which SwitchTab hides the button.
void LeaderBoard::ShowReward() {
  const LeaderBoardService* service = Services::LeaderBoard();
  const std::vector<LeaderBoardReward>* rows = service ? service->GetRewardList(NowBoardType) : nullptr;
  if (rows && !rows->empty()) LeaderBoardShowReward::Show(*rows);
}

void LeaderBoard::ShowMagazine() { MagazineDialog::Show(); }

// ---- LeaderBoardTab ----

void LeaderBoardTab::SwitchTab(bool show) {
  if (FlowImage* select = selectBg.Get()) select->gameObject()->SetActive(show);
}

// Animates only the width and keeps the height the tab has at the start. The tab bar is laid out
// again on every step, so the neighbours move along with the growing or shrinking tab.
void LeaderBoardTab::TweenWidth(float width) {
  engine::RectTransform* rect = engine::RectTransform::Of(gameObject());
  if (!rect) return;
  // The callback outlives this call, so it holds a Ref and checks it on each step; a raw `this`
  // would dangle if the tab were destroyed during the tween.
  engine::Ref<LeaderBoardTab> self(this);
  engine::tweens::SizeDelta(rect, {width, rect->sizeDelta().y}, TweenTime).OnUpdate([self] {
    if (LeaderBoardTab* me = self.Get())
      if (TabButton* bar = me->Tab()) bar->SetLayout();
  });
}

void LeaderBoardTab::SelectTween() {
  BaseTabItem::SelectTween();
  // This is where choosing a tab loads its board; without a live page only the animation runs.
  if (LeaderBoard* page = LeaderBoard::Ins()) page->SwitchTab(leaderBoardType);
  if (engine::ui::Image* image = bg.Get()) {
    // The normal background grows to 1.3 times its size while fading out, and the selected picture
    // fades in over the same 0.2 seconds.
    engine::tweens::Scale(image->transform(), _bgScale, TweenTime);
    engine::tweens::Fade(image, 0.0f, TweenTime);
  }
  if (FlowImage* select = selectBg.Get()) select->DoFade(1.0f, TweenTime, engine::Ease::InQuart);
  TweenWidth(kSelectedWidth);
}

void LeaderBoardTab::UnSelectTween() {
  BaseTabItem::UnSelectTween();
  if (engine::ui::Image* image = bg.Get()) {
    engine::tweens::Scale(image->transform(), 1.0f, TweenTime);
    engine::tweens::Fade(image, 1.0f, TweenTime);
  }
  if (FlowImage* select = selectBg.Get()) {
    // The picture disappears at once; the fade that follows brings its alpha back to 0, ready for
    // the next fade-in.
    select->gameObject()->SetActive(false);
    select->DoFade(0.0f, TweenTime, engine::Ease::InQuart);
  }
  TweenWidth(kWidth);
}

// ---- LeaderBoardItem ----

void LeaderBoardItem::UpdateCell(Scrovel::SimpleViewHolder& holder, const std::any& data) {
  SimpleCellView::UpdateCell(holder, data);
  // The pointer form of any_cast gives null for another type instead of throwing, and the cell is
  // then left alone.
  const auto* row = std::any_cast<LeaderBoardInfo>(&data);
  if (!row) return;
  const LeaderBoard* page = LeaderBoard::Ins();
  // The match is by rank, not by name: if the player is 5th, the row with rank 5 shows the
  // player's own record in place of the rival's.
  const bool mine = page && page->MyRank && row->Rank == page->MyRank->Rank;
  _info = mine ? *page->MyRank : *row;
  // Cells are recycled, so both backgrounds are set on every update, as are the medal and the
  // number below. Otherwise a cell that showed rank 2 would keep its medal when reused for rank
  // 12.
  SetActive(myBgObj, mine);
  SetActive(bgObj, !mine);
  const int rank = _info->Rank;
  if (rank >= 1 && rank <= 3) {
    if (engine::ui::Image* image = numberImg.Get()) {
      image->gameObject()->SetActive(true);
      image->SetSprite(SpriteManager::GetNumber(rank));
      // Fits the image to the sprite just assigned.
      image->SetNativeSize();
    }
    if (engine::ui::Text* text = numberText.Get()) text->gameObject()->SetActive(false);
  } else {
    if (engine::ui::Image* image = numberImg.Get()) image->gameObject()->SetActive(false);
    if (engine::ui::Text* text = numberText.Get()) {
      text->gameObject()->SetActive(true);
      text->SetText(std::to_string(rank));
    }
  }
  if (engine::ui::Text* text = nameText.Get()) text->SetText(_info->Name);
  const LeaderBoardType type = page ? page->NowBoardType : LeaderBoardType::EndlessScore;
  if (engine::ui::Text* text = valueText.Get()) text->SetText(ValueDesc(*_info, type));
}

// ---- Reward table and settlement popup ----

namespace {
// Shows `items` in widgets like `original` laid out in a row under `parent`; the template hides.
void ShowItems(Kit& kit, ItemIcon* original, engine::GameObject* parent, const std::vector<Item>& items,
               std::vector<engine::Ref<ItemIcon>>& shown, float step) {
  if (!original || !parent) return;
  // Size and position come from the template widget, so moving it in the template moves the whole
  // row. The width serves as the icon's size.
  const float size = engine::RectTransform::Of(original->gameObject())->sizeDelta().x;
  const engine::Vector2 at = engine::RectTransform::Of(original->gameObject())->anchoredPosition();
  for (std::size_t i = 0; i < items.size(); ++i) {
    // The first icon takes the template's own place and the others follow to the right: from x =
    // -110 with a step of 110 they stand at -110, 0 and 110.
    const float x = at.x + static_cast<float>(i) * step;
    ItemIcon* icon = ItemWidgets::BuildItemIcon(kit, parent, "Item" + std::to_string(i), {x, at.y}, size, false, false, true);
    icon->SetItem(items[i]);
    shown.emplace_back(icon);
  }
  // Hidden even when there are no items, so the sample widget never shows as a reward.
  original->gameObject()->SetActive(false);
}
}  // namespace

void ShowRewardItem::SetReward(const LeaderBoardReward& reward) {
  if (engine::ui::Text* text = rankText.Get()) text->SetText(reward.SectionDesc());
  // The kit is the table's: the row keeps its own rectangle.
  auto* table = GetComponentInParent<LeaderBoardShowReward>();
  // The rank text is already set at this point; only the icons need the table.
  if (!table) return;
  Kit kit(*table->gameObject(), LeaderBoardShowReward::kTemplate);
  ShowItems(kit, itemTemplate.Get(), itemParent.Get(), reward.Rewards, shown, 110.0f);
}

// std::any unpacks only as the exact type put in, so this argument and the parameter of
// OnUIShowArgs have to change together. It holds its own copy of the rows.
void LeaderBoardShowReward::Show(const std::vector<LeaderBoardReward>& rows) { Overlay(kTemplate, {std::any(rows)}); }

void LeaderBoardShowReward::OnUIShowArgs(const std::vector<LeaderBoardReward>& rows) {
  // The table has a fixed set of rows made by the template. With 5 of them, 3 rewards fill the
  // first three and hide the other two, while 7 rewards fill all five and log a warning.
  for (std::size_t i = 0; i < items.size(); ++i) {
    ShowRewardItem* row = items[i].Get();
    if (!row) continue;
    // A table row without a reward row of the board stays hidden.
    row->gameObject()->SetActive(i < rows.size());
    if (i < rows.size()) row->SetReward(rows[i]);
  }
  if (rows.size() > items.size())
    engine::Log::Warning("LeaderBoardShowReward: " + std::to_string(rows.size()) + " reward rows for " +
                         std::to_string(items.size()) + " table rows");
}

void LeaderBoardGetReward::Show(const std::vector<Item>& items) {
  // The popup grants the items itself in OnUIShowArgs, so this function returns at once when it
  // opened. Granting here as well would pay the reward twice.
  if (Overlay(kTemplate, {std::any(items)})) return;
  // Nothing is lost when there is nothing to show it on.
  for (const Item& item : items)
    if (IItemHolder* holder = IItemHolder::Get()) holder->ChangeItemAmount(item.Type, item.Amount);
}

void LeaderBoardGetReward::OnUIShowArgs(const std::vector<Item>& items) {
  IItemHolder* holder = IItemHolder::Get();
  // Granting comes before any widget is built, so a popup without its item template still pays
  // out.
  for (const Item& item : items) {
    if (holder)
      holder->ChangeItemAmount(item.Type, item.Amount);
    else
      engine::Log::Warning("LeaderBoardGetReward: no profile to grant item " + std::to_string(item.ItemId));
  }
  Kit kit(*gameObject(), kTemplate);
  ShowItems(kit, itemTemplate.Get(), itemParent.Get(), items, shown, 130.0f);
}

}  // namespace UI
