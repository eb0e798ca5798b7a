/*
 * Runs the endless page: OnUIShow writes the records, starts the combat text, readies the mode's
 * state, then draws the attempts, the drop preview and, once, the guide tip.
 * SetChallengeTimesState swaps the fight and refill buttons, and both the opening and a finished
 * refill go through it. A return from a page above, such as the hangar, refreshes just the combat
 * total and the plane preview.
 */
#include "ui/screens/modes/endless_mode_dialog.hpp"

#include <exception>
#include <string>

#include "client/host/stat_event.hpp"
#include "engine/core/random.hpp"
#include "framework/localization/localized_util.hpp"
#include "game/data/common_service.hpp"
#include "game/data/json_table.hpp"
#include "game/data/leaderboard_service.hpp"
#include "game/data/loading_behaviour.hpp"
#include "game/data/plane_controller.hpp"
#include "game/data/services.hpp"
#include "game/data/table_columns.hpp"
#include "game/data/utils.hpp"
#include "game/opponents/modes/endless_mode.hpp"
#include "ui/screens/hangar/magazine_dialog.hpp"
#include "ui/screens/home/home_controller.hpp"
#include "ui/screens/home/simple_display.hpp"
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

void EndlessModeDialog::Show() {
  ++shows;
  RegisterModeTemplates();
  ModMenu* menu = ModMenu::Ins();
  if (!menu) {
    engine::Log::Warning(std::string(kTemplate) + ": no screen stack to open it on");
    return;
  }
  menu->Cover({kTemplate});
}

int EndlessModeDialog::ShowCount() { return shows; }

// Cuts the text at each comma and converts the trimmed piece. "12,7x,,9" gives 12 and 9: stoi uses
// one of the two characters of 7x, so that piece is logged and left out, and the empty piece is
// skipped in silence.
std::vector<int> EndlessModeDialog::DropIds(const std::string& text) {
  std::vector<int> ids;
  std::size_t start = 0;
  // start may equal the size, so an empty last piece is still visited; the step past the end then
  // finishes the loop, for an empty text as well.
  while (start <= text.size()) {
    std::size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    const std::string piece(game::tables::TrimBlanks(text.substr(start, end - start)));
    if (!piece.empty()) {
      std::size_t used = 0;
      int id = 0;
      bool whole = false;
      try {
        id = std::stoi(piece, &used);
        whole = used == piece.size();
      } catch (const std::exception&) {
        // stoi throws on a piece that does not start with a number and on one too large for int;
        // both count as no id instead of breaking off the opening of the page.
        whole = false;
      }
      if (whole) {
        ids.push_back(id);
      } else {
        engine::Log::Warning("EndlessModeDialog: \"" + piece + "\" of MiscConfig.EndlessModeDisPlay is no item id");
      }
    }
    start = end + 1;
  }
  return ids;
}

void EndlessModeDialog::OnUIShow(const VelUI::UIArgs& args) {
  SingleUiBehaviour<EndlessModeDialog>::OnUIShow(args);
  const LeaderBoardService* boards = Services::LeaderBoard();
  if (engine::ui::Text* text = highestPassLevelLabel.Get())
    text->SetText(std::to_string(boards ? boards->GetMyValue(LeaderBoardType::EndlessLevel, false) : 0));
  if (engine::ui::Text* text = highestScoreLabel.Get())
    text->SetText(std::to_string(boards ? boards->GetMyValue(LeaderBoardType::EndlessScore, false) : 0));
  CountCombat();
  EndlessModeMod::InitEndlessMode();
  SetChallengeTimesState();
  SetDropContent();
  CommonService* common = Services::Common();
  if (common && !common->EndlessGuide) {
    // Saved before the tip opens, so the tip counts as seen even when OverlayTip returns an empty
    // ref.
    common->EndlessGuide = true;
    common->Save();
    tip = OverlayTip(kTip);
  }
}

void EndlessModeDialog::OnUIResume(bool fromCover) {
  SingleUiBehaviour<EndlessModeDialog>::OnUIResume(fromCover);
  if (!fromCover) return;
  CountCombat();
  if (SimpleDisplay* display = plane.Get()) display->SetPlane();
}

void EndlessModeDialog::CountCombat() {
  const PlaneController* planes = PlaneController::Ins();
  if (engine::ui::Text* text = combatLabel.Get()) {
    // A resume can come while the earlier routine still runs; both would then write to the same
    // label, so the old one is stopped by its name.
    StopRoutine("Combat");
    StartRoutine("Combat", _Scripts::Utils::UpdateText(0, planes ? planes->TotalCombat() : 0, text, 0.8f));
  }
}

void EndlessModeDialog::SetChallengeTimesState() {
  const int a = EndlessModeMod::RemainTimes();
  engine::ui::Text* label = remainTimesLabel.Get();
  if (a < 1) {
    if (label) label->SetText(LocalizedUtil::T("ENDLESSMODEDIALOG_SETCHALLENGETTIMESSTATE", a, EndlessModeMod::MaxTimes));
    // With no attempt left and the refill used, both buttons keep their state. On a newly built
    // page that leaves the fight button showing, and a tap on it ends in the tip of
    // OnChallengeClick.
    if (!EndlessModeMod::isReset()) {
      SetShown(challengeBtn, false);
      SetShown(resetBtn, true);
    }
    return;
  }
  if (label) label->SetText(LocalizedUtil::T("ENDLESSMODEDIALOG_SETCHALLENGETTIMESSTATE_1", a, EndlessModeMod::MaxTimes));
  SetShown(challengeBtn, true);
  SetShown(resetBtn, false);
}

void EndlessModeDialog::SetDropContent() {
  std::vector<int> pool = DropIds(MiscConfig::EndlessModeDisPlay());
  if (pool.size() < itemIcons.size())
    engine::Log::Warning("EndlessModeDialog: MiscConfig.EndlessModeDisPlay lists " + std::to_string(pool.size()) +
                         " items for " + std::to_string(itemIcons.size()) + " icons; the icons without one are hidden");
  for (const auto& ref : itemIcons) {
    ItemIcon* icon = ref.Get();
    if (!icon) continue;
    if (pool.empty()) {
      icon->gameObject()->SetActive(false);
      continue;
    }
    // The preview is decoration: its picks come from the cosmetic stream.
    const int at = engine::Random::Cosmetic().Range(0, static_cast<int>(pool.size()));
    icon->gameObject()->SetActive(true);
    ShowModeItem(icon, Item(pool[static_cast<std::size_t>(at)], 0));
    // An entry is taken out once it is shown, so no list entry fills two icons. With two ids and
    // five icons, two icons are filled and three are hidden.
    pool.erase(pool.begin() + at);
  }
}

void EndlessModeDialog::OnChallengeClick() {
  if (runStarted) return;
  // A mode without buffs or floors starts no run; nor does a missing loader. No attempt is spent.
  if (!EndlessModeMod::Available() || !LoadingBehaviour::Ins()) {
    engine::Log::Error("EndlessModeDialog: the endless mode cannot start (no buff or floor table, or no loader)");
    CommonTip::Show(LocalizedUtil::T("EndlessModeNotReady"));
    return;
  }
  // UseRemainTimes both tests and spends an attempt, so it comes after the checks that could still
  // stop the run.
  if (!EndlessModeMod::UseRemainTimes()) {
    CommonTip::Show(LocalizedUtil::T("ENDLESSMODEDIALOG_ONCHALLENGECLICK"));
    return;
  }
  runStarted = true;
  HomeController::PlayGame(GameMode::EndlessMode);
  GameClient::StatEvent::无尽模式.Trigger({{"挑战次数", 1}});
}

void EndlessModeDialog::OnResetBtnClick() {
  if (!EndlessModeMod::CanResetByAd()) {
    SetChallengeTimesState();
    return;
  }
  // The page can be gone by the time the video's callback runs. The ref then yields null and the
  // button update is skipped, while the refill and the tip still happen.
  engine::Ref<EndlessModeDialog> self(this);
  _Scripts::Utils::ShowVideo([self] {
    EndlessModeMod::ResetChallengeTimeByAd();
    if (EndlessModeDialog* page = self.Get()) page->SetChallengeTimesState();
    CommonTip::Show(LocalizedUtil::T("ENDLESSMODEDIALOG_ONRESETBTNCLICK"));
  });
}

void EndlessModeDialog::OnChoosePlaneClick() { MagazineDialog::Show(); }

void EndlessModeDialog::OnCloseClick() { CloseOwnGroup(gameObject()); }

}  // namespace UI
