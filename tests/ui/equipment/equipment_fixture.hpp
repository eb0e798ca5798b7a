#pragma once
// "Main" booted for a player past the tutorial with a chosen profile, and a stand-alone
// DisplayPlane built from its template part (outside any hangar page).

#include <string>
#include <string_view>

#include "framework/localization/localized_util.hpp"
#include "game/data/game_data.hpp"
#include "game/data/plane_controller.hpp"
#include "tests/ui/screens/screens_fixture.hpp"
#include "ui/screens/equipment/display_plane.hpp"
#include "ui/screens/kit/kit.hpp"

namespace equipment_test {

class EquipmentTest : public screens_test::ScreensTest {
 protected:
  using JObject = VelPlugin::Data::Json::JObject;

  // Stores `profile` (and the loadout `loadout` when given) for a player past the tutorial,
  // then boots "Main".
  void BootWith(const JObject& profile, const JObject* loadout = nullptr) {
    MarkTutorialDone();
    _Scripts::Utils::SaveJson("DataJson", profile);
    if (loadout) _Scripts::Utils::SaveJson("AllInfoJson", *loadout);
    Boot();
    ASSERT_NE(GameData::Ins(), nullptr);
    ASSERT_NE(PlaneController::Ins(), nullptr);
    ASSERT_TRUE(PlaneController::Ins()->Loaded());
  }

  // A fresh DisplayPlane under a holder of its own.
  UI::DisplayPlane* MakeDisplay() {
    holder_ = engine::GameObject::Create("EquipmentTest");
    engine::RectTransform::AddTo(holder_);
    UI::Kit kit(*holder_, "UI/EquipmentTest");
    return UI::DisplayPlane::Build(kit, holder_);
  }

  int WarningsWith(std::string_view part) const {
    int n = 0;
    for (const std::string& line : log_.Messages(engine::LogLevel::Warning))
      if (line.find(part) != std::string::npos) ++n;
    return n;
  }
  static std::string T(std::string_view key) { return VelPlugin::Localization::LocalizedUtil::T(key); }

  engine::GameObject* holder_ = nullptr;
};

}  // namespace equipment_test
