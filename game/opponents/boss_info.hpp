#pragma once
// BossInfo: the record of one boss of the boss challenges (daily combat and abyss trial). The
// battle only tells whether one is set (GameData.NowBossInfo: a boss fight) and hands it to
// BossSpawnController. What stands here is the boss template's number; the record's fields,
// its generation and its JSON form come with the challenge modes.

class BossInfo {
 public:
  virtual ~BossInfo() = default;
  int BossId = 0;
};
