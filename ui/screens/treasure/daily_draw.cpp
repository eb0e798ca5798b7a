/*
 * Refreshes a list in the profile through the member pointers and tests of a DailyDraw, so one
 * routine serves several lists. A list from today that reads is left alone; otherwise a random set
 * is tested, copied, shuffled and stored, and the profile is not touched until the set has passed
 * its test. The two stack helpers go through ModMenu and allow for its absence.
 */
#include "ui/screens/treasure/daily_draw.hpp"

#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "framework/util/time_util.hpp"
#include "ui/screens/menu/mod_menu.hpp"

namespace UI {

namespace Json = VelPlugin::Data::Json;

bool RedrawForToday(const DailyDraw& draw) {
  GameData* data = GameData::Ins();
  if (!data) return false;
  // Both halves must hold to keep the list: one drawn this morning that no longer reads is still
  // replaced.
  if ((data->*draw.time)() >= TimeUtil::TodayStamp() && draw.reads((data->*draw.list)())) return false;
  const Json::JTokenPtr sets = GameData::GetConfig(draw.config);
  const Json::JArrayPtr all = sets ? sets->GetArray() : nullptr;
  if (!all || all->Count() == 0) {
    engine::Log::Warning(draw.noSets);
    return false;
  }
  const Json::JArrayPtr picked = (*all)[engine::Random::Range(0, all->Count())]->GetArray();
  if (!draw.drawable(picked)) {
    engine::Log::Warning(draw.badSet);
    return false;
  }
  std::vector<Json::JTokenPtr> left;
  // The entries are copied, so the stored list holds tokens of its own and not the
  // configuration's.
  for (int i = 0; i < picked->Count(); ++i) left.push_back((*picked)[i]->Copy());
  auto shuffled = std::make_shared<Json::JArray>();
  while (!left.empty()) {
    const int at = engine::Random::Range(0, static_cast<int>(left.size()));
    shuffled->Add(left[static_cast<std::size_t>(at)]);
    left.erase(left.begin() + at);
  }
  (data->*draw.setTime)(TimeUtil::Timestamp());
  (data->*draw.setList)(std::move(shuffled));
  return true;
}

void OverlayOnBackdrop(const char* path) {
  ModMenu* menu = ModMenu::Ins();
  if (!menu) {
    engine::Log::Warning(std::string(path) + ": no screen stack to open it on");
    return;
  }
  menu->Overlay({"UI/AlphaBG", path});
}

bool InTopGroup(const engine::Transform* t) {
  const ModMenu* menu = ModMenu::Ins();
  return menu && t && menu->InTopGroup(t->gameObject());
}

}  // namespace UI
