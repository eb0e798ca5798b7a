#include "ui/screens/kit/gallery.hpp"

#include <algorithm>

#include "client/services/zbpass_ui.hpp"
#include "framework/json/json_token.hpp"
#include "framework/localization/localized_util.hpp"
#include "game/battle/wings/weapons_gallery.hpp"
#include "game/data/common_service.hpp"
#include "game/data/utils.hpp"
#include "game/opponents/background/background_gallery.hpp"
#include "game/opponents/boss/boss_gallery.hpp"
#include "game/opponents/formations/formation_gallery.hpp"
#include "ui/screens/bag/package_dialog.hpp"
#include "ui/screens/battle_dialogs/battle_gallery.hpp"
#include "ui/screens/daily/daily_gallery.hpp"
#include "ui/screens/equipment/equipment_gallery.hpp"
#include "ui/screens/explore/explore_gallery.hpp"
#include "ui/screens/hangar/magazine_dialog.hpp"
#include "ui/screens/home/home_controller.hpp"
#include "ui/screens/home/home_gallery.hpp"
#include "ui/screens/pilot/driver_dialog.hpp"
#include "ui/screens/modes/mode_templates.hpp"
#include "ui/screens/tips/common_tip.hpp"
#include "ui/screens/treasure/treasure_dialog.hpp"

namespace UI {

namespace {
std::vector<GalleryEntry>& EntryList() {
  static std::vector<GalleryEntry> entries;
  return entries;
}
std::vector<std::string>& NonScreenList() {
  static std::vector<std::string> list;
  return list;
}

void TutorialDone() {
  VelPlugin::Data::Json::JObject record;
  record.Set("IsGuideDone", true);
  _Scripts::Utils::SaveJson(CommonService::kRecord, record);
}
}  // namespace

void Gallery::Add(GalleryEntry entry) {
  auto& entries = EntryList();
  auto same = std::find_if(entries.begin(), entries.end(), [&](const GalleryEntry& e) { return e.name == entry.name; });
  if (same != entries.end()) {
    *same = std::move(entry);
  } else {
    entries.push_back(std::move(entry));
  }
}

const std::vector<GalleryEntry>& Gallery::Entries() { return EntryList(); }

void Gallery::AddNonScreen(std::string templatePath) {
  auto& list = NonScreenList();
  if (std::find(list.begin(), list.end(), templatePath) == list.end()) list.push_back(std::move(templatePath));
}

const std::vector<std::string>& Gallery::NonScreens() { return NonScreenList(); }

void Gallery::RegisterEntries() {
  // The dialogs' backdrop.
  AddNonScreen("UI/AlphaBG");
  HomeGallery::RegisterEntries();
  Add({"CommonTip", CommonTip::kTemplate, "Main", TutorialDone,
       [] { CommonTip::Show(VelPlugin::Localization::LocalizedUtil::T("NoEnoughCoin")); }, true, 1.0});
  RegisterExploreGalleryEntries();
  GameClient::ZBPassUI::RegisterGalleryEntries();
  RegisterBagGalleryEntries();  // the bag and the item dialogs
  RegisterDailyGalleryEntries();  // sign-in, gifts, tasks and achievements, settings
  Game::RegisterWeaponsGalleryEntries();
  Game::RegisterBackgroundGalleryEntries();
  RegisterBattleDialogGallery();
  Game::BossGallery::RegisterEntries();
  Game::FormationGallery::RegisterEntries();
  RegisterTreasureGalleryEntries();  // the treasure hunt, the lucky wheel and the leaderboards
  RegisterEquipmentGalleryEntries();  // the equipment catalogue and the hangar's widgets
  RegisterPilotGalleryEntries();  // the pilot dialog and the skill popups
  RegisterHangarGalleryEntries();  // the hangar's tabs with locked, maximum and advanceable pieces
  RegisterModesGalleryEntries();  // the daily boss, the abyss trial, the endless mode and their tips
}

}  // namespace UI
