/*
 * Builds and runs the dialogs of the endless mode: the choice of a buff, its confirmation, the
 * pause and the result. Each Show records the call, sees that its template is registered and lays
 * the dialog over the backdrop through ModMenu; the template's factory creates the nodes and wires
 * the buttons to the dialog's methods. A tapped buff card closes the choice and opens the
 * confirmation, which enables the buff and lets GameManager continue the run. The pause dialog
 * reads the enabled buffs; the result dialog settles score, floors and rewards before leaving for
 * the main scene.
 */
#include "ui/screens/endless_dialogs/endless_dialogs.hpp"

#include <memory>
#include <string>

#include "client/host/stat_event.hpp"
#include "engine/core/log.hpp"
#include "framework/localization/localized_util.hpp"
#include "framework/util/timer.hpp"
#include "framework/localization/lresources.hpp"
#include "framework/resources/atlas.hpp"
#include "game/battle/game_manager.hpp"
#include "game/data/drop_items_service.hpp"
#include "game/data/game_config_loader.hpp"
#include "game/data/game_data.hpp"
#include "game/data/leaderboard_service.hpp"
#include "game/data/loading_behaviour.hpp"
#include "game/data/plane_controller.hpp"
#include "game/data/scenes.hpp"
#include "game/data/services.hpp"
#include "game/data/utils.hpp"
#include "game/opponents/endless_mode_data.hpp"
#include "ui/screens/dialog_calls/dialog_calls.hpp"
#include "ui/screens/hangar/magazine_dialog.hpp"
#include "ui/screens/kit/kit.hpp"
#include "ui/screens/menu/mod_menu.hpp"
#include "ui/screens/modes/endless_mode_dialog.hpp"
#include "ui/screens/tips/common_tip.hpp"

namespace UI {

using VelPlugin::Localization::LocalizedUtil;

namespace {

// Without a ModMenu nothing opens, although the Show that called this has already recorded its
// call.
void Overlay(const char* templatePath, VelUI::UIArgs args = {}) {
  if (ModMenu* menu = ModMenu::Ins()) menu->Overlay({"UI/AlphaBG", templatePath}, std::move(args));
}

// Names no dialog and only asks ModMenu to go back, so callers must use it while their own dialog
// is the top one.
void CloseTop() {
  if (ModMenu* menu = ModMenu::Ins()) menu->Back(true);
}

// A vertical grid list of `cell` under `parent`.
Scrovel::SimpleScroller* MakeScroller(Kit& kit, engine::GameObject* parent, const char* name, engine::Vector2 size,
                                      engine::Vector2 pos, const char* cell, float spacing) {
  engine::GameObject* go = kit.Node(parent, name, size, pos);
  // The node stays inactive until the parameters are set, so the scroller does not become active
  // without its cell template and spacing.
  go->SetActive(false);
  auto* scroller = go->AddComponent<Scrovel::SimpleScroller>();
  scroller->parameters().cellTemplatePath = cell;
  scroller->parameters().spacing = {0, spacing};
  go->SetActive(true);
  return scroller;
}

}  // namespace

// ---- EndlessBuffItem ----

EndlessBuffItem* EndlessBuffItem::Make(Kit& kit, engine::GameObject* parent, std::string name, engine::Vector2 pos,
                                       bool choice) {
  // A choice card is a button 170 high, a display card a plain panel 150 high. Both get the same
  // children below, so SetBuffInfo can fill either kind.
  engine::GameObject* card = nullptr;
  if (choice) {
    engine::ui::Button* button = kit.Button(parent, std::move(name), {600, 170}, pos, false);
    card = button->gameObject();
  } else {
    card = kit.Panel(parent, std::move(name), {600, 150}, pos, "UI/Panel/EndlessBuffItem_panel")->gameObject();
  }
  auto* item = card->AddComponent<EndlessBuffItem>();
  item->buffIcon = kit.Icon(card, "Icon", "UI/Icon/EndlessBuffItem_buff_icon", {110, 110}, {-225, 0});
  item->buffName = kit.Value(card, "Name", {420, 50}, {60, 35}, 32, engine::ui::TextAnchor::MiddleLeft);
  item->buffDes = kit.Value(card, "Des", {420, 70}, {60, -30}, 24, engine::ui::TextAnchor::MiddleLeft);
  // Only choice cards react to a tap; the card in the confirmation just displays its buff.
  if (choice)
    if (auto* button = card->GetComponent<engine::ui::Button>())
      button->onClick().AddListener([item] { item->OnBuffClick(); });
  return item;
}

// Keeps a copy in `info`, which OnBuffClick later hands to the confirmation. Without BuffData the
// icon stays as it was, while name and description are still set.
void EndlessBuffItem::SetBuffInfo(const EndlessBuffInfo& buff) {
  info = buff;
  if (engine::ui::Image* icon = buffIcon.Get(); icon && info.BuffData) {
    // The sprite is looked up by the buff's ID as text, "7" for ID 7. A missing atlas or sprite
    // leaves the icon unchanged, and an exception is only logged, so the texts below are still
    // filled in.
    try {
      if (auto atlas = VelPlugin::Localization::LResources::Load<VelPlugin::UI::Atlas>(kAtlas))
        if (auto sprite = atlas->GetSprite(std::to_string(info.BuffData->ID))) icon->SetSprite(std::move(sprite));
    } catch (const std::exception& e) {
      engine::Log::Warning(std::string("EndlessBuffItem: the atlas \"EndlessBuffIcon\": ") + e.what());
    }
  }
  if (engine::ui::Text* text = buffName.Get()) text->SetText(info.BuffName);
  if (engine::ui::Text* text = buffDes.Get()) text->SetText(info.BuffDes);
}

// The buff is copied because closing the dialog may destroy this card together with `info`.
// Closing must also come first because CloseTop takes whatever is on top: after Show that would be
// the confirmation.
void EndlessBuffItem::OnBuffClick() {
  // The choice closes before the confirmation opens.
  const EndlessBuffInfo chosen = info;
  CloseTop();
  GetBuffDialog::Show(chosen);
}

// The pointer form of any_cast gives null for another type, so a row that is not an
// EndlessBuffInfo leaves the cell as it was instead of throwing.
void EndlessBuffItem::UpdateCell(Scrovel::SimpleViewHolder&, const std::any& data) {
  if (const auto* buff = std::any_cast<EndlessBuffInfo>(&data)) SetBuffInfo(*buff);
}

// Returns at once when the template is already there, so it can be called before each opening.
void EndlessBuffItem::RegisterTemplate() {
  if (engine::Templates::Contains(kTemplate)) return;
  engine::Templates::Register(kTemplate, [](engine::GameObject& root) {
    Kit kit(root, kTemplate);
    // A cell of its own size (the kit stretches a root over its parent).
    engine::RectTransform* rect = engine::RectTransform::Of(&root);
    rect->SetAnchorMin({0.5f, 0.5f});
    rect->SetAnchorMax({0.5f, 0.5f});
    rect->SetSizeDelta({600, 150});
    kit.Icon(&root, "Bg", "UI/Panel/EndlessBuffItem_panel", {600, 150});
    // Repeats the layout of the cards from Make, but without a click listener: a row of the pause
    // list only displays.
    auto* item = root.AddComponent<EndlessBuffItem>();
    item->buffIcon = kit.Icon(&root, "Icon", "UI/Icon/EndlessBuffItem_buff_icon", {110, 110}, {-225, 0});
    item->buffName = kit.Value(&root, "Name", {420, 50}, {60, 35}, 32, engine::ui::TextAnchor::MiddleLeft);
    item->buffDes = kit.Value(&root, "Des", {420, 70}, {60, -30}, 24, engine::ui::TextAnchor::MiddleLeft);
  });
}

// ---- EndModeDropItem ----

void EndModeDropItem::UpdateCell(Scrovel::SimpleViewHolder&, const std::any& data) {
  // A row that holds no Item is ignored. An item named "Coin" with amount 50 reads "Coin x50".
  if (const auto* item = std::any_cast<Item>(&data))
    if (engine::ui::Text* text = ItemIcon.Get()) text->SetText(item->Name() + " x" + std::to_string(item->Amount));
}

void EndModeDropItem::RegisterTemplate() {
  if (engine::Templates::Contains(kTemplate)) return;
  engine::Templates::Register(kTemplate, [](engine::GameObject& root) {
    Kit kit(root, kTemplate);
    // A cell of its own size (the kit stretches a root over its parent).
    engine::RectTransform* rect = engine::RectTransform::Of(&root);
    rect->SetAnchorMin({0.5f, 0.5f});
    rect->SetAnchorMax({0.5f, 0.5f});
    rect->SetSizeDelta({560, 90});
    kit.Icon(&root, "Bg", "UI/Panel/EndModeDropItem_panel", {560, 90});
    kit.Icon(&root, "Icon", "UI/Icon/EndModeDropItem_item_icon", {72, 72}, {-230, 0});
    auto* cell = root.AddComponent<EndModeDropItem>();
    // `ItemIcon` holds the text of the row, not its picture; the "Icon" node above keeps the same
    // sprite for every item.
    cell->ItemIcon = kit.Value(&root, "Text", {440, 60}, {40, 0}, 28, engine::ui::TextAnchor::MiddleLeft);
  });
}

// ---- BuffChooseDialog ----

void BuffChooseDialog::Show() {
  DialogCalls::Record("BuffChooseDialog");
  // Must come before Overlay, which refers to the dialog only by its template path.
  RegisterTemplate();
  Overlay(kTemplate);
}

void BuffChooseDialog::OnUIShow(const VelUI::UIArgs& args) {
  SingleUiBehaviour<BuffChooseDialog>::OnUIShow(args);
  // Also sets `shown_`, which decides below whether the player has anything to choose from.
  SetBuffShow();
  if (shown_ > 0) return;
  // No buff can be offered (no buff rows): the run goes on without one.
  engine::Log::Error("BuffChooseDialog: no buff to offer; the next floor starts without one");
  Game::GameManager* game = Game::GameManager::Ins();
  // Waits a frame so that the opening under way can finish before the dialog is closed again. The
  // timer is tied to the GameManager, or to this dialog when there is none. The lambda captures
  // nothing and looks both up afresh, since either may be gone by then.
  Timer::NextFrame(game ? static_cast<engine::Behaviour*>(game) : this, [] {
    if (BuffChooseDialog::Ins()) CloseTop();
    if (Game::GameManager* live = Game::GameManager::Ins()) live->ContinueEndlessMode();
  });
}

// Draws new offers and fills the cards in order, both on opening and after a refresh. With two
// offers for three cards, cards 0 and 1 are shown, card 2 is hidden and `shown_` ends at 2. A card
// that no longer exists is skipped and not counted.
void BuffChooseDialog::SetBuffShow() {
  const std::vector<EndlessBuffInfo> offers = EndlessModeMod::GetRandom3BuffInfo();
  shown_ = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    EndlessBuffItem* card = items[i].Get();
    if (!card) continue;
    const bool offered = i < offers.size();
    card->gameObject()->SetActive(offered);
    if (!offered) continue;
    card->SetBuffInfo(offers[i]);
    ++shown_;
  }
}

// The dialog may be closed while the video runs, so the callback holds a Ref and does nothing when
// the dialog is gone. The offers change only in that callback, not on the tap itself.
void BuffChooseDialog::OnRefreshClick() {
  engine::Ref<BuffChooseDialog> self(this);
  _Scripts::Utils::ShowVideo([self] {
    BuffChooseDialog* dialog = self.Get();
    if (!dialog) return;
    CommonTip::Show(LocalizedUtil::T("BUFFCHOOSEDIALOG_ONREFRESHCLICK"));
    dialog->SetBuffShow();
  });
}

void BuffChooseDialog::RegisterTemplate() {
  EndlessBuffItem::RegisterTemplate();
  if (engine::Templates::Contains(kTemplate)) return;
  engine::Templates::Register(kTemplate, [](engine::GameObject& root) {
    Kit kit(root, kTemplate);
    auto* dialog = root.AddComponent<BuffChooseDialog>();
    engine::GameObject* body = kit.Panel(&root, "DialogBg", {660, 900})->gameObject();
    engine::GameObject* title = kit.Node(body, "TitleBg", {520, 80}, {0, 380});
    kit.Label(title, "Text", {520, 80}, {}, 44);
    kit.Label(&root, "Des", {600, 60}, {0, 300}, 26);
    // The cards stand at y 160, -30 and -220: steps of 190 with cards 170 high leave gaps of 20.
    for (int i = 0; i < 3; ++i)
      dialog->items.emplace_back(
          EndlessBuffItem::Make(kit, body, "Buff" + std::to_string(i), {0, 160.0f - 190.0f * static_cast<float>(i)}, true));
    engine::ui::Button* refresh = kit.Button(body, "RefreshBtn", {300, 90}, {0, -370});
    // The dialog sits on the root and the button in the tree below it, so the raw pointer in the
    // listener belongs to the same tree as the button that uses it.
    refresh->onClick().AddListener([dialog] { dialog->OnRefreshClick(); });
  });
}

// ---- GetBuffDialog ----

void GetBuffDialog::Show(const EndlessBuffInfo& info) {
  // The record carries the buff's ID, or an empty text when the info has no BuffData.
  DialogCalls::Record("GetBuffDialog", info.BuffData ? std::to_string(info.BuffData->ID) : std::string());
  RegisterTemplate();
  // The buff travels as the single argument inside a std::any and arrives typed in OnUIShowArgs,
  // so the type wrapped here and the parameter there must stay the same.
  Overlay(kTemplate, {std::any(info)});
}

void GetBuffDialog::OnUIShowArgs(EndlessBuffInfo buff) {
  _info = std::move(buff);
  if (EndlessBuffItem* card = item.Get()) card->SetBuffInfo(_info);
  const Game::GameManager* game = Game::GameManager::Ins();
  const int floor = game ? game->EndlessModeFloor() : 0;
  // Doubling is offered on floors 3, 6, 9 and so on; floor 4 leaves a remainder of 1 and hides the
  // button. Without a GameManager the floor counts as 0, which also shows it.
  if (engine::GameObject* go = doubleBtn.Get()) go->SetActive(floor % 3 == 0);
}

void GetBuffDialog::OnGetClick() { EnableEndlessBuff(); }

void GetBuffDialog::OnDoubleBtnClick() {
  // Once the buff is taken no video is started. The callback tests `applied_` again, because the
  // plain button can be tapped between this check and the end of the video.
  if (applied_) return;
  engine::Ref<GetBuffDialog> self(this);
  _Scripts::Utils::ShowVideo([self] {
    GetBuffDialog* dialog = self.Get();
    // Taken already (the plain button, or the dialog closed): the video changes nothing.
    if (!dialog || dialog->applied_) return;
    // Must be set before EnableEndlessBuff, which passes it on to the statistics and to the
    // controller.
    dialog->isDouble = true;
    CommonTip::Show(LocalizedUtil::T("GETBUFFDIALOG_ONDOUBLEBTNCLICK"));
    dialog->EnableEndlessBuff();
  });
}

// Both buttons end here, and `applied_` lets only the first one through, so a second tap neither
// enables the buff again nor continues the run twice.
void GetBuffDialog::EnableEndlessBuff() {
  if (applied_) return;
  applied_ = true;
  if (_info.BuffData)
    GameClient::StatEvent::无尽模式.Trigger({{"选择Buff" + std::to_string(_info.BuffData->ID), isDouble}});
  // Enabled before the run continues, so that the next floor starts with the buff in force. This
  // happens even without BuffData, when only the report above is left out.
  EndlessModeController::Ins()->EnableBuffByType(_info, isDouble);
  if (Game::GameManager* game = Game::GameManager::Ins()) game->ContinueEndlessMode();
  // Comes last because `_info` and `isDouble`, used above, belong to the dialog being closed.
  CloseTop();
}

void GetBuffDialog::RegisterTemplate() {
  if (engine::Templates::Contains(kTemplate)) return;
  engine::Templates::Register(kTemplate, [](engine::GameObject& root) {
    Kit kit(root, kTemplate);
    auto* dialog = root.AddComponent<GetBuffDialog>();
    engine::GameObject* body = kit.Panel(&root, "Panel", {660, 640})->gameObject();
    engine::GameObject* top = kit.Node(&root, "TopUI", {600, 90}, {0, 250});
    engine::GameObject* title = kit.Node(top, "Title", {600, 90});
    kit.Label(title, "Text", {600, 90}, {}, 44);
    dialog->item = EndlessBuffItem::Make(kit, body, "Buff", {0, 90}, false);
    engine::GameObject* buttons = kit.Node(&root, "Buttons", {600, 260}, {0, -160});
    engine::ui::Button* get = kit.Button(buttons, "Get", {240, 90}, {-140, 40});
    get->onClick().AddListener([dialog] { dialog->OnGetClick(); });
    engine::ui::Button* twice = kit.Button(buttons, "Doublic", {240, 90}, {140, 40});
    twice->onClick().AddListener([dialog] { dialog->OnDoubleBtnClick(); });
    // The tip is a child of the button, so hiding `doubleBtn` hides it as well.
    kit.Label(twice->gameObject(), "Tip", {300, 40}, {0, -75}, 22);
    dialog->doubleBtn = twice->gameObject();
  });
}

// ---- EndlessModePauseDialog ----

void EndlessModePauseDialog::Show() {
  DialogCalls::Record("EndlessModePauseDialog");
  RegisterTemplate();
  Overlay(kTemplate);
}

// The gains multiply instead of adding up: a combat of 1000 with buffs of 0.5 and 0.25 becomes
// 1000 * 1.5 * 1.25 = 1875, not 1750. The fraction is cut off only at the end. Without a
// PlaneController the result is 0.
int EndlessModePauseDialog::CalculateCombatByBuff() {
  const PlaneController* planes = PlaneController::Ins();
  float combat = planes ? static_cast<float>(planes->TotalCombat()) : 0.0f;
  for (const EndlessBuffInfo& buff : EndlessModeController::Ins()->AllEndlessModeBuffGet())
    combat = combat * (1.0f + buff.UpCombat);
  return static_cast<int>(combat);
}

void EndlessModePauseDialog::OnUIShow(const VelUI::UIArgs& args) {
  SingleUiBehaviour<EndlessModePauseDialog>::OnUIShow(args);
  // Stops scaled time while the dialog is open. Both buttons set the scale back to 1, and any
  // further way out of this dialog has to do the same.
  engine::Time::SetTimeScale(0.0f);
  if (engine::ui::Text* label = combatLabel.Get()) label->SetText(std::to_string(CalculateCombatByBuff()));
  if (Scrovel::SimpleScroller* list = scroller.Get()) {
    auto rows = std::make_shared<Scrovel::DataList>();
    // The rows must hold EndlessBuffInfo itself, the type EndlessBuffItem::UpdateCell looks for;
    // rows of another type would stay blank.
    for (const EndlessBuffInfo& buff : EndlessModeController::Ins()->AllEndlessModeBuffGet()) rows->emplace_back(buff);
    list->SetDatas(rows);
  }
}

void EndlessModePauseDialog::OnContinueClick() {
  engine::Time::SetTimeScale(1.0f);
  CloseTop();
}

void EndlessModePauseDialog::OnGiveUpClick() {
  // Done before the scene change, because a scale left at 0 would hold up whatever runs on scaled
  // time afterwards.
  engine::Time::SetTimeScale(1.0f);
  // The loader is preferred; without one the main scene is loaded directly, so giving up works
  // either way.
  if (LoadingBehaviour* loader = LoadingBehaviour::Ins()) {
    loader->LoadingScene(game::scenes::kMain);
  } else {
    engine::SceneManager::LoadScene(game::scenes::kMain);
  }
}

void EndlessModePauseDialog::RegisterTemplate() {
  // The buff list creates its cells from this template, so it is registered along with the
  // dialog's own.
  EndlessBuffItem::RegisterTemplate();
  if (engine::Templates::Contains(kTemplate)) return;
  engine::Templates::Register(kTemplate, [](engine::GameObject& root) {
    Kit kit(root, kTemplate);
    auto* dialog = root.AddComponent<EndlessModePauseDialog>();
    engine::GameObject* top = kit.Panel(&root, "TopUI", {660, 900}, {0, 60})->gameObject();
    engine::GameObject* title = kit.Node(top, "Title", {600, 80}, {0, 390});
    kit.Label(title, "Text", {600, 80}, {}, 44);
    kit.Label(top, "CurrentCombat", {260, 60}, {-150, 310}, 30);
    dialog->combatLabel = kit.Value(top, "Combat", {260, 60}, {150, 310}, 34);
    kit.Label(top, "BuffGot", {600, 50}, {0, 240}, 28);
    dialog->scroller = MakeScroller(kit, top, "BuffList", {620, 620}, {0, -90}, EndlessBuffItem::kTemplate, 12);
    engine::GameObject* bottom = kit.Node(&root, "Buttom", {660, 120}, {0, -520});
    engine::GameObject* buttons = kit.Node(bottom, "Buttons", {660, 120});
    engine::ui::Button* resume = kit.Button(buttons, "Continue", {260, 90}, {-150, 0});
    resume->onClick().AddListener([dialog] { dialog->OnContinueClick(); });
    engine::ui::Button* giveUp = kit.Button(buttons, "GiveUp", {260, 90}, {150, 0});
    giveUp->onClick().AddListener([dialog] { dialog->OnGiveUpClick(); });
  });
}

// ---- EndlessModeOverDialog ----

void EndlessModeOverDialog::Show() {
  Game::GameManager* game = Game::GameManager::Ins();
  // Records the floor the run stood on, not the floors passed: a run that ends on floor 5 is
  // recorded as "5", while the dialog shows 4.
  DialogCalls::Record("EndlessModeOverDialog", game ? std::to_string(game->EndlessModeFloor()) : std::string());
  RegisterTemplate();
  Overlay(kTemplate);
}

// Settles the run while opening: it posts score and floors to the leaderboards, pays the collected
// coins, then finds, pays and lists the floor reward. The buttons only leave the dialog. Since
// payment hangs on this call, the dialog is to be shown once per run.
void EndlessModeOverDialog::OnUIShow(const VelUI::UIArgs& args) {
  SingleUiBehaviour<EndlessModeOverDialog>::OnUIShow(args);
  const Game::GameManager* game = Game::GameManager::Ins();
  LeaderBoardService* boards = Services::LeaderBoard();
  const int score = game ? game->Score : 0;
  // Runs before GetMyValue below, so the highest score is read after this run has been entered.
  // Without a leaderboard service there is no "new" mark, and the run's own score stands in as the
  // highest.
  const bool best = boards && boards->UpdateValue(LeaderBoardType::EndlessScore, score);
  if (engine::GameObject* go = newObj.Get()) go->SetActive(best);
  if (best) GameClient::StatEvent::无尽模式.Trigger({{"今日最高分", std::to_string(score)}});
  if (engine::ui::Text* label = lastScoreLabel.Get())
    label->SetText(std::to_string(boards ? boards->GetMyValue(LeaderBoardType::EndlessScore, false) : score));
  StartRoutine("Score", _Scripts::Utils::UpdateText(0, score, scoreLabel.Get(), 0.5f));

  // The floor the run ended on was not passed: ending on floor 5 gives 4. Without a GameManager
  // this is -1, and the check for less than 1 further down skips the reward.
  const int floors = (game ? game->EndlessModeFloor() : 0) - 1;
  if (boards && boards->UpdateValue(LeaderBoardType::EndlessLevel, floors))
    GameClient::StatEvent::无尽模式.Trigger({{"今日最高层", std::to_string(floors)}});
  if (engine::ui::Text* label = lastLevelLabel.Get())
    label->SetText(std::to_string(boards ? boards->GetMyValue(LeaderBoardType::EndlessLevel, false) : floors));
  StartRoutine("Floors", _Scripts::Utils::UpdateText(0, floors, levelPassLabel.Get(), 0.5f));

  GameData* profile = GameData::Ins();
  // Stands before the early return below, so the collected coins are paid even when no floor was
  // passed.
  if (profile && game) profile->ChangeItemAmount(ItemType::Coin, game->coinTotalGet);
  if (floors < 1) return;

  const GameConfigLoader* tables = Services::GameConfigLoader();
  const std::shared_ptr<EndlessModeData>* row = tables ? tables->EndlessModeDatas.Find(floors) : nullptr;
  // Find gives a pointer to the stored shared_ptr, so there are two cases to rule out: no row for
  // this floor, and a row whose pointer is null.
  if (!row || !*row) {
    engine::Log::Error("EndlessModeOverDialog: no endless floor row " + std::to_string(floors) + "; no floor reward");
    return;
  }
  // The reward is the row's own items plus at most one drawn from its DropPool. If the draw
  // throws, the items already read stay in `rewards` and are still paid and listed below.
  try {
    rewards = (*row)->GetDropItemByStr();
    if (const DropItemsService* drops = Services::DropItems())
      if (auto drop = drops->GetRandomDropByPoolId((*row)->DropPool)) rewards.emplace_back(drop->ItemID, drop->Count);
  } catch (const std::exception& e) {
    engine::Log::Error("EndlessModeOverDialog: the rewards of floor " + std::to_string(floors) + ": " + e.what());
  }
  auto rows = std::make_shared<Scrovel::DataList>();
  // One loop lists and pays, so the rows on screen come from the same items as the payment. Two
  // entries of one type make two rows and two payments.
  for (const Item& item : rewards) {
    rows->emplace_back(item);
    if (profile) profile->ChangeItemAmount(item.Type, item.Amount);
  }
  if (Scrovel::SimpleScroller* list = scroller.Get()) list->SetDatas(rows);
}

// `where` is 0 for the main scene alone, 1 for the main scene followed by EndlessModeDialog, and
// any other value for MagazineDialog. `leaving_` is not reset, so the first tap decides and later
// ones are ignored while the scene loads.
void EndlessModeOverDialog::Leave(int where) {
  if (leaving_) return;
  leaving_ = true;
  LoadingBehaviour* loader = LoadingBehaviour::Ins();
  // Without a loader there is no callback to open a dialog afterwards, so all three choices end in
  // the plain main scene.
  if (!loader) {
    engine::SceneManager::LoadScene(game::scenes::kMain);
    return;
  }
  if (where == 0) {
    loader->LoadingScene(game::scenes::kMain);
  } else if (where == 1) {
    // The callback captures nothing, because this dialog may be gone with its scene by the time it
    // runs.
    loader->LoadingScene(game::scenes::kMain, nullptr, [] { EndlessModeDialog::Show(); });
  } else {
    loader->LoadingScene(game::scenes::kMain, nullptr, [] { MagazineDialog::Show(); });
  }
}

void EndlessModeOverDialog::OnContinueClick() { Leave(1); }
void EndlessModeOverDialog::OnPlaneClick() { Leave(2); }
void EndlessModeOverDialog::OnGiveUpClick() { Leave(0); }

void EndlessModeOverDialog::RegisterTemplate() {
  // The reward list creates its cells from this template, so it has to be registered as well.
  EndModeDropItem::RegisterTemplate();
  if (engine::Templates::Contains(kTemplate)) return;
  engine::Templates::Register(kTemplate, [](engine::GameObject& root) {
    Kit kit(root, kTemplate);
    auto* dialog = root.AddComponent<EndlessModeOverDialog>();
    kit.Panel(&root, "Panel", {660, 1060});
    engine::GameObject* body = &root;
    kit.Label(body, "Title", {600, 80}, {0, 470}, 48);
    kit.Label(body, "ScoreDes", {260, 50}, {-150, 380}, 30);
    dialog->scoreLabel = kit.Value(body, "Score", {260, 60}, {150, 380}, 40);
    engine::GameObject* mark = kit.Node(body, "NewMark", {140, 50}, {250, 430});
    kit.Icon(mark, "Bg", "UI/Icon/EndlessModeOverDialog_new_icon", {140, 50});
    kit.Label(mark, "Text", {140, 50}, {}, 26);
    // Stays hidden until OnUIShow finds that the score is a new best.
    mark->SetActive(false);
    dialog->newObj = mark;
    kit.Label(body, "HighestScoreDes", {260, 50}, {-150, 320}, 26);
    dialog->lastScoreLabel = kit.Value(body, "HighestScore", {260, 50}, {150, 320}, 28);
    kit.Label(body, "PassLevelDes", {260, 50}, {-150, 250}, 30);
    dialog->levelPassLabel = kit.Value(body, "PassLevel", {260, 60}, {150, 250}, 40);
    kit.Label(body, "HighestLevelDes", {260, 50}, {-150, 190}, 26);
    dialog->lastLevelLabel = kit.Value(body, "HighestLevel", {260, 50}, {150, 190}, 28);
    dialog->scroller = MakeScroller(kit, body, "Rewards", {580, 500}, {0, -110}, EndModeDropItem::kTemplate, 10);
    engine::ui::Button* play = kit.Button(body, "PlayBtn", {190, 90}, {-200, -440});
    play->onClick().AddListener([dialog] { dialog->OnContinueClick(); });
    engine::ui::Button* plane = kit.Button(body, "PlaneBtn", {190, 90}, {0, -440});
    plane->onClick().AddListener([dialog] { dialog->OnPlaneClick(); });
    engine::ui::Button* giveUp = kit.Button(body, "GiveUpBtn", {190, 90}, {200, -440});
    giveUp->onClick().AddListener([dialog] { dialog->OnGiveUpClick(); });
  });
}

}  // namespace UI
