#include "ui/screens/home/home_gallery.hpp"

#include "framework/json/json_token.hpp"
#include "game/data/common_service.hpp"
#include "game/data/daily_task.hpp"
#include "game/data/game_data.hpp"
#include "game/data/utils.hpp"
#include "ui/screens/home/home_controller.hpp"
#include "ui/screens/home/home_widgets.hpp"
#include "ui/screens/home/top_area.hpp"
#include "ui/screens/kit/gallery.hpp"

namespace UI {

namespace {

void TutorialDone() {
  VelPlugin::Data::Json::JObject record;
  record.Set("IsGuideDone", true);
  _Scripts::Utils::SaveJson(CommonService::kRecord, record);
}

// The profile of the sample: its unlocked level and balances, with the page refreshed.
void Profile(int unlockLevel, int coins, int diamonds, int stamina) {
  GameData* profile = GameData::Ins();
  if (!profile) return;
  profile->SetUnlockLevel(unlockLevel);
  profile->SetTotalCoin(coins);
  profile->SetTotalRuby(diamonds);
  profile->SetRestStrength(stamina);
  if (HomeController* home = HomeController::Ins()) home->CheckUnlockBtn();
}

}  // namespace

void HomeGallery::RegisterEntries() {
  // A player who has passed the first level: the modes are locked.
  Gallery::Add({"BaseDialog", HomeController::kTemplate, "Main", TutorialDone, [] { Profile(2, 1200, 15, 24); }, true});
  // Much later: every mode open, things to collect, the fold-out group open.
  Gallery::Add({"BaseDialog_Late", HomeController::kTemplate, "Main", TutorialDone,
                [] {
                  Profile(60, 1234567, 888, 30);
                  if (DailyTask* tasks = DailyTask::Ins()) tasks->SetTaskCompleteNum(2);
                  if (PackButton* pack = PackButton::Ins()) pack->Click();
                },
                true});
  Gallery::Add({"BuyStrengthDialog", BuyStrengthDialog::kTemplate, "Main", TutorialDone,
                [] {
                  Profile(5, 3000, 40, 12);
                  BuyStrengthDialog::Show();
                },
                true});
}

}  // namespace UI
