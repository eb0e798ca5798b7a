#pragma once
// One stage of a level: the enemy rows its formations may draw from and its number of waves.

#include <cstdint>
#include <vector>

#include "framework/json/json_token.hpp"

class StageData {
 public:
  // Each element of the two arrays is read leniently as an int (numbers and numeric text give
  // their value, anything else 0).
  StageData(const VelPlugin::Data::Json::JArray& enemies, const VelPlugin::Data::Json::JArray& sideEnemies,
            std::int32_t waves);

  std::vector<std::int32_t> EnemyIds;    // rows of "Enemies" the main formations use
  std::vector<std::int32_t> ETEnemyIds;  // rows of "Enemies" the timed side formations use
  std::int32_t Waves = 0;                // wave steps of the stage
};
