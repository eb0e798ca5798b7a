#pragma once
// The game booted into "Main" with chosen pilot records, and the pilot dialog's parts.

#include <initializer_list>
#include <memory>
#include <vector>

#include "framework/json/json_token.hpp"
#include "game/data/driver_service.hpp"
#include "game/data/services.hpp"
#include "tests/ui/items/items_fixture.hpp"
#include "ui/screens/pilot/driver_dialog.hpp"
#include "ui/toolkit/effects/ugui_grey.hpp"

namespace pilot_test {

namespace Json = VelPlugin::Data::Json;

// One pilot's stored record.
struct PilotRecord {
  PilotRecord(int level, bool unlocked, int skillLevel = 1, std::vector<int> advanced = {})
      : level(level), unlocked(unlocked), skillLevel(skillLevel), advanced(std::move(advanced)) {}
  int level;
  bool unlocked;
  int skillLevel;
  std::vector<int> advanced;  // the levels advanced at
};

class PilotTest : public items_test::ItemsTest {
 protected:
  // Boots with the profile `profile`, the pilot records of ids 0.. in order, and pilot
  // `current` in use.
  void StartWith(const JObject& profile, const std::vector<PilotRecord>& pilots, int current = 0) {
    JObject drivers;
    drivers.Set("CurrentDriver", current);
    for (std::size_t id = 0; id < pilots.size(); ++id) {
      const PilotRecord& p = pilots[id];
      auto record = std::make_shared<Json::JObject>();
      record->Set("Level", p.level);
      record->Set("IsUnlock", p.unlocked);
      auto levels = std::make_shared<Json::JArray>();
      for (int at : p.advanced) levels->Add(at);
      record->Set("AdvanceLevel", levels);
      auto skill = std::make_shared<Json::JObject>();
      skill->Set("Level", p.skillLevel);
      record->Set("SkillInfo", skill);
      drivers.Set(std::to_string(id), record);
    }
    _Scripts::Utils::SaveJson("DriverInfo", drivers);
    BootWith(profile);
    VelPlugin::UI::UGUIGrey::Init();  // as the game does once its first scene has loaded
  }
  // Five pilots: 0 and 1 unlocked at level 1, 2 to 4 locked; `coins` coins.
  void StartPlain(int coins, int current = 0) {
    JObject profile;
    profile.Set("UnlockLevel", 6);
    profile.Set("TotalCoin", coins);
    StartWith(profile, {{1, true}, {1, true}, {1, false}, {1, false}, {1, false}}, current);
  }

  // Opens the dialog and lets both lists settle.
  UI::DriverDialog* Open() {
    UI::DriverDialog::Show();
    Settle();
    return UI::DriverDialog::Ins();
  }
  // Frames past a list move (0.2 s) and the next-frame checks after it.
  void Settle() { Frames(20); }

  static UI::DriverService& Drivers() { return *UI::Services::Driver(); }
  static UI::DriverInfo& Pilot(int id) { return *Drivers().GetDriver(id); }

  // The detail cell of row `index`, or none when it is not shown.
  static UI::DriverDetailItem* DetailCell(UI::DriverDialog* dialog, int index) {
    engine::ViewHolder* holder = dialog->detailScroller->HolderOfItem(index);
    return holder && holder->root() ? holder->root()->GetComponent<UI::DriverDetailItem>() : nullptr;
  }
  static UI::DriverItem* IconCell(UI::DriverDialog* dialog, int index) {
    engine::ViewHolder* holder = dialog->scroller->HolderOfItem(index);
    return holder && holder->root() ? holder->root()->GetComponent<UI::DriverItem>() : nullptr;
  }
  static bool Shown(const engine::Ref<engine::GameObject>& object) {
    return object.Get() && object.Get()->activeSelf();
  }
};

}  // namespace pilot_test
