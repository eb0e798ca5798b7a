// The gallery's pictures of the pilot dialog and the skill popups.
#include <memory>
#include <string>

#include "framework/json/json_token.hpp"
#include "game/data/common_service.hpp"
#include "game/data/driver_service.hpp"
#include "game/data/plane_controller.hpp"
#include "game/data/services.hpp"
#include "game/data/utils.hpp"
#include "ui/screens/kit/gallery.hpp"
#include "ui/screens/pilot/driver_dialog.hpp"
#include "ui/screens/pilot/skill_detail.hpp"
#include "ui/toolkit/effects/ugui_grey.hpp"

namespace UI {

namespace {

namespace Json = VelPlugin::Data::Json;

// One pilot's stored record.
Json::JObjectPtr Pilot(int level, bool unlocked, int skillLevel, std::initializer_list<int> advanced = {}) {
  // The advance list is written even when it is empty, so the record has the same four keys for a
  // locked pilot as for a trained one. Pilot(12, true, 3, {10}) gives Level 12, AdvanceLevel [10]
  // and SkillInfo.Level 3; the two Level values are separate.
  auto record = std::make_shared<Json::JObject>();
  record->Set("Level", level);
  record->Set("IsUnlock", unlocked);
  auto levels = std::make_shared<Json::JArray>();
  for (int at : advanced) levels->Add(at);
  record->Set("AdvanceLevel", levels);
  auto skill = std::make_shared<Json::JObject>();
  skill->Set("Level", skillLevel);
  record->Set("SkillInfo", skill);
  return record;
}

// A player past the tutorial with coins, diamonds and skill books; pilot 0 in use at level 12
// (advanced at 10), pilot 1 at level 10 waiting for its advance, pilot 4 at the top level with
// its skill at the top; pilots 2 and 3 locked.
void Player() {
  Json::JObject common;
  common.Set("IsGuideDone", true);
  _Scripts::Utils::SaveJson(CommonService::kRecord, common);
  Json::JObject profile;
  profile.Set("UnlockLevel", 6);
  profile.Set("TotalCoin", 86000);
  profile.Set("TotalRuby", 240);
  profile.Set("MergeDrawing1", 12);
  profile.Set("DriverChip1", 14);
  _Scripts::Utils::SaveJson("DataJson", profile);
  Json::JObject drivers;
  drivers.Set("CurrentDriver", 0);
  drivers.Set("0", Pilot(12, true, 3, {10}));
  // Level 10 with an empty advance list is what leaves this pilot waiting. Pilot 0 has 10 on its
  // list and so can stand at 12.
  drivers.Set("1", Pilot(10, true, 1));
  drivers.Set("2", Pilot(1, false, 1));
  drivers.Set("3", Pilot(1, false, 1));
  drivers.Set("4", Pilot(50, true, 10, {10, 20, 30, 40}));
  _Scripts::Utils::SaveJson("DriverInfo", drivers);
}

// Opens the dialog and moves both lists to pilot `index`.
void OpenAt(int index) {
  DriverDialog::Show();
  DriverDialog* dialog = DriverDialog::Ins();
  DriverService* drivers = Services::Driver();
  // Index 0 leaves the dialog as Show opened it.
  if (!dialog || !drivers || index == 0) return;
  const std::vector<DriverInfo*> infos = drivers->DriverInfos();
  // The index is a position in the service's list and must not be negative: with five pilots 4
  // passes and 5 returns.
  if (index >= static_cast<int>(infos.size())) return;
  // The dialog may have no scroller, so that move is optional; the switch below is made either
  // way.
  if (DriverScroller* list = dialog->scroller.Get()) list->MoveTo(index);
  dialog->SwitchDriver(index, false, infos[static_cast<std::size_t>(index)]);
}

// Points into the service's own pilot record, so callers use it at once and don't keep it. Null
// without the service or without that pilot, and the entries then open no popup.
DriverSkillInfo* Skill(int pilot) {
  DriverService* drivers = Services::Driver();
  DriverInfo* info = drivers ? drivers->GetDriver(pilot) : nullptr;
  return info ? &info->SkillInfo : nullptr;
}

}  // namespace

// Entries that share a template differ by name and by the action that opens them. Services and
// pilots are looked up inside the actions, so they are read when an entry is opened and not when
// it is registered.
void RegisterPilotGalleryEntries() {
  Gallery::AddNonScreen(DriverItem::kTemplate);
  Gallery::AddNonScreen(DriverDetailItem::kTemplate);
  Gallery::Add({"DriverDialog", DriverDialog::kTemplate, "Main", Player, [] { OpenAt(0); }});
  Gallery::Add({"DriverDialog_Advance", DriverDialog::kTemplate, "Main", Player, [] { OpenAt(1); }});
  Gallery::Add({"DriverDialog_Locked", DriverDialog::kTemplate, "Main", Player, [] { OpenAt(2); }});
  // Index 4 and not 3, since pilot 3 is locked just as pilot 2 is.
  Gallery::Add({"DriverDialog_Max", DriverDialog::kTemplate, "Main", Player, [] { OpenAt(4); }});
  Gallery::Add({"SkillDetail_Pilot", SkillDetail::kTemplate, "Main", Player, [] {
                  if (DriverSkillInfo* skill = Skill(0)) SkillDetail::Show(*skill);
                }});
  Gallery::Add({"SkillDetail_Plane", SkillDetail::kTemplate, "Main", Player, [] {
                  PlaneController* planes = PlaneController::Ins();
                  if (BaseInfo<PlaneData>* plane = planes ? planes->UsingPlane() : nullptr)
                    SkillDetail::Show(SkillInfo(plane->Data));
                }});
  // Pilot 0's skill is at level 3, so the popup has a next level to describe; pilot 4's is already
  // at the top.
  Gallery::Add({"SkillUpgradeResult_Won", SkillUpgradeResult::kTemplate, "Main", Player, [] {
                  if (DriverSkillInfo* skill = Skill(0)) SkillUpgradeResult::Show(true, *skill);
                }});
  // The lost popup greys its title and skill, so the grey effect is set up before Show.
  Gallery::Add({"SkillUpgradeResult_Lost", SkillUpgradeResult::kTemplate, "Main", Player, [] {
                  VelPlugin::UI::UGUIGrey::Init();  // as the game does once its first scene has loaded
                  if (DriverSkillInfo* skill = Skill(0)) SkillUpgradeResult::Show(false, *skill);
                }});
}

}  // namespace UI
