#pragma once
// BossInfo: the record of one boss of the boss challenges (daily combat and abyss trial). The
// battle only tells whether one is set (GameData.NowBossInfo: a boss fight) and hands it to
// BossSpawnController. What stands here is the boss template's number and what the result
// dialogs read after the fight (the drop and settlement pool ids, the abyss flag); the other
// fields, the generation and the JSON form come with the challenge modes.

#include "framework/json/json_token.hpp"

class BossInfo {
 public:
  using JArrayPtr = VelPlugin::Data::Json::JArrayPtr;

  virtual ~BossInfo() = default;
  int BossId = 0;
  // Warehouse ids: the card flip after the fight draws one.
  JArrayPtr SettlementIds;
  // Drop ids: the boss result dialog draws one and three items from it.
  JArrayPtr DropIds;
  bool IsFromAbyss = false;
};
