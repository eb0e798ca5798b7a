/*
 * Runs two games of chance. The card dialog draws up a list of prizes, shows them face up, turns
 * them down, shuffles and deals them again, then lets the player turn cards at a rising ruby
 * price. Positions in afterSortCardList, cardFgObjS and cardBgObjS match, which ties a pressed
 * back to its prize; canClick opens the game once the last shuffle is over. The prize reel
 * multiplies the battle's coins after a watched video: the factor is drawn first, the reel then
 * stops on its row, and the main scene is loaded afterwards.
 */
#include "ui/screens/battle_dialogs/open_card_dialog.hpp"

#include <string>

#include "client/host/stat_event.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/routine.hpp"
#include "engine/tween/shortcuts.hpp"
#include "engine/ui/rect_mask.hpp"
#include "framework/json/json_token.hpp"
#include "framework/localization/localized_util.hpp"
#include "framework/util/timer.hpp"
#include "game/battle/game_manager.hpp"
#include "game/battle/sounds/gaming_sound_controller.hpp"
#include "game/data/drop_items_service.hpp"
#include "game/data/game_data.hpp"
#include "game/data/scenes.hpp"
#include "game/data/services.hpp"
#include "game/data/utils.hpp"
#include "game/opponents/boss_info.hpp"
#include "ui/screens/dialog_calls/dialog_calls.hpp"
#include "ui/screens/kit/kit.hpp"
#include "ui/screens/menu/mod_menu.hpp"
#include "ui/screens/tips/common_tip.hpp"
#include "ui/toolkit/effects/ugui_grey.hpp"

namespace UI {

using VelPlugin::Localization::LocalizedUtil;

namespace {
constexpr engine::Vector2 kCardSize{220, 330};
constexpr engine::Vector2 kGather{0, 100};

engine::RectTransform* Rect(engine::GameObject* go) { return go ? engine::RectTransform::Of(go) : nullptr; }
}  // namespace

// ---- OpenCardItem ----

void OpenCardItem::SetItemInfo(const Item& item) {
  // Coins and rubies lie on the blue panel, other items on the yellow one; MakeFace creates both
  // panels and one is switched off here.
  const bool currency = item.Type == ItemType::Coin || item.Type == ItemType::Ruby;
  if (engine::GameObject* go = bgBlueObj.Get()) go->SetActive(currency);
  if (engine::GameObject* go = bgYellowObj.Get()) go->SetActive(!currency);
  if (engine::ui::Text* text = itemText.Get()) text->SetText(item.Name() + " x" + std::to_string(item.Amount));
}

// ---- OpenCardDialog ----

void OpenCardDialog::Show() {
  DialogCalls::Record("OpenCardDialog");
  ModMenu* menu = ModMenu::Ins();
  if (!menu) return;
  RegisterTemplate();
  menu->Overlay({"UI/AlphaBG", kTemplate});
}

void OpenCardDialog::OnUIShow(const VelUI::UIArgs& args) {
  SingleUiBehaviour<OpenCardDialog>::OnUIShow(args);
  _itemNumRate = GameData::IsHard ? 2 : 1;
  // With no free turn to use up, the price starts at its first step, 2 × 1 = 2 rubies.
  if (freeTimes < 1) buyTimes = 1;
  // Picks the pool the item cards come from: one of the boss record's settlement pools at random,
  // or the level row's warehouse. 0 means no pool, and the deal then holds just coins and rubies.
  if (const BossInfo* boss = GameData::NowBossInfo.get()) {
    const VelPlugin::Data::Json::JArray* pools = boss->SettlementIds.get();
    if (pools && pools->Count() > 0) {
      warehouseID = (*pools)[engine::Random::Range(0, pools->Count())]->OptInt(0);
    } else {
      engine::Log::Error("OpenCardDialog: the boss record has no settlement pools; no item cards");
      warehouseID = 0;
    }
  } else {
    const Game::GameManager* gm = Game::GameManager::Ins();
    warehouseID = gm && gm->levelData ? gm->levelData->WarehouseID : 0;
  }
  SetCardListInfo();
  RandomCardList();
  // The shuffle in DoCardTween replaces afterSortCardList, so the order shown face up is copied
  // here.
  previewOrder = afterSortCardList;
  GenerateCard();
  ChangeCostText();
  engine::Ref<OpenCardDialog> self(this);
  // Leaves the faces in view for 0.8 s. The dialog may be gone by then, hence the reference.
  Timer::Schedule(this, 0.8f, [self] {
    if (OpenCardDialog* dialog = self.Get()) dialog->ClickToWashCard();
  });
}

// Puts together three coin cards, one ruby card and the item cards, five of which are asked for.
// Range leaves out its upper bound, hence the + 1 that lets the maximum itself come up.
void OpenCardDialog::SetCardListInfo() {
  for (int i = 0; i < 3; ++i)
    allCardList.emplace_back(ItemType::Coin, engine::Random::Range(50, MaxCoinNum * _itemNumRate + 1));
  allCardList.emplace_back(ItemType::Ruby, engine::Random::Range(2, MaxRubyNum * _itemNumRate + 1));
  const DropItemsService* drops = Services::DropItems();
  if (!drops || warehouseID == 0) return;
  // A failing lookup is logged and costs the item cards alone: the list is not extended until the
  // call has returned, so the four currency cards remain.
  try {
    const std::vector<Item> items = drops->GetItemsByDropID(warehouseID, 5);
    if (items.size() < 5)
      engine::Log::Warning("OpenCardDialog: warehouse " + std::to_string(warehouseID) + " gave " +
                           std::to_string(items.size()) + " of 5 item cards");
    allCardList.insert(allCardList.end(), items.begin(), items.end());
  } catch (const std::exception& e) {
    engine::Log::Error("OpenCardDialog: warehouse " + std::to_string(warehouseID) + ": " + e.what());
  }
}

// Moves the cards to afterSortCardList in random order, taking each one out as it is drawn: from
// A, B, C a pick of 1 takes B and leaves A, C. The first call empties allCardList, so the next one
// refills it from the earlier result and shuffles the same cards again.
void OpenCardDialog::RandomCardList() {
  if (allCardList.empty()) {
    allCardList = std::move(afterSortCardList);
    afterSortCardList.clear();
  }
  while (!allCardList.empty()) {
    const int pick = engine::Random::Range(0, static_cast<int>(allCardList.size()));
    afterSortCardList.push_back(allCardList[static_cast<std::size_t>(pick)]);
    allCardList.erase(allCardList.begin() + pick);
  }
}

// Builds the face for one position, or nothing without a content node. The child's name "Effect"
// must stay as it is: OnCardBgClick finds the child by that name to switch it on.
engine::GameObject* OpenCardDialog::MakeFace(int index) {
  engine::Transform* parent = content.Get();
  if (!parent) return nullptr;
  Kit kit(*gameObject(), kTemplate);
  engine::GameObject* card = kit.Node(parent->gameObject(), "CardFg" + std::to_string(index), kCardSize,
                                      cardOffSet[static_cast<std::size_t>(index)]);
  auto* face = card->AddComponent<OpenCardItem>();
  face->bgYellowObj = kit.Icon(card, "BgYellow", "UI/Panel/OpenCardDialog_card_yellow_panel", kCardSize)->gameObject();
  face->bgBlueObj = kit.Icon(card, "BgBlue", "UI/Panel/OpenCardDialog_card_blue_panel", kCardSize)->gameObject();
  face->itemIcon = kit.Icon(card, "Icon", "UI/Icon/OpenCardDialog_item_icon", {120, 120}, {0, 30})->gameObject();
  face->itemText = kit.Value(card, "Text", {220, 40}, {0, -90}, 24);
  engine::GameObject* effect = kit.Icon(card, "Effect", "UI/Icon/OpenCardDialog_card_effect", {260, 360})->gameObject();
  effect->SetActive(false);
  return card;
}

engine::GameObject* OpenCardDialog::MakeBack(int index) {
  engine::Transform* parent = content.Get();
  if (!parent) return nullptr;
  Kit kit(*gameObject(), kTemplate);
  engine::ui::Button* back = kit.Button(parent->gameObject(), "CardBg" + std::to_string(index), kCardSize,
                                        cardOffSet[static_cast<std::size_t>(index)], false);
  return back->gameObject();
}

// MakeFace gives nothing only when the content node is missing, so a skip hits all cards alike and
// does not shift the index that links a face to its position.
void OpenCardDialog::GenerateCard() {
  for (int i = 0; i < cardCount(); ++i) {
    engine::GameObject* card = MakeFace(i);
    if (!card) continue;
    card->SetActive(true);
    if (auto* face = card->GetComponent<OpenCardItem>()) face->SetItemInfo(afterSortCardList[static_cast<std::size_t>(i)]);
    cardFgObjS.emplace_back(card);
  }
}

void OpenCardDialog::ClickToWashCard() {
  if (!closed_) StartRoutine("DoCardTween", DoCardTween());
}

// Turns the cards down, gathers them, shuffles and deals them out, in about 0.8 s (0.3 + 0.2 +
// 0.3). Each wait is at least as long as the tweens before it, so the next step does not start on
// cards still moving. Clicks are accepted only at the end.
engine::Routine OpenCardDialog::DoCardTween() {
  const int n = cardCount();
  for (int i = 0; i < n; ++i) {
    if (static_cast<std::size_t>(i) < cardFgObjS.size())
      if (engine::GameObject* face = cardFgObjS[static_cast<std::size_t>(i)].Get()) face->SetActive(false);
    engine::GameObject* back = MakeBack(i);
    if (!back) continue;
    back->SetActive(true);
    // The turn from face up to face down.
    back->transform()->SetLocalScale({0.0f, 1.0f, 1.0f});
    engine::tweens::Scale(back->transform(), engine::Vector3{1.0f, 1.0f, 1.0f}, 0.2f).SetTarget(back);
    cardBgObjS.emplace_back(back);
  }
  co_await engine::Wait::Seconds(0.3);
  for (const auto& ref : cardBgObjS)
    if (engine::GameObject* back = ref.Get()) engine::tweens::AnchorPos(Rect(back), kGather, 0.2f).SetTarget(back);
  // Done while the faces are hidden and the backs are drawing together, so the position where a
  // prize was seen no longer tells where it lies.
  RandomCardList();
  for (int i = 0; i < n && static_cast<std::size_t>(i) < cardFgObjS.size(); ++i)
    if (engine::GameObject* face = cardFgObjS[static_cast<std::size_t>(i)].Get())
      if (auto* item = face->GetComponent<OpenCardItem>()) item->SetItemInfo(afterSortCardList[static_cast<std::size_t>(i)]);
  co_await engine::Wait::Seconds(0.2);
  engine::Ref<OpenCardDialog> self(this);
  for (int i = 0; i < static_cast<int>(cardBgObjS.size()); ++i) {
    engine::GameObject* back = cardBgObjS[static_cast<std::size_t>(i)].Get();
    if (!back) continue;
    // The captured i names the position, which from now on is also the index of the prize in
    // afterSortCardList; no shuffle may follow.
    if (auto* button = back->GetComponent<engine::ui::Button>())
      button->onClick().AddListener([self, i] {
        if (OpenCardDialog* dialog = self.Get()) dialog->OnCardBgClick(i);
      });
    engine::tweens::AnchorPos(Rect(back), cardOffSet[static_cast<std::size_t>(i)], 0.3f).SetTarget(back);
  }
  co_await engine::Wait::Seconds(0.3);
  canClick = true;
  ChangeCostText();
}

void OpenCardDialog::OnCardBgClick(int index) {
  if (!canClick || closed_ || index < 0 || index >= cardCount()) return;
  engine::GameObject* back = static_cast<std::size_t>(index) < cardBgObjS.size() ? cardBgObjS[static_cast<std::size_t>(index)].Get() : nullptr;
  // A card already turned stays turned.
  if (!back || !back->activeSelf()) return;
  GameData* profile = GameData::Ins();
  if (!profile) return;
  // Pays for the turn. Starting with one free turn and buyTimes at 0, the cards cost 0, 2, 4, 6
  // and so on; starting with no free turn, 2, 4, 6. A player who cannot pay leaves here before any
  // counter or card has changed.
  if (buyTimes > 0) {
    const int cost = 2 * buyTimes;
    if (profile->GetItemCount(ItemType::Ruby) < cost) {
      CommonTip::Show(LocalizedUtil::T("NoEnoughDiamonds"));
      return;
    }
    profile->ChangeRuby(-cost);
  }
  if (freeTimes >= 1) {
    if (--freeTimes == 0) ++buyTimes;
  } else {
    ++buyTimes;
  }
  const Item& card = afterSortCardList[static_cast<std::size_t>(index)];
  back->SetActive(false);
  if (engine::GameObject* face = cardFgObjS[static_cast<std::size_t>(index)].Get()) {
    face->SetActive(true);
    if (auto* item = face->GetComponent<OpenCardItem>()) item->SetItemInfo(card);
    // Widening from 0 reads as the card turning over. The effect waits for the end of the tween,
    // when the face may already have been destroyed.
    face->transform()->SetLocalScale({0.0f, 1.0f, 1.0f});
    engine::Ref<engine::GameObject> faceRef(face);
    engine::tweens::Scale(face->transform(), engine::Vector3{1.0f, 1.0f, 1.0f}, 0.2f).SetTarget(face).OnComplete([faceRef] {
      engine::GameObject* live = faceRef.Get();
      if (!live) return;
      for (int c = 0; c < live->transform()->childCount(); ++c) {
        engine::GameObject* child = live->transform()->GetChild(c)->gameObject();
        if (child->name() == "Effect") child->SetActive(true);
      }
    });
  }
  // Credited at once, not when the tween ends, so closing the dialog in mid-turn does not cost the
  // player the prize.
  profile->ChangeItemAmount(card.Type, card.Amount);
  ++totalClickTimes;
  ChangeCostText();
  GameClient::StatEvent::关卡翻卡数量.Trigger(
      {{std::to_string(GameData::PlayLevel) + LocalizedUtil::T("OPENCARDDIALOG_ONCARDBGCLICK"), 1}});
  if (card.Type == ItemType::Coin)
    GameClient::StatEvent::关卡翻卡.Trigger({{LocalizedUtil::T("LUCKYSPINDIALOG_GETREWARD_1"), card.Amount}});
  else if (card.Type == ItemType::Ruby)
    GameClient::StatEvent::关卡翻卡.Trigger({{LocalizedUtil::T("LUCKYSPINDIALOG_GETREWARD"), card.Amount}});
}

void OpenCardDialog::ChangeCostText() {
  // Nothing is left to buy once every card dealt is turned.
  if (totalClickTimes >= cardCount()) {
    if (engine::GameObject* go = rubyCost.Get()) go->SetActive(false);
    if (engine::GameObject* go = freeCost.Get()) go->SetActive(false);
    return;
  }
  if (freeTimes > 0) return;
  if (engine::GameObject* go = freeCost.Get()) go->SetActive(false);
  if (engine::GameObject* go = rubyCost.Get()) go->SetActive(true);
  // Must show the same 2 × buyTimes that OnCardBgClick charges; with buyTimes at 3 it reads "x6".
  if (engine::ui::Text* text = diamondText.Get()) text->SetText("x" + std::to_string(2 * buyTimes));
}

void OpenCardDialog::OnCloseClick() {
  if (closed_) return;
  closed_ = true;
  if (ModMenu* menu = ModMenu::Ins()) menu->Back(true);
}

void OpenCardDialog::RegisterTemplate() {
  if (engine::Templates::Contains(kTemplate)) return;
  engine::Templates::Register(kTemplate, [](engine::GameObject& root) {
    Kit kit(root, kTemplate);
    auto* dialog = root.AddComponent<OpenCardDialog>();
    kit.Label(&root, "Title", {600, 80}, {0, 500}, 48);
    // The card positions are laid out for a wider board: the content is drawn at 3/4.
    engine::GameObject* content = kit.Node(&root, "Content", {720, 1280}, {0, -30});
    // A 220 × 330 card thus appears as 165 × 247.5. Title, price and close button hang on the root
    // and keep their size.
    content->transform()->SetLocalScale({0.75f, 0.75f, 1.0f});
    dialog->content = content->transform();
    engine::GameObject* cost = kit.Node(&root, "Cost", {400, 70}, {0, -500});
    dialog->freeCost = kit.Label(cost, "Free", {400, 70}, {}, 34)->gameObject();
    engine::GameObject* ruby = kit.Node(cost, "Ruby", {400, 70});
    kit.Icon(ruby, "Icon", "UI/Icon/icon_diamond", {56, 56}, {-50, 0});
    dialog->diamondText = kit.Value(ruby, "Price", {120, 60}, {30, 0}, 34);
    ruby->SetActive(false);
    dialog->rubyCost = ruby;
    engine::ui::Button* close = kit.Button(&root, "CloseBtn", {240, 90}, {0, -590});
    close->onClick().AddListener([dialog] { dialog->OnCloseClick(); });
  });
}

// ---- LuckyPrizeDialog ----

void LuckyPrizeDialog::Show() {
  DialogCalls::Record("LuckyPrizeDialog");
  ModMenu* menu = ModMenu::Ins();
  if (!menu) return;
  RegisterTemplate();
  menu->Cover({"UI/AlphaBG", kTemplate});
}

void LuckyPrizeDialog::AdBtnClick() {
  if (isTween || spun_) return;
  // Utils.ShowVideo answers a missing or unfinished video with its tip, holds the home music
  // while it plays and counts a watched one for the daily task and the achievement.
  engine::Ref<LuckyPrizeDialog> self(this);
  _Scripts::Utils::ShowVideo(
      [self] {
        // The battle music returns even if the dialog is gone, while the spin needs it alive.
        // spun_ is checked again because Spin sets it, not the press, so two presses could bring
        // two finished videos.
        if (Game::GamingSoundController* sound = Game::GamingSoundController::Ins()) sound->ContinuePlayGameBGM();
        LuckyPrizeDialog* dialog = self.Get();
        if (dialog && !dialog->spun_) dialog->Spin();
      },
      "",
      [] {
        if (Game::GamingSoundController* sound = Game::GamingSoundController::Ins()) sound->StopGameBGM();
      });
}

void LuckyPrizeDialog::Spin() {
  spun_ = true;
  isTween = true;
  // Gives 2 to 10, as the upper bound is left out. The result is fixed before the reel moves; the
  // reel just shows it.
  multiplier_ = engine::Random::Range(2, 11);
  if (engine::ui::Button* button = watchADBtn.Get()) VelPlugin::UI::UGUIGrey::SetBtnDisableGrey(button, false);
  engine::Ref<LuckyPrizeDialog> self(this);
  // The payout, run when the reel stops, or at once when there is no reel. A battle total of 1860
  // with a factor of 3 becomes 5580. The main scene follows 1.5 s later, which leaves the result
  // in view.
  const auto done = [self] {
    LuckyPrizeDialog* dialog = self.Get();
    if (!dialog) return;
    if (Game::GameManager* gm = Game::GameManager::Ins()) gm->coinTotalGet *= dialog->multiplier_;
    Timer::Schedule(dialog, 1.5f, [self] {
      LuckyPrizeDialog* live = self.Get();
      if (!live) return;
      live->isTween = false;
      engine::SceneManager::LoadScene(game::scenes::kMain);
      if (ModMenu* menu = ModMenu::Ins()) menu->Back(true);
    });
  };
  engine::Transform* reel = content.Get();
  if (!reel) {
    done();
    return;
  }
  // 2560 is 16 rows of 160, so the reel stops on row m + 16. A factor of 2 gives 2880, row 18, and
  // 18 % 9 = 0 makes that row "x2"; a factor of 10 gives 4160, row 26, "x10".
  engine::tweens::LocalMoveY(reel, static_cast<float>(multiplier_) * kRowHeight + 2560.0f, 3.0f)
      .SetEase(engine::Ease::OutCubic)
      .SetTarget(reel)
      .OnComplete(done);
}

void LuckyPrizeDialog::OnCloseClick() {
  // The button is dead while the reel turns and until the scene changes, 3 s + 1.5 s. Leaving
  // without a spin keeps the coins as they were.
  if (isTween) return;
  if (ModMenu* menu = ModMenu::Ins()) menu->Back(true);
  engine::SceneManager::LoadScene(game::scenes::kMain);
}

void LuckyPrizeDialog::RegisterTemplate() {
  if (engine::Templates::Contains(kTemplate)) return;
  engine::Templates::Register(kTemplate, [](engine::GameObject& root) {
    Kit kit(root, kTemplate);
    auto* dialog = root.AddComponent<LuckyPrizeDialog>();
    engine::GameObject* body = kit.Panel(&root, "Panel", {600, 760})->gameObject();
    kit.Label(body, "Title", {520, 80}, {0, 300}, 48);
    engine::GameObject* window = kit.Panel(body, "Window", {300, 160}, {0, 80})->gameObject();
    // Rows 160 units apart, "x2" to "x10" over and over from the top: at the reel's start "x2"
    // stands in the window, and at m × 160 + 2560 the row of m.
    window->AddComponent<engine::ui::RectMask2D>();
    engine::GameObject* reel = kit.Node(window, "Reel", {300, 160});
    // 27 rows are just enough: the farthest stop, for a factor of 10, is row 26.
    for (int k = 0; k < 27; ++k)
      kit.Value(reel, "Row" + std::to_string(k), {300, 160}, {0, -kRowHeight * static_cast<float>(k)}, 72)
          ->SetText("x" + std::to_string(2 + k % 9));
    dialog->content = reel->transform();
    engine::ui::Button* ad = kit.Button(body, "AdBtn", {300, 100}, {0, -160});
    ad->onClick().AddListener([dialog] { dialog->AdBtnClick(); });
    dialog->watchADBtn = ad;
    engine::ui::Button* close = kit.Button(body, "CloseBtn", {300, 100}, {0, -290});
    close->onClick().AddListener([dialog] { dialog->OnCloseClick(); });
  });
}

}  // namespace UI
