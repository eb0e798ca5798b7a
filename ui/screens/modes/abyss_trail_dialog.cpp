/*
 * Leads the player from a list of trial kinds to a view of that kind's bosses and on into a fight.
 * OnTrailTypeClick fills selectBossInfos, and curBossIndex picks the boss in it that
 * ShowBossDisplay draws and OnChallengeGameClick fights. The two views are sibling objects of
 * which one is shown at a time, and closing from the boss view only goes back to the list. The
 * animations are stopped before they are started again, since quick taps can redraw a view while
 * it is still moving.
 */
#include "ui/screens/modes/abyss_trail_dialog.hpp"

#include <stdexcept>
#include <string>

#include "client/host/stat_event.hpp"
#include "engine/tween/shortcuts.hpp"
#include "framework/localization/localized_util.hpp"
#include "framework/localization/lresources.hpp"
#include "framework/resources/atlas.hpp"
#include "game/data/common_service.hpp"
#include "game/data/game_data.hpp"
#include "game/data/loading_behaviour.hpp"
#include "game/data/services.hpp"
#include "game/data/utils.hpp"
#include "ui/screens/audio/music.hpp"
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

constexpr const char* kBossAtlas = "BossSprites/Boss";

void SetShown(const engine::Ref<engine::GameObject>& go, bool on) {
  if (engine::GameObject* o = go.Get()) o->SetActive(on);
}

// The name colours of the three rows: green, red, magenta.
engine::Color RowColour(int index) {
  switch (index) {
    case 0: return {0.0f, 1.0f, 0.0f, 1.0f};
    case 1: return {1.0f, 0.0f, 0.0f, 1.0f};
    default: return {1.0f, 0.0f, 1.0f, 1.0f};
  }
}

}  // namespace

void AbyssTrailDialog::Show() {
  // Counts calls, including those that find no screen stack to open the page on.
  ++shows;
  RegisterModeTemplates();
  ModMenu* menu = ModMenu::Ins();
  if (!menu) {
    engine::Log::Warning(std::string(kTemplate) + ": no screen stack to open it on");
    return;
  }
  menu->Cover({kTemplate});
}

int AbyssTrailDialog::ShowCount() { return shows; }

std::string AbyssTrailDialog::TrailTypeName(TrailType type) {
  switch (type) {
    case TrailType::SecondWeaponRes: return "SecondWeaponRes";
    case TrailType::MainPlaneRes: return "MainPlaneRes";
    case TrailType::WingManRes: return "WingManRes";
    case TrailType::ArmorRes: return "ArmorRes";
  }
  return std::to_string(static_cast<int>(type));
}

void AbyssTrailDialog::OnUIShow(const VelUI::UIArgs& args) {
  SingleUiBehaviour<AbyssTrailDialog>::OnUIShow(args);
  ShowLevelDisplay();
  AbyssTrailMod::CheckGenerateAbyssBoss();
  if (Music* music = Music::Ins()) music->Play(Music::MainMusicType::AbyssTrail);
  CommonService* common = Services::Common();
  // The flag is saved as soon as the tip is laid, so the guide comes up only once even if the
  // player leaves at this point. isGuide then tells the first choice of a kind to swap the tips.
  if (common && !common->AbyssTrailGuide) {
    common->AbyssTrailGuide = true;
    common->Save();
    isGuide = true;
    tip = OverlayTip(kTip1);
  }
}

void AbyssTrailDialog::OnUIClose() {
  if (Music* music = Music::Ins()) music->Play(Music::MainMusicType::MainMusic);
  SingleUiBehaviour<AbyssTrailDialog>::OnUIClose();
}

void AbyssTrailDialog::ShowLevelDisplay() {
  SetShown(levelDisPlayObj, true);
  SetShown(bossDisplayObj, false);
  // The resting positions are taken once, before the first slide; reading them again later could
  // catch an entry halfway. A missing entry still gets a zero vector, so rest_ and trailItems keep
  // matching indexes.
  if (rest_.size() != trailItems.size()) {
    rest_.clear();
    for (const auto& ref : trailItems)
      rest_.push_back(ref.Get() ? ref.Get()->transform()->localPosition() : engine::Vector3{});
  }
  for (std::size_t i = 0; i < trailItems.size(); ++i) {
    engine::GameObject* entry = trailItems[i].Get();
    if (!entry) continue;
    engine::Transform* t = entry->transform();
    // Stops a slide still running from an earlier display and puts the entry back at rest before
    // the new one starts.
    engine::Tweens::KillTarget(t);
    t->SetLocalPosition(rest_[i]);
    // Each entry starts 1200 units to the left and sets off 0.2 s after the one before. With four
    // entries the last waits 0.6 s and arrives at 1.0 s; OutBack carries it slightly past its
    // place and back.
    engine::tweens::LocalMoveX(t, rest_[i].x, 0.4f)
        .From(rest_[i].x - 1200.0f)
        .SetDelay(0.2f * static_cast<float>(i))
        .SetEase(engine::Ease::OutBack);
  }
}

void AbyssTrailDialog::OnTrailTypeClick(int id) {
  std::vector<std::shared_ptr<BossInfo>> bosses;
  // An id that the lookup rejects with out_of_range is logged, and the page stays as it was.
  try {
    bosses = AbyssTrailMod::GetTrailTypeBossInfo(static_cast<TrailType>(id));
  } catch (const std::out_of_range& e) {
    engine::Log::Error(std::string("AbyssTrailDialog: ") + e.what());
    return;
  }
  if (bosses.empty()) {
    engine::Log::Warning("AbyssTrailDialog: the trial has no bosses today; the kind list stays");
    return;
  }
  // Stored only after both checks have passed, so a failed choice leaves the earlier kind and its
  // bosses untouched.
  selectType = static_cast<TrailType>(id);
  selectBossInfos = std::move(bosses);
  // The position is kept from one kind to the next where it still fits: index 2 stays with three
  // bosses but falls back to 0 with two.
  if (curBossIndex >= static_cast<int>(selectBossInfos.size())) curBossIndex = 0;
  SetShown(levelDisPlayObj, false);
  SetShown(bossDisplayObj, true);
  ShowBossDisplay();
  if (isGuide) {
    isGuide = false;
    CloseTip(tip);
    tip = OverlayTip(kTip2);
  }
}

void AbyssTrailDialog::SetRemainTimes() {
  const std::string text = AbyssTrailMod::GetTimesDesStr();
  if (engine::ui::Text* label = remainTimesLabel.Get()) label->SetText(text);
}

void AbyssTrailDialog::ShowBossDisplay() {
  if (curBossIndex < 0 || curBossIndex >= static_cast<int>(selectBossInfos.size())) return;
  const BossInfo& b = *selectBossInfos[static_cast<std::size_t>(curBossIndex)];
  SetRemainTimes();
  if (engine::ui::Text* label = bossNameLabel.Get()) {
    label->SetText(LocalizedUtil::T(b.BossName));
    label->SetColor(RowColour(curBossIndex));
  }
  // Stops the previous boss's growth first; otherwise two tweens would drive the same scale when
  // the player steps quickly.
  tw.Kill();
  if (engine::ui::Image* icon = bossIcon.Get()) {
    engine::Transform* t = icon->transform();
    t->SetLocalScale({0, 0, 0});
    // The picture grows from nothing to three times its native size in 0.3 s.
    tw = engine::tweens::Scale(t, 3.0f, 0.3f);
    std::shared_ptr<engine::Sprite> sprite;
    if (auto atlas = VelPlugin::Localization::LResources::Load<VelPlugin::UI::Atlas>(kBossAtlas))
      sprite = atlas->GetSprite("Boss_" + std::to_string(b.BossId));
    if (!sprite) engine::Log::Warning("AbyssTrailDialog: no picture Boss_" + std::to_string(b.BossId));
    icon->SetSprite(sprite);
    // Without a picture the image is switched off, so no blank rectangle is drawn in its place.
    icon->SetEnabled(sprite != nullptr);
    icon->SetNativeSize();
  }
  // The stars follow the boss's position: index 0 lights one star, index 2 lights three.
  for (std::size_t i = 0; i < starsObj.size(); ++i) SetShown(starsObj[i], static_cast<int>(i) <= curBossIndex);
  for (std::size_t i = 0; i < ItemIcons.size(); ++i) {
    ItemIcon* icon = ItemIcons[i].Get();
    if (!icon) continue;
    // Icons beyond the boss's rewards are hidden; they come back when a boss with more rewards is
    // drawn.
    const bool has = i < b.Rewards.size();
    icon->gameObject()->SetActive(has);
    if (!has) continue;
    engine::Transform* t = icon->transform();
    engine::Tweens::KillTarget(t);
    t->SetLocalScale({1, 1, 1});
    engine::tweens::Scale(t, 1.0f, 0.2f).From(engine::Vector3{0.0f, 0.0f, 0.0f});
    ShowModeItem(icon, b.Rewards[i]);
  }
  if (engine::ui::Text* label = combatPowerLabel.Get()) {
    // Stops the count-up of the previous boss before starting this one from 0, as two routines
    // would write to the same label in turn.
    StopRoutine("CombatPower");
    StartRoutine("CombatPower", _Scripts::Utils::UpdateText(0, b.RecCombat, label, 0.2f));
  }
}

void AbyssTrailDialog::OnLeftBtnClick() {
  const int n = static_cast<int>(selectBossInfos.size());
  if (n == 0) return;
  // Adding n keeps the left operand from going negative. From index 0 of 3 this gives (0 - 1 + 3)
  // % 3 = 2, whereas -1 % 3 is -1 in C++, which ShowBossDisplay would refuse to draw.
  curBossIndex = (curBossIndex - 1 + n) % n;
  ShowBossDisplay();
}

void AbyssTrailDialog::OnRightBtnClick() {
  const int n = static_cast<int>(selectBossInfos.size());
  if (n == 0) return;
  curBossIndex = (curBossIndex + 1) % n;
  ShowBossDisplay();
}

void AbyssTrailDialog::OnChallengeGameClick() {
  // A second tap while the battle loads would otherwise spend another attempt.
  if (fightStarted) return;
  if (curBossIndex < 0 || curBossIndex >= static_cast<int>(selectBossInfos.size())) return;
  // Without a loader no battle can start: the attempt is kept.
  if (!LoadingBehaviour::Ins()) {
    engine::Log::Error("AbyssTrailDialog: no scene loader to start the fight with");
    return;
  }
  // The last of the checks, because a successful call already spends the attempt; nothing after it
  // may turn the fight down.
  if (!AbyssTrailMod::UseRemainTimes()) {
    CommonTip::Show(LocalizedUtil::T("ABYSSTRAILDIALOG_ONCHALLENGEGAMECLICK"));
    return;
  }
  GameClient::StatEvent::深渊试炼.Trigger({{"挑战模式", TrailTypeName(selectType)}});
  // Has to be set before PlayGame, since the battle takes its boss from here.
  GameData::NowBossInfo = selectBossInfos[static_cast<std::size_t>(curBossIndex)];
  fightStarted = true;
  HomeController::PlayGame(GameMode::AbyssTrail);
}

void AbyssTrailDialog::OnAddTimeAdBtnClick() {
  // The attempt is added even if the page was closed during the video; only refreshing the label
  // needs the page to be alive.
  engine::Ref<AbyssTrailDialog> self(this);
  _Scripts::Utils::ShowVideo([self] {
    AbyssTrailMod::AddRemainTimes(1);
    if (AbyssTrailDialog* page = self.Get()) page->SetRemainTimes();
  });
}

void AbyssTrailDialog::OnPlaneDetailBtnClick() { MagazineDialog::Show(); }

void AbyssTrailDialog::OnCloseClick() {
  engine::GameObject* boss = bossDisplayObj.Get();
  // The boss view's own visibility decides what closing means, so no separate state has to be kept
  // in step with it.
  if (boss && boss->activeSelf()) {
    ShowLevelDisplay();
    return;
  }
  // The first tip lies in a group of its own above the page: it goes with the page.
  CloseTip(tip);
  CloseOwnGroup(gameObject());
}

}  // namespace UI
