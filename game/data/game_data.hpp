#pragma once
// GameData: the player profile, a scene component reached as GameData::Ins(). It keeps the
// player's currencies, stamina, unlocked level, held items, battle-skill charges and the
// counters, stamps and lists of the daily features in the record "DataJson", and the best stars
// per level in "LevelDataJson" (member = level as decimal text, value = stars). Changes are
// made in the records in memory; the store sees them only at SaveGame.
//
// "DataJson" members appear in the order in which they were first set; a missing member reads
// as its default and numbers are read leniently (the text "12" reads as 12):
//   TotalCoin 500, TotalRuby 0, RestStrengthCount 30, UnlockLevel 1, MoveFollow false,
//   GuideStep 0, SignNum 0, LuckyValue 0, HuntNum 0, DailyCombatNum 0, GameHelp false,
//   LuckyItemTime / CleanBoxTime / TreasureTime / GenerateBossTime 0 (Unix seconds),
//   the lists AlreadySignGift, BoxStatus, SignList, TreasureList, LuckyItemList, BossList,
//   "Skill_<id>" 3 (charges of a plane's battle skill), and one member per item type named by
//   the type ("Spar1" for 3003, "Chip1001" for 31001; an id the type does not name by its
//   decimal text), default 0. Coins (3001), diamonds (3002) and stamina (3019) are TotalCoin,
//   TotalRuby and RestStrengthCount.
//
// Every stored count changes through ChangeItemAmount, ChangeCoin and ChangeRuby and never goes
// below 0; callers check with CheckItemAmount before they spend.
//
// The profile also holds the static configuration object (the text asset "Config"; per-module
// equipment settings under "PlaneConfig" and the daily features' tables), the pacing of
// interstitial adverts from the client configuration's "InterAd" object (placement -> show at
// every n-th request, 10 for an unlisted placement; counters in memory only), and the choice of
// the next battle (PlayLevel, IsHard, NowBossInfo).
//
// Life: the client host must exist before the profile comes to life (it reads and follows the
// client configuration). One profile lives for the whole run: its object is kept across scene
// loads, and a second profile that comes to life while one lives removes its own object, so
// what the running profile holds is never replaced by an older stored state. It saves when the
// application pauses (then also committing the store to disk) and when it quits; the screens
// save it before a battle, and the language switch (LanguageSwitch::SaveProfile, which the
// profile sets, as it sets CommonService::UnlockLevel) when the player picks a language.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "client/host/signal.hpp"
#include "framework/json/json_token.hpp"
#include "framework/util/singleton.hpp"
#include "game/data/item.hpp"
#include "game/data/json_table.hpp"

// The record of one boss of the boss challenges; the profile only keeps a reference to it.
class BossInfo;

class GameData : public Singleton<GameData> {
 public:
  using JToken = VelPlugin::Data::Json::JToken;
  using JTokenPtr = VelPlugin::Data::Json::JTokenPtr;
  using JObjectPtr = VelPlugin::Data::Json::JObjectPtr;
  using JArrayPtr = VelPlugin::Data::Json::JArrayPtr;

  // The diamonds a watched free-diamond video gives.
  static constexpr int WatchAdRuby = 30;
  static constexpr int WatchAdCoin = 3000;
  // An unlocked level at or above this is ignored.
  static constexpr int kUnlockLevelLimit = 501;

  // The next battle; not saved.
  static inline int PlayLevel = 0;
  static inline bool IsHard = false;
  static inline std::shared_ptr<BossInfo> NowBossInfo;

  // ---- "DataJson" ----
  int TotalCoin() const;
  void SetTotalCoin(int value);
  int TotalRuby() const;
  void SetTotalRuby(int value);
  int RestStrength() const;
  // Stores the value, then triggers StrengthChanged; a stored 0 also reports "体力".
  void SetRestStrength(int value);
  int UnlockLevel() const;
  // A value of 501 or more is ignored; otherwise value - 1 goes to the Explore leaderboard and
  // the value is stored.
  void SetUnlockLevel(int value);
  bool MoveFollow() const;
  void SetMoveFollow(bool value);
  int GuideStep() const;
  void SetGuideStep(int value);
  int SignNum() const;
  void SetSignNum(int value);
  int LuckyValue() const;
  void SetLuckyValue(int value);
  int HuntNum() const;
  void SetHuntNum(int value);
  int DailyCombatNum() const;
  void SetDailyCombatNum(int value);
  bool GameHelp() const;
  void SetGameHelp(bool value);
  std::int64_t LuckyItemTime() const;
  void SetLuckyItemTime(std::int64_t value);
  std::int64_t CleanBoxTime() const;
  void SetCleanBoxTime(std::int64_t value);
  std::int64_t TreasureTime() const;
  void SetTreasureTime(std::int64_t value);
  std::int64_t GenerateBossTime() const;
  void SetGenerateBossTime(std::int64_t value);
  // The stored array; a missing one (or one that is no array) is stored as a new empty array
  // first, so changes to the returned array are part of the profile.
  JArrayPtr AlreadySignGift();
  JArrayPtr BoxStatus();
  // The stored array, or none.
  JArrayPtr SignList() const;
  void SetSignList(JArrayPtr value);
  // The stored array, or a new empty array that is not stored.
  JArrayPtr TreasureList() const;
  void SetTreasureList(JArrayPtr value);
  JArrayPtr LuckyItemList() const;
  void SetLuckyItemList(JArrayPtr value);
  JArrayPtr BossList() const;
  void SetBossList(JArrayPtr value);

  // ---- Items and currencies ----
  int GetItemCount(ItemType type) const;
  int GetItemCount(int itemId) const { return GetItemCount(static_cast<ItemType>(itemId)); }
  bool CheckItemAmount(ItemType type, int amount) const { return GetItemCount(type) >= amount; }
  // Adds `amount` (negative to remove): coins and diamonds through ChangeCoin / ChangeRuby,
  // stamina through SetRestStrength, any other item on its member; every count stops at 0.
  void ChangeItemAmount(ItemType type, int amount);
  void ChangeItemAmount(const Item& item, bool add) { ChangeItemAmount(item.Type, add ? item.Amount : -item.Amount); }
  // 0 does nothing. Otherwise adds the value (the result stops at 0), triggers CoinChanged and
  // reports "金币" with "增加" or "减少" = the requested amount.
  void ChangeCoin(int value);
  // The same on TotalRuby, RubyChanged and "钻石".
  void ChangeRuby(int value);
  // The record member that keeps the count of an item id.
  static std::string ItemMember(int itemId);

  // ---- Skills and stars ----
  int GetSkillCount(int skillId) const;
  void SetSkillCount(int skillId, int count);
  int GetLevelStar(int level) const;
  // Stores `star` when it is at least the stored value.
  void SetLevelStar(int level, int star);

  // ---- Daily features ----
  // CleanBoxTime = now, BoxStatus emptied in place, HuntNum = 0.
  void CleanBox();

  // ---- Configuration and adverts ----
  // The member `key` of the configuration object; the none node when it lacks it.
  static JTokenPtr GetConfig(std::string_view key);
  // Whether an interstitial may be shown now for the placement.
  bool CanShowInter(std::string_view placement);
  // Re-reads "InterAd" of the client configuration.
  void OnConfigChange();

  // ---- Persistence ----
  // "DataJson", "LevelDataJson", the task store, then the loadout's "AllInfoJson".
  void SaveGame();
  void LoadData();

  // The records in memory.
  const JObjectPtr& DataJson() const { return dataJson_; }
  const JObjectPtr& LevelDataJson() const { return levelDataJson_; }

  // Where the text asset "Config" is read; none restores the resource loader (downloaded
  // patches first, then the shipped resources).
  static void SetConfigSource(game::tables::TextSource source);
  // Reads the configuration object again from its source.
  static void ReloadConfig();

 protected:
  void Awake() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 private:
  int ReadInt(std::string_view key, int def) const;
  std::int64_t ReadLong(std::string_view key, std::int64_t def) const;
  bool ReadBool(std::string_view key, bool def) const;
  JArrayPtr ReadArray(std::string_view key) const;
  // Subscribes OnConfigChange to the client configuration's changes.
  void FollowClientConfig();
  // Either currency: adds, clamps, triggers and reports.
  void ChangeCurrency(std::string_view member, int value, bool coin);

  JObjectPtr dataJson_;
  JObjectPtr levelDataJson_;
  std::unordered_map<std::string, int> interCount_;
  JObjectPtr interTargetCount_;
  GameClient::Subscription configChange_;
  bool duplicate_ = false;
};
