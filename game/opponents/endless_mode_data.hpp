#pragma once
// One floor of the endless mode (a row of the JSON table "EndlessModeData").

#include <string>
#include <vector>

#include "framework/json/json_token.hpp"
#include "game/data/item.hpp"

class EndlessModeData {
 public:
  // Reads every member strictly: a missing member or one of the wrong kind raises the JSON
  // model's error.
  explicit EndlessModeData(const VelPlugin::Data::Json::JToken& row);

  int ID = 0;              // the floor number
  float ControlArgs = 0;   // the floor's strength factor on every enemy's life
  int Level = 0;           // the level whose waves the floor plays
  std::string DropItems;   // item ids separated by ","
  std::string DropCount;   // their amounts, by position
  int DropPool = 0;        // the drop pool of the floor's extra draw

  // One item per position of DropItems with the amount at the same position of DropCount.
  // std::invalid_argument or std::out_of_range when a piece is not a whole number or DropCount
  // is shorter than DropItems.
  std::vector<Item> GetDropItemByStr() const;
};
