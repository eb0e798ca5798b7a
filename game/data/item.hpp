#pragma once
// Items: everything the player can own besides equipment, each a numeric id with an amount.
// The id alone fixes the kind, the quality and the picture: currencies and materials in the
// 3000s, merge materials from 3101, equipment chips (equipment id + 30000) and pilot chips
// (pilot id + 36000).
//
// This is the value part of the item; its texts, sprites and held counts come with the bag.

#include <cstdint>

#include "framework/json/json_token.hpp"

enum class ItemType : int {
  None = 3000,
  Coin = 3001,
  Ruby = 3002,
  Spar1 = 3003, MechaDebris1 = 3004, PlaneDebris1 = 3005,
  Spar2 = 3006, MechaDebris2 = 3007, PlaneDebris2 = 3008,
  Spar3 = 3009, MechaDebris3 = 3010, PlaneDebris3 = 3011,
  Spar4 = 3012, MechaDebris4 = 3013, PlaneDebris4 = 3014,
  Spar5 = 3015, MechaDebris5 = 3016, PlaneDebris5 = 3017,
  Player1001 = 3018,
  Strength = 3019,
  MergeChip1 = 3101, MergeChip2 = 3102, MergeChip3 = 3103, MergeChip4 = 3104,
  MergeDrawing1 = 3201, MergeDrawing2 = 3202, MergeDrawing3 = 3203, MergeDrawing4 = 3204,
  Chip1001 = 31001, Chip1002, Chip1003, Chip1004, Chip1005, Chip1006, Chip1007,
  Chip2001 = 32001, Chip2002, Chip2003, Chip2004, Chip2005, Chip2006, Chip2007,
  Chip4001 = 34001, Chip4002, Chip4003, Chip4004, Chip4005, Chip4006, Chip4007,
  Chip5001 = 35001, Chip5002, Chip5003, Chip5004, Chip5005, Chip5006, Chip5007,
  DriverChip0 = 36000, DriverChip1, DriverChip2, DriverChip3, DriverChip4,
};

// True for the 62 ids the enum names.
bool IsItemType(int id);

class Item {
 public:
  Item(ItemType type, int amount = 0) : Item(static_cast<int>(type), amount) {}
  explicit Item(int itemId, int amount = 0);
  // {"ItemId", "Amount"} read leniently: a missing id gives 3000 (None), a missing amount 1.
  explicit Item(const VelPlugin::Data::Json::JToken& item);
  virtual ~Item() = default;

  ItemType Type{};
  int ItemId = 0;
  int IconId = 0;   // the id itself, or for a chip the id modulo 30000
  int Amount = 0;
  int Quality = 0;  // the grade its frame shows
  bool IsChip = false;

  // {"ItemId": ItemId, "Amount": Amount}, in that order.
  VelPlugin::Data::Json::JObjectPtr ToJson() const;
  void ChangeAmount(int change) { Amount += change; }
  void SetDouble() { Amount *= 2; }

  static ItemType TypeByDriverID(int driverId) { return static_cast<ItemType>(driverId + 36000); }
};
