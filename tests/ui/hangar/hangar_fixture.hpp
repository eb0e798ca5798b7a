#pragma once
// A player past the tutorial (or at a tutorial step), with a stored loadout, booted into "Main";
// Open shows the hangar.

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <string>
#include <utility>

#include "framework/json/json_token.hpp"
#include "framework/localization/localized_util.hpp"
#include "framework/security/player_prefs_aes.hpp"
#include "game/data/game_data.hpp"
#include "game/data/plane_controller.hpp"
#include "tests/ui/screens/screens_fixture.hpp"
#include "ui/screens/equipment/display_plane.hpp"
#include "ui/screens/hangar/magazine_dialog.hpp"
#include "ui/toolkit/effects/ugui_grey.hpp"

namespace hangar_test {

namespace Json = VelPlugin::Data::Json;

// One module's saved progress.
struct Module {
  int id;
  int level = 1;
  bool unlocked = true;
  std::initializer_list<int> advanced = {};
};

class HangarTest : public screens_test::ScreensTest {
 protected:
  // The profile: counts by profile member ("TotalCoin", "PlaneDebris1", "Chip1005" ...), the
  // loadout's modules and the ids in use (the kind's first module when not given).
  static void Store(const std::map<std::string, int>& counts, std::initializer_list<Module> modules,
                    std::initializer_list<int> using_ = {}) {
    Json::JObject profile;
    profile.Set("UnlockLevel", 6);
    for (const auto& [member, count] : counts) profile.Set(member, count);
    _Scripts::Utils::SaveJson("DataJson", profile);
    Json::JObject loadout;
    const std::pair<const char*, const char*> kinds[] = {{"PlaneInfoJson", "UsingPlaneId"},
                                                         {"ArmorInfoJson", "UsingArmorId"},
                                                         {"SecondWeaponInfoJson", "UsingSecondWeaponId"},
                                                         {"WingmanInfoJson", "UsingWingmanId"}};
    std::map<int, std::shared_ptr<Json::JObject>> byKind;
    for (const Module& m : modules) {
      auto& kind = byKind[m.id / 1000];
      if (!kind) kind = std::make_shared<Json::JObject>();
      auto saved = std::make_shared<Json::JObject>();
      saved->Set("Level", m.level);
      saved->Set("UnlockStatus", m.unlocked);
      auto levels = std::make_shared<Json::JArray>();
      for (int a : m.advanced) levels->Add(a);
      saved->Set("AdvanceArr", levels);
      kind->Set(std::to_string(m.id), saved);
    }
    const int kindIds[] = {1, 2, 4, 5};
    for (int k = 0; k < 4; ++k)
      if (byKind[kindIds[k]]) loadout.Set(kinds[k].first, byKind[kindIds[k]]);
    for (int id : using_) {
      const int k = id / 1000;
      const int slot = k == 1 ? 0 : k == 2 ? 1 : k == 4 ? 2 : 3;
      loadout.Set(kinds[slot].second, id);
    }
    VelPlugin::Security::PlayerPrefsAES::SetString("AllInfoJson", loadout.ToString());
  }

  // Boots "Main" and waits for the loadout.
  void BootLoaded() {
    Boot();
    for (int i = 0; i < 300 && !(PlaneController::Ins() && PlaneController::Ins()->Loaded()); ++i) Frames(1);
    ASSERT_NE(PlaneController::Ins(), nullptr);
    ASSERT_TRUE(PlaneController::Ins()->Loaded());
  }

  // Boots (tutorial done) and opens the hangar.
  void Open() {
    MarkTutorialDone();
    BootLoaded();
    VelPlugin::UI::UGUIGrey::Init();  // as the game does once its first scene has loaded
    UI::MagazineDialog::Show();
    Frames(2);
    ASSERT_NE(Page(), nullptr);
  }

  static UI::MagazineDialog* Page() { return UI::MagazineDialog::Ins(); }
  static UI::DisplayPlane* Display() { return Page() ? Page()->displayPlane.Get() : nullptr; }
  static bool Shown(const engine::Ref<engine::GameObject>& ref) { return ref.Get() && ref->activeInHierarchy(); }
  template <class C>
  static bool Shown(const engine::Ref<C>& ref) {
    return ref.Get() && ref->gameObject()->activeInHierarchy();
  }
  static std::string Text(const engine::Ref<engine::ui::Text>& ref) { return ref.Get() ? ref->text() : "<none>"; }
  static std::string T(const char* key) { return VelPlugin::Localization::LocalizedUtil::T(key); }
  // A tip with the text of `key` was shown.
  bool Tipped(const char* key) const { return log_.Contains(engine::LogLevel::Info, "[CommonTip] " + T(key)); }

  // The visible cell of module `id` in the current list, or none.
  static UI::MagazineCell* CellOf(int id) {
    UI::MagazineScroller* list = Page() ? Page()->CurrentScroller() : nullptr;
    if (!list) return nullptr;
    for (engine::ViewHolder* holder : list->VisibleHolders())
      if (engine::GameObject* root = holder->root())
        if (auto* cell = root->GetComponent<UI::MagazineCell>(); cell && cell->id() == id) return cell;
    return nullptr;
  }
  static int Level(int planeId) {
    const BaseInfo<PlaneData>* info = PlaneController::Ins()->PlaneInfos.Find(planeId);
    return info ? info->NowLevel() : -1;
  }
};

}  // namespace hangar_test
