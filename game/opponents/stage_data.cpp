/*
 * Copies a stage's two JSON id arrays into vectors through Ids, which keeps order, length and
 * duplicates, so an unreadable element still takes a place.
 */
#include "game/opponents/stage_data.hpp"

namespace {

std::vector<std::int32_t> Ids(const VelPlugin::Data::Json::JArray& array) {
  std::vector<std::int32_t> ids;
  ids.reserve(static_cast<std::size_t>(array.Count()));
  for (const auto& element : array) ids.push_back(element->OptInt(0));
  return ids;
}

}  // namespace

StageData::StageData(const VelPlugin::Data::Json::JArray& enemies, const VelPlugin::Data::Json::JArray& sideEnemies,
                     std::int32_t waves)
    : EnemyIds(Ids(enemies)), ETEnemyIds(Ids(sideEnemies)), Waves(waves) {}
