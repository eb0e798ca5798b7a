// The gallery's pictures of the mode pages, each with attempts left and with none, and of their
// first-visit tips.
#include <string>

#include "framework/json/json_token.hpp"
#include "framework/security/player_prefs_aes.hpp"
#include "framework/util/time_util.hpp"
#include "game/data/common_service.hpp"
#include "game/data/game_data.hpp"
#include "game/data/utils.hpp"
#include "game/opponents/modes/daily_combat.hpp"
#include "game/opponents/modes/abyss_trail.hpp"
#include "game/opponents/modes/endless_mode.hpp"
#include "ui/screens/kit/gallery.hpp"
#include "ui/screens/modes/abyss_trail_dialog.hpp"
#include "ui/screens/modes/daily_combat_dialog.hpp"
#include "ui/screens/modes/endless_mode_dialog.hpp"
#include "ui/screens/modes/mode_templates.hpp"

namespace UI {

namespace {

namespace Json = VelPlugin::Data::Json;
using VelPlugin::Security::PlayerPrefsAES;

// A player past the tutorial with every mode open, `abyss` abyss and `endless` endless attempts
// left today; the first-visit tips still to come with `tips`.
void Player(int abyss, int endless, bool tips = false) {
  // The guide flags mean that a tip has been seen, hence the negation: Player(5, 3) stores true in
  // all three and no tip is due, while Player(5, 3, true) stores false and the pages still owe
  // theirs.
  Json::JObject common;
  common.Set("IsGuideDone", true);
  common.Set("DailyCombatGuide", !tips);
  common.Set("AbyssTrailGuide", !tips);
  common.Set("EndlessGuide", !tips);
  _Scripts::Utils::SaveJson(CommonService::kRecord, common);
  Json::JObject data;
  data.Set("UnlockLevel", 40);
  data.Set("TotalRuby", 120);
  _Scripts::Utils::SaveJson("DataJson", data);
  // Goes before the two abyss writes below, so nothing it resets can replace the day and the count
  // stored here.
  AbyssTrailMod::Reset();
  // The day is stored beside the count so that the attempts read as today's; Player(4, 3) leaves 4
  // abyss and 3 endless attempts.
  PlayerPrefsAES::SetLong(AbyssTrailMod::DataTimeKey, TimeUtil::TodayTicks());
  PlayerPrefsAES::SetInt(AbyssTrailMod::RemainTimesKey, abyss);
  PlayerPrefsAES::SetLong(EndlessModeMod::DataTimeKey, TimeUtil::TodayTicks());
  PlayerPrefsAES::SetInt(EndlessModeMod::RemainTimesKey, endless);
  PlayerPrefsAES::SetBool(EndlessModeMod::IsReset, false);
}

// The daily page with `used` of today's attempts used (today's bosses are made first, which
// starts the day's count afresh).
void Daily(int used) {
  DailyCombat::Ensure();
  // Without a profile the count stays as Ensure left it, and the page still opens.
  if (GameData* profile = GameData::Ins()) profile->SetDailyCombatNum(used);
  DailyCombatDialog::Show();
}

// Opens the abyss page, then makes the call for the MainPlaneRes trail, which brings up the boss
// view. If Show leaves no page instance, the choice is skipped.
void AbyssBoss() {
  AbyssTrailDialog::Show();
  if (AbyssTrailDialog* page = AbyssTrailDialog::Ins()) page->OnTrailTypeClick(static_cast<int>(TrailType::MainPlaneRes));
}

}  // namespace

void RegisterModesGalleryEntries() {
  RegisterModeTemplates();
  // The first lambda writes the saved player and the second opens the page, which reads that data.
  Gallery::Add({"DailyCombatDialog", DailyCombatDialog::kTemplate, "Main", [] { Player(5, 3); },
                [] { Daily(1); }, true, 1.4});
  Gallery::Add({"DailyCombatDialog_NoAttempts", DailyCombatDialog::kTemplate, "Main", [] { Player(5, 3); },
                [] { Daily(5); }, true, 1.4});
  Gallery::Add({"AbyssTrailDialog", AbyssTrailDialog::kTemplate, "Main", [] { Player(5, 3); },
                [] { AbyssTrailDialog::Show(); }, true, 1.4});
  Gallery::Add({"AbyssTrailDialog_Boss", AbyssTrailDialog::kTemplate, "Main", [] { Player(4, 3); }, AbyssBoss,
                true, 1.0});
  // Goes through AbyssBoss as well, so the 0 attempts are pictured with a trail already chosen.
  Gallery::Add({"AbyssTrailDialog_NoAttempts", AbyssTrailDialog::kTemplate, "Main", [] { Player(0, 3); },
                AbyssBoss, true, 1.0});
  Gallery::Add({"EndlessModeDialog", EndlessModeDialog::kTemplate, "Main", [] { Player(5, 2); },
                [] { EndlessModeDialog::Show(); }, true, 1.2});
  Gallery::Add({"EndlessModeDialog_NoAttempts", EndlessModeDialog::kTemplate, "Main", [] { Player(5, 0); },
                [] { EndlessModeDialog::Show(); }, true, 1.2});
  // The template named is the tip's, but the page is what gets opened: the tip comes with it
  // because Player stored its guide flag as false.
  Gallery::Add({"DailyCombatTip", DailyCombatDialog::kTip, "Main", [] { Player(5, 3, true); },
                [] { DailyCombatDialog::Show(); }, true, 1.4});
  Gallery::Add({"AbyssTrailTip1", AbyssTrailDialog::kTip1, "Main", [] { Player(5, 3, true); },
                [] { AbyssTrailDialog::Show(); }, true, 1.4});
  // This tip belongs to the view behind a chosen trail, so Show alone, which does for the first
  // tip, is not enough.
  Gallery::Add({"AbyssTrailTip2", AbyssTrailDialog::kTip2, "Main", [] { Player(5, 3, true); }, AbyssBoss, true,
                1.0});
  Gallery::Add({"EndlessTip", EndlessModeDialog::kTip, "Main", [] { Player(5, 3, true); },
                [] { EndlessModeDialog::Show(); }, true, 1.2});
}

}  // namespace UI
