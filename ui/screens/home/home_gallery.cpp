#include "ui/screens/home/home_gallery.hpp"

#include "framework/json/json_token.hpp"
#include "game/data/common_service.hpp"
#include "game/data/daily_task.hpp"
#include "game/data/game_data.hpp"
#include "game/data/utils.hpp"
#include "framework/security/player_prefs_aes.hpp"
#include "framework/util/time_util.hpp"
#include "ui/screens/home/currency_strength.hpp"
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
  profile->ChangeCoin(coins - profile->TotalCoin());
  profile->ChangeRuby(diamonds - profile->TotalRuby());
  profile->SetRestStrength(stamina);
  HomeController* home = HomeController::Ins();
  if (!home) return;
  home->CheckUnlockBtn();
  // A point on its way: the last one came 100 s ago.
  VelPlugin::Security::PlayerPrefsAES::SetLong(CurrencyStrength::kLastRecoverTime, TimeUtil::Timestamp() - 100);
  if (auto* widget = home->GetComponentInChildren<CurrencyStrength>()) widget->SetStrengthInfo();
}

}  // namespace

void HomeGallery::RegisterEntries() {
  // A player who has passed the first level: the modes are locked.
  // Taken once the groups have slid in (the preview's bullets never let the tweens settle).
  Gallery::Add({"BaseDialog", HomeController::kTemplate, "Main", TutorialDone, [] { Profile(2, 1200, 15, 24); }, true,
                1.0});
  // Much later: every mode open, things to collect, the fold-out group open.
  Gallery::Add({"BaseDialog_Late", HomeController::kTemplate, "Main", TutorialDone,
                [] {
                  Profile(60, 1234567, 888, 30);
                  if (DailyTask* tasks = DailyTask::Ins()) tasks->SetTaskCompleteNum(2);
                  if (PackButton* pack = PackButton::Ins()) pack->Click();
                },
                true, 1.0});
  Gallery::Add({"BuyStrengthDialog", BuyStrengthDialog::kTemplate, "Main", TutorialDone,
                [] {
                  Profile(5, 3000, 40, 12);
                  BuyStrengthDialog::Show();
                },
                true, 1.0});
}

}  // namespace UI
