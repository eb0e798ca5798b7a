#pragma once
// The game booted into "Main" for a player past the tutorial, with a chosen profile record, and
// the helpers the item and bag tests share.

#include <string>
#include <string_view>

#include "engine/platform/desktop_native_side.hpp"
#include "framework/localization/localized_util.hpp"
#include "game/data/game_data.hpp"
#include "tests/ui/screens/screens_fixture.hpp"
#include "ui/screens/tips/common_tip.hpp"

namespace items_test {

class ItemsTest : public screens_test::ScreensTest {
 protected:
  using JObject = VelPlugin::Data::Json::JObject;

  // Stores the profile `profile` and the flags of a player past the tutorial (the bag's
  // first-visit tips too unless `tips`), then boots.
  void BootWith(const JObject& profile, bool tips = false) {
    JObject common;
    common.Set("IsGuideDone", true);
    common.Set("PackageGuide", !tips);
    common.Set("ItemMergeGuide", !tips);
    _Scripts::Utils::SaveJson(UI::CommonService::kRecord, common);
    _Scripts::Utils::SaveJson("DataJson", profile);
    Boot();
    ASSERT_NE(GameData::Ins(), nullptr);
  }

  static std::string TipText() {
    UI::CommonTip* tip = UI::CommonTip::Ins();
    return tip && tip->content ? tip->content->text() : std::string();
  }
  // How many times the tip of `key` was shown.
  int TipCount(std::string_view key) const {
    int n = 0;
    for (const std::string& line : log_.Messages(engine::LogLevel::Info))
      if (line == "[CommonTip] " + T(key)) ++n;
    return n;
  }
  static std::string T(std::string_view key) { return VelPlugin::Localization::LocalizedUtil::T(key); }
  static int Held(ItemType type) { return GameData::Ins()->GetItemCount(type); }

  engine::DesktopNativeSide& Desktop() {
    return dynamic_cast<engine::DesktopNativeSide&>(GameClient::NativeModule::Bridge().Side());
  }
  // Whether the analytics event `id` was reported with `param` among its parameters.
  bool Reported(std::string_view id, std::string_view param) {
    for (const auto& report : Desktop().Reports())
      if (report.actionId.find(id) != std::string::npos && report.params.find(param) != std::string::npos) return true;
    return false;
  }
  // Frames until the top screen of the main stack is `screen` (at most `limit`).
  bool UntilTop(std::string_view screen, int limit = 120) {
    for (int i = 0; i < limit; ++i) {
      if (TopScreen() == screen) return true;
      Frames(1);
    }
    return TopScreen() == screen;
  }
};

}  // namespace items_test
