#pragma once
// The mode pages over a booted "Main": a player with every mode open and chosen attempts, the
// tips shown, and the desktop side's advert answers.

#include <functional>
#include <string>
#include <string_view>

#include "engine/platform/desktop_native_side.hpp"
#include "framework/json/json_token.hpp"
#include "framework/localization/localized_util.hpp"
#include "framework/security/player_prefs_aes.hpp"
#include "framework/util/time_util.hpp"
#include "game/data/game_data.hpp"
#include "game/data/json_table.hpp"
#include "game/data/services.hpp"
#include "game/opponents/modes/abyss_trail.hpp"
#include "game/opponents/modes/daily_combat.hpp"
#include "game/opponents/modes/endless_mode.hpp"
#include "tests/ui/screens/screens_fixture.hpp"
#include "ui/screens/tips/common_tip.hpp"

namespace modestest {

struct Profile {
  int unlock = 40;
  int rubies = 100;
  int dailyUsed = 0;   // today's daily attempts used
  int abyssLeft = 5;   // today's abyss attempts left
  int endlessLeft = 3; // today's endless attempts left
  bool endlessReset = false;
  bool tips = false;   // the first-visit tips are still to come
};

class ModesTest : public screens_test::ScreensTest {
 protected:
  ModesTest() {
    AbyssTrailMod::Reset();
    EndlessModeMod::Reset();
    GameData::NowBossInfo.reset();
  }
  ~ModesTest() override {
    AbyssTrailMod::Reset();
    EndlessModeMod::Reset();
    GameData::NowBossInfo.reset();
    MiscConfig::Reset();
  }

  // Stores the profile, boots "Main" and waits for the services.
  void Open(const Profile& p) {
    namespace Json = VelPlugin::Data::Json;
    using VelPlugin::Security::PlayerPrefsAES;
    Json::JObject common;
    common.Set("IsGuideDone", true);
    common.Set("DailyCombatGuide", !p.tips);
    common.Set("AbyssTrailGuide", !p.tips);
    common.Set("EndlessGuide", !p.tips);
    _Scripts::Utils::SaveJson(UI::CommonService::kRecord, common);
    Json::JObject data;
    data.Set("UnlockLevel", p.unlock);
    data.Set("TotalRuby", p.rubies);
    _Scripts::Utils::SaveJson("DataJson", data);
    PlayerPrefsAES::SetLong(AbyssTrailMod::DataTimeKey, UI::TimeUtil::TodayTicks());
    PlayerPrefsAES::SetInt(AbyssTrailMod::RemainTimesKey, p.abyssLeft);
    PlayerPrefsAES::SetLong(EndlessModeMod::DataTimeKey, UI::TimeUtil::TodayTicks());
    PlayerPrefsAES::SetInt(EndlessModeMod::RemainTimesKey, p.endlessLeft);
    PlayerPrefsAES::SetBool(EndlessModeMod::IsReset, p.endlessReset);
    Boot();
    ASSERT_TRUE(Until([] { return UI::Services::Driver() != nullptr && UI::Services::GameConfigLoader() != nullptr; }));
    ASSERT_NE(GameData::Ins(), nullptr);
    // Today's bosses are made first (which starts the day's count afresh), then the attempts
    // used are set.
    DailyCombat::Ensure();
    GameData::Ins()->SetDailyCombatNum(p.dailyUsed);
  }

  // Frames until `done` holds, at most `limit`; whether it did.
  bool Until(const std::function<bool()>& done, int limit = 1200) {
    for (int i = 0; i < limit && !done(); ++i) Frames(1);
    return done();
  }

  static std::string TipText() {
    UI::CommonTip* tip = UI::CommonTip::Ins();
    return tip && tip->content ? tip->content->text() : std::string();
  }
  // Clears the tip shown, so the next one can be told from it.
  static void ClearTip() {
    if (UI::CommonTip* tip = UI::CommonTip::Ins())
      if (tip->content) tip->content->SetText("");
  }
  static std::string T(std::string_view key) { return VelPlugin::Localization::LocalizedUtil::T(key); }

  static engine::DesktopNativeSide& Desktop() {
    return dynamic_cast<engine::DesktopNativeSide&>(GameClient::NativeModule::Bridge().Side());
  }
  static void UseVideo(bool ready, bool completed) {
    engine::DesktopNativeSettings settings = Desktop().Settings();
    settings.videoReady = ready;
    settings.videoCompleted = completed;
    settings.adSeconds = 0.05;
    Desktop().SetSettings(settings);
  }
  static bool On(const engine::Ref<engine::GameObject>& go) { return go.Get() && go.Get()->activeSelf(); }
};

}  // namespace modestest
