#pragma once
// The battle fixture with what the battle dialogs' tests look at: the analytics reports the
// desktop side received, its advert answers, the tips shown, and a boss record for the boss
// modes.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/desktop_native_side.hpp"
#include "framework/localization/localized_util.hpp"
#include "game/opponents/boss_info.hpp"
#include "tests/game/battle/battle_fixture.hpp"
#include "ui/screens/battle_dialogs/battle_dialogs.hpp"

namespace dialogstest {

class DialogsTest : public battletest::BattleTest {
 protected:
  ~DialogsTest() override { GameData::IsHard = false; }

  // The plane's first death in a level, until the revival dialog has opened.
  void Die();

  static engine::DesktopNativeSide& Desktop() {
    return dynamic_cast<engine::DesktopNativeSide&>(GameClient::NativeModule::Bridge().Side());
  }
  // The parameters of every report of `event`, in order.
  static std::vector<std::string> Reported(std::string_view event) {
    std::vector<std::string> params;
    for (const auto& report : Desktop().Reports())
      if (report.actionId == event) params.push_back(report.params);
    return params;
  }
  static void UseVideo(bool ready, bool completed) {
    engine::DesktopNativeSettings settings = Desktop().Settings();
    settings.videoReady = ready;
    settings.videoCompleted = completed;
    settings.adSeconds = 0.05;
    Desktop().SetSettings(settings);
  }
  int TipCount(std::string_view key) const {
    int n = 0;
    const std::string line = "[CommonTip] " + VelPlugin::Localization::LocalizedUtil::T(key);
    for (const std::string& m : log_.Messages(engine::LogLevel::Info))
      if (m.find(line) != std::string::npos) ++n;
    return n;
  }
  // A boss record for the boss modes with the given drop and settlement pools (JSON arrays).
  static void SetBoss(bool abyss, const std::string& dropIds = "[101]", const std::string& settlementIds = "[102]") {
    auto boss = std::make_shared<BossInfo>();
    boss->BossId = 1;
    boss->IsFromAbyss = abyss;
    boss->DropIds = std::dynamic_pointer_cast<VelPlugin::Data::Json::JArray>(VelPlugin::Data::Json::JToken::Parse(dropIds));
    boss->SettlementIds =
        std::dynamic_pointer_cast<VelPlugin::Data::Json::JArray>(VelPlugin::Data::Json::JToken::Parse(settlementIds));
    GameData::NowBossInfo = boss;
  }
  // Leaves the plane `share` of its health.
  static void SetHealth(float share) { Plane().curHp = Plane().Hp * share; }
};

inline void DialogsTest::Die() {
  StartBattle(1);
  UntilPlay();
  Plane().ChangePlayerHp(-1000.0f, false);
  ASSERT_LT(FramesUntil([] { return UI::RevivalDialog::Ins() != nullptr; }, 600), 600);
}

}  // namespace dialogstest
