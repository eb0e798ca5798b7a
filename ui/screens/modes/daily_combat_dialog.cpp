/*
 * Fills and drives the daily boss page. Show registers the templates and opens the page; OnUIShow
 * then makes sure the day's data exists, deals the bosses onto the cards and sets the labels.
 * SetBoss serves both the opening and the paid reset, and hands each card its BossInfo, which the
 * card keeps for CombatClick. Two page flags gate the taps: twRunning blocks the reset during the
 * slide, and fightStarted blocks a second fight from any card.
 */
#include "ui/screens/modes/daily_combat_dialog.hpp"

#include <string>

#include "client/host/stat_event.hpp"
#include "engine/tween/shortcuts.hpp"
#include "framework/localization/localized_util.hpp"
#include "game/data/common_service.hpp"
#include "game/data/game_data.hpp"
#include "game/data/loading_behaviour.hpp"
#include "game/data/plane_controller.hpp"
#include "game/data/services.hpp"
#include "game/data/utils.hpp"
#include "game/opponents/modes/daily_combat.hpp"
#include "ui/screens/hangar/magazine_dialog.hpp"
#include "ui/screens/home/home_controller.hpp"
#include "ui/screens/items/item_widgets.hpp"
#include "ui/screens/menu/mod_menu.hpp"
#include "ui/screens/modes/mode_templates.hpp"
#include "ui/screens/tips/common_tip.hpp"

namespace UI {

namespace {

using VelPlugin::Localization::LocalizedUtil;

int shows = 0;

void SetShown(const engine::Ref<engine::GameObject>& go, bool on) {
  if (engine::GameObject* o = go.Get()) o->SetActive(on);
}

}  // namespace

// ---- BossItem ----

void BossItem::SetItem(std::shared_ptr<BossInfo> boss) {
  // A null boss empties the card's pointer but leaves its old look, so hiding the card is up to
  // the caller.
  info = std::move(boss);
  if (!info) return;
  engine::ui::Text* name = bossName.Get();
  if (name) name->SetText(LocalizedUtil::T(info->BossName));
  // -1 marks a type outside the three cases: the stars and the name colour then stay as they were.
  // For Red the count is 2, so stars 0 and 1 are shown and star 2 is hidden.
  int starCount = -1;
  switch (info->Type) {
    case BossType::Purple:
      if (name) name->SetColor(purple);
      starCount = 3;
      break;
    case BossType::Red:
      if (name) name->SetColor(red);
      starCount = 2;
      break;
    case BossType::Green:
      if (name) name->SetColor(green);
      starCount = 1;
      break;
    default:
      break;
  }
  if (starCount >= 0)
    for (std::size_t i = 0; i < stars.size(); ++i) SetShown(stars[i], static_cast<int>(i) < starCount);
  if (engine::ui::Text* text = recCombat.Get())
    text->SetText(LocalizedUtil::T("RecCombatColor", info->EnoughCombat ? "#04B926" : "#E2242E", info->RecCombat));
  // The icons set the limit: with two rewards and three icons the third icon is hidden, and a
  // fourth reward would have no icon to show it.
  for (std::size_t i = 0; i < items.size(); ++i) {
    ItemIcon* icon = items[i].Get();
    if (!icon) continue;
    const bool has = i < info->Rewards.size();
    icon->gameObject()->SetActive(has);
    if (has) icon->SetItem(info->Rewards[i]);
  }
  const std::string type(BossTypeName(info->Type));
  if (engine::ui::Image* image = bossImg.Get()) image->SetSprite(engine::Sprites::Load("BossImg/i_boss_" + type));
  if (engine::ui::Image* image = bg.Get()) image->SetSprite(engine::Sprites::Load("BossImg/f_boss_bg_" + type));
}

void BossItem::CombatClick() {
  if (!info) return;
  DailyCombatDialog* page = DailyCombatDialog::Ins();
  if (page && page->fightStarted) return;
  if (DailyCombat::SurplusNum() < 1) {
    CommonTip::Show(LocalizedUtil::T("SurplusNumOver"));
    return;
  }
  GameData* profile = GameData::Ins();
  DailyCombat* daily = DailyCombat::Ins();
  // Without a profile, today's list or a loader no battle can start: the attempt is kept.
  if (!profile || !daily || !LoadingBehaviour::Ins()) {
    engine::Log::Error("BossItem: no profile, daily challenge or scene loader to start the fight with");
    return;
  }
  GameClient::StatEvent::每日挑战.Trigger({{"次数", 1}});
  GameClient::StatEvent::每日挑战.Trigger({{"Boss难度", std::string(BossTypeName(info->Type))}});
  // The attempt is counted after all the checks above, so an early return costs nothing.
  profile->SetDailyCombatNum(profile->DailyCombatNum() + 1);
  std::shared_ptr<BossInfo> fought = info;
  daily->ChangeBoss(fought);
  GameData::NowBossInfo = fought;
  if (page) page->fightStarted = true;
  HomeController::PlayGame(GameMode::DailyCombat);
}

// ---- DailyCombatDialog ----

void DailyCombatDialog::Show() {
  ++shows;
  RegisterModeTemplates();
  ModMenu* menu = ModMenu::Ins();
  if (!menu) {
    engine::Log::Warning(std::string(kTemplate) + ": no screen stack to open it on");
    return;
  }
  menu->Cover({"UI/AlphaBG", kTemplate});
}

int DailyCombatDialog::ShowCount() { return shows; }

void DailyCombatDialog::OnUIShow(const VelUI::UIArgs& args) {
  SingleUiBehaviour<DailyCombatDialog>::OnUIShow(args);
  DailyCombat::Ensure();
  SetBoss();
  SetSurplusNum();
  CommonService* common = Services::Common();
  if (common && !common->DailyCombatGuide) {
    common->DailyCombatGuide = true;
    common->Save();
    tip = OverlayTip(kTip);
  }
  const PlaneController* planes = PlaneController::Ins();
  if (engine::ui::Text* text = totalCombat.Get())
    StartRoutine(_Scripts::Utils::UpdateText(0, planes ? planes->TotalCombat() : 0, text, 0.8f));
  GameClient::StatEvent::打开窗口.Trigger({{"类型", std::string("每日挑战")}});
}

engine::Routine DailyCombatDialog::SlideDone() {
  // With three cards the last slide starts at 0.4 s and lasts 0.4 s, ending at 0.8 s, inside the
  // 1.0 s of kSlideTime. A fifth card would end at 1.2 s, so more cards need a longer wait.
  co_await engine::Wait::RealSeconds(kSlideTime);
  twRunning = false;
}

void DailyCombatDialog::SetBoss() {
  twRunning = true;
  // A wait left from an earlier call would clear twRunning in the middle of the new slide, so it
  // is stopped first.
  if (slide_) StopRoutine(slide_);
  slide_ = StartRoutine(SlideDone());
  DailyCombat* daily = DailyCombat::Ensure();
  const int combat = HighestCombatNow();
  // Rest positions are taken before the first slide moves a card and are reused later, so a call
  // during a slide does not record a displaced card. An empty ref gets a zero entry to keep the
  // indexes of rest_ and bossItems equal.
  if (rest_.size() != bossItems.size()) {
    rest_.clear();
    for (const auto& ref : bossItems) rest_.push_back(ref.Get() ? ref.Get()->transform()->localPosition() : engine::Vector3{});
  }
  const std::size_t count = daily ? daily->BossInfos.size() : 0;
  if (count < bossItems.size())
    engine::Log::Warning("DailyCombatDialog: today's list holds " + std::to_string(count) + " bosses for " +
                         std::to_string(bossItems.size()) + " cards; the cards without a boss are hidden");
  for (std::size_t i = 0; i < bossItems.size(); ++i) {
    BossItem* card = bossItems[i].Get();
    if (!card) continue;
    engine::Transform* t = card->transform();
    // A tween still running from the last call would go on moving the card after it has been put
    // back, so it is killed first.
    engine::Tweens::KillTarget(t);
    t->SetLocalPosition(rest_[i]);
    std::shared_ptr<BossInfo> boss = i < count ? daily->BossInfos[i] : nullptr;
    card->gameObject()->SetActive(boss != nullptr);
    if (!boss) {
      // CombatClick does nothing without info, so a hidden card cannot start the fight of its
      // former boss.
      card->info.reset();
      continue;
    }
    // The combat value goes in before SetItem, which reads EnoughCombat to colour the recommended
    // value.
    boss->RefreshCombat(combat);
    card->SetItem(boss);
    engine::tweens::LocalMoveX(t, rest_[i].x, 0.4f)
        .From(rest_[i].x - 1200.0f)
        .SetDelay(0.2f * static_cast<float>(i))
        .SetEase(engine::Ease::OutBack);
  }
}

void DailyCombatDialog::SetSurplusNum() {
  if (engine::ui::Text* text = surplusNumText.Get())
    text->SetText(LocalizedUtil::T("TodaySurplusNum", DailyCombat::SurplusNum(), DailyCombat::TotalCombatNum));
}

// Checks come first, then the payment, then the new bosses. With 5 diamonds the reset goes through
// and leaves 0; with 4 the tip shows. SetBoss raises twRunning again, so a quick second tap is
// ignored and does not pay twice.
void DailyCombatDialog::RetSetNum() {
  if (twRunning) return;
  GameData* profile = GameData::Ins();
  if (!profile) return;
  if (profile->TotalRuby() < ResetCost) {
    CommonTip::Show(LocalizedUtil::T("NoEnoughDiamonds"));
    return;
  }
  DailyCombat* daily = DailyCombat::Ensure();
  // A challenge without bosses (a refused configuration) takes no diamonds for nothing.
  if (!daily || !daily->HasBosses()) {
    engine::Log::Error("DailyCombatDialog: the daily challenge has no bosses to reset; no diamonds taken");
    return;
  }
  profile->ChangeRuby(-ResetCost);
  daily->ResetBoss();
  SetBoss();
  CommonTip::Show(LocalizedUtil::T("AlreadyRefreshBoss"));
  GameClient::StatEvent::钻石.Trigger({{"消耗途径", std::string("重置每日挑战")}});
}

void DailyCombatDialog::ShowMagazine() { MagazineDialog::Show(); }

void DailyCombatDialog::CloseClick() { CloseOwnGroup(gameObject()); }

}  // namespace UI
