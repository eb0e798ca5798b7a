// The gallery's pictures of the hangar: the page as it opens, and on each tab a locked piece,
// a piece at the maximum level and a piece with an advance open.
#include <string>

#include "framework/json/json_token.hpp"
#include "framework/security/player_prefs_aes.hpp"
#include "game/data/common_service.hpp"
#include "game/data/utils.hpp"
#include "ui/screens/hangar/magazine_dialog.hpp"
#include "ui/screens/kit/gallery.hpp"
#include "ui/toolkit/effects/ugui_grey.hpp"

namespace UI {

namespace {

namespace Json = VelPlugin::Data::Json;

struct Tab {
  ModuleType type;
  const char* name;
  const char* member;  // of the loadout record
  const char* usingMember;
  int first;  // the kind's first module id
};

constexpr Tab kTabs[] = {
    {ModuleType::Player, "Plane", "PlaneInfoJson", "UsingPlaneId", 1001},
    {ModuleType::Armor, "Armor", "ArmorInfoJson", "UsingArmorId", 2001},
    {ModuleType::SecondWeapon, "SecondWeapon", "SecondWeaponInfoJson", "UsingSecondWeaponId", 4001},
    {ModuleType::Wingman, "Wingman", "WingmanInfoJson", "UsingWingmanId", 5001},
};

// A player past the tutorial with coins, diamonds, some materials and 12 chips of each kind's
// fifth module; the kind's second module is in use at `level` (advanced at the levels of
// `advanced`), its first module at level 7.
void Player(int level, std::initializer_list<int> advanced) {
  Json::JObject common;
  common.Set("IsGuideDone", true);
  _Scripts::Utils::SaveJson(CommonService::kRecord, common);
  Json::JObject profile;
  profile.Set("UnlockLevel", 12);
  profile.Set("TotalCoin", 42000);
  profile.Set("TotalRuby", 350);
  for (const char* held : {"PlaneDebris1", "MechaDebris1", "Spar1", "PlaneDebris2", "Spar3"}) profile.Set(held, 6);
  for (const char* chip : {"Chip1005", "Chip2005", "Chip4005", "Chip5005"}) profile.Set(chip, 12);
  _Scripts::Utils::SaveJson("DataJson", profile);

  Json::JObject loadout;
  for (const Tab& tab : kTabs) {
    loadout.Set(tab.usingMember, tab.first + 1);
    auto kind = std::make_shared<Json::JObject>();
    auto first = std::make_shared<Json::JObject>();
    first->Set("Level", 7);
    first->Set("UnlockStatus", true);
    kind->Set(std::to_string(tab.first), first);
    auto second = std::make_shared<Json::JObject>();
    second->Set("Level", level);
    second->Set("UnlockStatus", true);
    auto levels = std::make_shared<Json::JArray>();
    for (int a : advanced) levels->Add(a);
    second->Set("AdvanceArr", levels);
    kind->Set(std::to_string(tab.first + 1), second);
    loadout.Set(tab.member, kind);
  }
  VelPlugin::Security::PlayerPrefsAES::SetString("AllInfoJson", loadout.ToString());
}

// Opens the hangar on `type`, showing module `id` (0: the one in use).
void Open(ModuleType type, int id) {
  VelPlugin::UI::UGUIGrey::Init();  // as the game does once its first scene has loaded
  MagazineDialog::Show();
  MagazineDialog* page = MagazineDialog::Ins();
  if (!page) return;
  if (type != ModuleType::Player) page->MagazineItemClick(type);
  if (id == 0) return;
  page->ScrollTo(id, 0.0f);
  page->SwitchItem(id);
}

}  // namespace

void RegisterHangarGalleryEntries() {
  Gallery::AddNonScreen(MagazineDialog::kUpgradeEffect);
  for (const char* cell : {MagazineDialog::kPlaneItem, MagazineDialog::kArmorItem, MagazineDialog::kSecondWeaponItem,
                           MagazineDialog::kWingmanItem})
    Gallery::AddNonScreen(cell);
  constexpr double kSettled = 1.6;  // the models risen and the total counted up
  Gallery::Add({"MagazineDialog", MagazineDialog::kTemplate, "Main", [] { Player(12, {10}); },
                [] { Open(ModuleType::Player, 0); }, true, kSettled});
  for (const Tab& tab : kTabs) {
    const std::string name = std::string("MagazineDialog_") + tab.name;
    const ModuleType type = tab.type;
    const int locked = tab.first + 4;  // unlocked by 30 chips: "12 / 30"
    Gallery::Add({name + "_Locked", MagazineDialog::kTemplate, "Main", [] { Player(12, {10}); },
                  [type, locked] { Open(type, locked); }, true, kSettled});
    Gallery::Add({name + "_Max", MagazineDialog::kTemplate, "Main", [] { Player(50, {10, 20, 30, 40}); },
                  [type] { Open(type, 0); }, true, kSettled});
    Gallery::Add({name + "_Advance", MagazineDialog::kTemplate, "Main", [] { Player(20, {10}); },
                  [type] { Open(type, 0); }, true, kSettled});
  }
}

}  // namespace UI
