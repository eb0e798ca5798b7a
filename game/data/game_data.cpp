/*
 * Holds the player's progress and the configuration the game runs with. The progress lives in two
 * JSON objects, one general and one for level stars; setters change them in memory, and SaveGame
 * writes them out along with the task store and the loadout. Awake keeps a single profile alive
 * and loads the records, then the configuration. The configuration sits outside the profile
 * object, in one state shared by SetConfigSource, ReloadConfig and GetConfig. Item amounts change
 * through ChangeItemAmount, which sends coins and rubies on to ChangeCurrency.
 */
#include "game/data/game_data.hpp"

#include <algorithm>
#include <cstdlib>

#include "client/host/stat_event.hpp"
#include "engine/core/engine.hpp"
#include "engine/text/format.hpp"
#include "framework/localization/lang_item.hpp"
#include "framework/security/player_prefs_aes.hpp"
#include "framework/util/time_util.hpp"
#include "game/battle/event_manager.hpp"
#include "game/data/common_service.hpp"
#include "client/host/defines.hpp"
#include "game/data/plane_controller.hpp"
#include "game/data/profile_links.hpp"
#include "game/data/record_reader.hpp"
#include "game/data/utils.hpp"

using GameClient::Defines;
using GameClient::StatEvent;
using VelPlugin::Data::Json::JArray;
using VelPlugin::Data::Json::JObject;
using VelPlugin::Data::Json::JObjectPtr;
using VelPlugin::Data::Json::JTokenPtr;

namespace {

constexpr std::string_view kConfigAsset = "Config";

// The configuration starts as an empty object, so a GetConfig before the first ReloadConfig has
// something to look in. While the source is empty, ReloadConfig uses the resource manager.
struct ConfigState {
  game::tables::TextSource source;
  JObjectPtr config = std::make_shared<JObject>();
};

ConfigState& Config() {
  static ConfigState state;
  return state;
}

// The record under `key` as an object (a record of another shape is kept and starts afresh).
JObjectPtr ReadRecord(std::string_view key) { return game::data::RecordReader(key).Object(); }

// What other modules read of the profile; each looks up the live profile at the call.
void ConnectProfile() {
  // These hooks capture nothing and can be called when no profile exists: this one then answers
  // with no level, and SaveProfile does nothing.
  UI::CommonService::UnlockLevel = []() -> std::optional<int> {
    const GameData* profile = GameData::Ins();
    return profile ? std::optional<int>(profile->UnlockLevel()) : std::nullopt;
  };
  VelPlugin::Localization::LanguageSwitch::SaveProfile = [] {
    if (GameData* profile = GameData::Ins()) profile->SaveGame();
  };
}

}  // namespace

// ---- Life ----

void GameData::Awake() {
  if (GameData* live = Ins(); live && live != this) {
    // The flag makes the pause and quit handlers skip the duplicate, which never loads its records
    // and must not save over those of the running profile.
    duplicate_ = true;
    engine::Log::Warning("A second player profile came to life; it removes itself and the running profile stays");
    engine::Destroy(gameObject());
    return;
  }
  interCount_.clear();
  Singleton::Awake();
  engine::DontDestroyOnLoad(gameObject());
  ConnectProfile();
  LoadData();
}

void GameData::OnDestroy() {
  configChange_.Reset();
  Singleton::OnDestroy();
}

void GameData::OnApplicationPause(bool paused) {
  // Only going into the pause saves, not coming back. A system can end a paused app without a quit
  // call, so the stored records are flushed at once.
  if (!paused || duplicate_) return;
  SaveGame();
  VelPlugin::Security::PlayerPrefsAES::Flush();
}

void GameData::OnApplicationQuit() {
  if (!duplicate_) SaveGame();
}

// ---- Persistence ----

void GameData::LoadData() {
  // The key guard runs before the first record is read, and OnConfigChange only when the records
  // and the configuration are both in place.
  game::data::GuardAgainstForeignKey();
  dataJson_ = ReadRecord(Defines::DataJson);
  levelDataJson_ = ReadRecord(Defines::LevelDataJson);
  ReloadConfig();
  OnConfigChange();
  FollowClientConfig();
}

void GameData::SaveGame() {
  _Scripts::Utils::SaveJson(Defines::DataJson, *dataJson_);
  _Scripts::Utils::SaveJson(Defines::LevelDataJson, *levelDataJson_);
  // The task store hook and the plane controller may be absent; their part of the save is then
  // skipped.
  if (game::data::ProfileLinks::SaveTaskStore) game::data::ProfileLinks::SaveTaskStore();
  if (PlaneController* loadout = PlaneController::Ins()) loadout->SaveInfo();
}

// Takes effect at the next ReloadConfig; the configuration already parsed stays in use until then.
void GameData::SetConfigSource(game::tables::TextSource source) { Config().source = std::move(source); }

void GameData::ReloadConfig() {
  ConfigState& state = Config();
  const game::tables::TextSource source = state.source ? state.source : game::tables::ResourceText();
  const std::optional<std::string> text = source(kConfigAsset);
  if (!text) engine::Log::Error("The configuration asset Config is missing; every setting reads its default");
  // Missing text is parsed as empty text, so the old settings do not linger after a failed reload.
  state.config = JObject::OptParse(text ? std::string_view(*text) : std::string_view());
}

JTokenPtr GameData::GetConfig(std::string_view key) { return (*Config().config)[key]; }

// ---- Record members ----

using game::data::RecordReader;

int GameData::ReadInt(std::string_view key, int def) const {
  const RecordReader record(Defines::DataJson, RecordReader::Later{});
  return RecordReader::Int(*dataJson_, key, def);
}

std::int64_t GameData::ReadLong(std::string_view key, std::int64_t def) const {
  const RecordReader record(Defines::DataJson, RecordReader::Later{});
  return RecordReader::Long(*dataJson_, key, def);
}

bool GameData::ReadBool(std::string_view key, bool def) const {
  const RecordReader record(Defines::DataJson, RecordReader::Later{});
  return RecordReader::Bool(*dataJson_, key, def);
}

// Null when the member holds no array; the list getters below differ in what they make of that.
GameData::JArrayPtr GameData::ReadArray(std::string_view key) const { return (*dataJson_)[key]->GetArray(); }

// A record without this member counts as 500 coins. ChangeCurrency repeats the number and must
// agree, or the first change would start from another balance than the one shown.
int GameData::TotalCoin() const { return ReadInt(Defines::TotalCoin, 500); }
void GameData::SetTotalCoin(int value) { dataJson_->Set(Defines::TotalCoin, value); }
int GameData::TotalRuby() const { return ReadInt(Defines::TotalRuby, 0); }
void GameData::SetTotalRuby(int value) { dataJson_->Set(Defines::TotalRuby, value); }
int GameData::RestStrength() const { return ReadInt(Defines::RestStrengthCount, 30); }

// The value is stored before the event, so a listener that calls RestStrength sees the new one. No
// range is applied here; ChangeItemAmount does not let it fall below 0. The statistic goes out
// each time 0 is set, even if it was 0 before.
void GameData::SetRestStrength(int value) {
  dataJson_->Set(Defines::RestStrengthCount, value);
  Game::EventManager::StrengthChanged.Trigger();
  if (RestStrength() == 0) StatEvent::体力.Trigger({{"为0次数", std::int64_t{1}}});
}

int GameData::UnlockLevel() const { return ReadInt(Defines::UnlockLevel, 1); }

void GameData::SetUnlockLevel(int value) {
  // A value at or above the limit is ignored and the old one stays. The board gets the level
  // before the unlocked one: unlocking 8 reports 7.
  if (value >= kUnlockLevelLimit) return;
  if (game::data::ProfileLinks::UpdateBoard) game::data::ProfileLinks::UpdateBoard(game::data::BoardType::Explore, value - 1);
  dataJson_->Set(Defines::UnlockLevel, value);
}

bool GameData::MoveFollow() const { return ReadBool(Defines::MoveFollow, false); }
void GameData::SetMoveFollow(bool value) { dataJson_->Set(Defines::MoveFollow, value); }
int GameData::GuideStep() const { return ReadInt(Defines::GuideStep, 0); }
void GameData::SetGuideStep(int value) { dataJson_->Set(Defines::GuideStep, value); }
int GameData::SignNum() const { return ReadInt(Defines::SignNum, 0); }
void GameData::SetSignNum(int value) { dataJson_->Set(Defines::SignNum, value); }
int GameData::LuckyValue() const { return ReadInt(Defines::LuckyValue, 0); }
void GameData::SetLuckyValue(int value) { dataJson_->Set(Defines::LuckyValue, value); }
int GameData::HuntNum() const { return ReadInt(Defines::HuntNum, 0); }
void GameData::SetHuntNum(int value) { dataJson_->Set(Defines::HuntNum, value); }
int GameData::DailyCombatNum() const { return ReadInt(Defines::DailyCombatNum, 0); }
void GameData::SetDailyCombatNum(int value) { dataJson_->Set(Defines::DailyCombatNum, value); }
bool GameData::GameHelp() const { return ReadBool(Defines::GameHelp, false); }
void GameData::SetGameHelp(bool value) { dataJson_->Set(Defines::GameHelp, value); }
std::int64_t GameData::LuckyItemTime() const { return ReadLong(Defines::LuckyItemTime, 0); }
void GameData::SetLuckyItemTime(std::int64_t value) { dataJson_->Set(Defines::LuckyItemTime, static_cast<long long>(value)); }
std::int64_t GameData::CleanBoxTime() const { return ReadLong(Defines::CleanBoxTime, 0); }
void GameData::SetCleanBoxTime(std::int64_t value) { dataJson_->Set(Defines::CleanBoxTime, static_cast<long long>(value)); }
std::int64_t GameData::TreasureTime() const { return ReadLong(Defines::TreasureTime, 0); }
void GameData::SetTreasureTime(std::int64_t value) { dataJson_->Set(Defines::TreasureTime, static_cast<long long>(value)); }
std::int64_t GameData::GenerateBossTime() const { return ReadLong(Defines::GenerateBossTime, 0); }
void GameData::SetGenerateBossTime(std::int64_t value) {
  dataJson_->Set(Defines::GenerateBossTime, static_cast<long long>(value));
}

// A missing list is created and put in the record before it is returned, so this getter can change
// the record. BoxStatus works the same way.
GameData::JArrayPtr GameData::AlreadySignGift() {
  if (JArrayPtr list = ReadArray(Defines::AlreadySignGift)) return list;
  auto list = std::make_shared<JArray>();
  dataJson_->Set(Defines::AlreadySignGift, list);
  return list;
}

GameData::JArrayPtr GameData::BoxStatus() {
  if (JArrayPtr list = ReadArray(Defines::BoxStatus)) return list;
  auto list = std::make_shared<JArray>();
  dataJson_->Set(Defines::BoxStatus, list);
  return list;
}

// Unlike the other list getters, this one returns null when no list is stored, so callers must
// check.
GameData::JArrayPtr GameData::SignList() const { return ReadArray(Defines::SignList); }
void GameData::SetSignList(JArrayPtr value) { dataJson_->Set(Defines::SignList, std::move(value)); }

// An absent list reads as a new empty one that is not put in the record, so additions to it are
// kept only by passing it to SetTreasureList. LuckyItemList and BossList follow the same rule.
GameData::JArrayPtr GameData::TreasureList() const {
  JArrayPtr list = ReadArray(Defines::TreasureList);
  return list ? list : std::make_shared<JArray>();
}
void GameData::SetTreasureList(JArrayPtr value) { dataJson_->Set(Defines::TreasureList, std::move(value)); }

GameData::JArrayPtr GameData::LuckyItemList() const {
  JArrayPtr list = ReadArray(Defines::LuckyItemList);
  return list ? list : std::make_shared<JArray>();
}
void GameData::SetLuckyItemList(JArrayPtr value) { dataJson_->Set(Defines::LuckyItemList, std::move(value)); }

GameData::JArrayPtr GameData::BossList() const {
  JArrayPtr list = ReadArray(Defines::BossList);
  return list ? list : std::make_shared<JArray>();
}
void GameData::SetBossList(JArrayPtr value) { dataJson_->Set(Defines::BossList, std::move(value)); }

// ---- Items and currencies ----

std::string GameData::ItemMember(int itemId) {
  // The item type's own name; an id the type does not name keeps its decimal text.
  const std::string_view name = ItemTypeName(static_cast<ItemType>(itemId));
  // This text is the key in the saved record, so renaming an item type would leave amounts saved
  // under the old name unread.
  return name.empty() ? std::to_string(itemId) : std::string(name);
}

int GameData::GetItemCount(ItemType type) const {
  switch (type) {
    case ItemType::Coin: return TotalCoin();
    case ItemType::Ruby: return TotalRuby();
    case ItemType::Strength: return RestStrength();
    default: return ReadInt(ItemMember(static_cast<int>(type)), 0);
  }
}

// A negative amount takes away. Spending more than is held is not refused but cut at 0: 3 held and
// -5 leaves 0. A caller that must refuse compares with GetItemCount first.
void GameData::ChangeItemAmount(ItemType type, int amount) {
  switch (type) {
    case ItemType::Coin:
      ChangeCoin(amount);
      return;
    case ItemType::Ruby:
      ChangeRuby(amount);
      return;
    case ItemType::Strength:
      // Stamina stops at 0 like every other count.
      SetRestStrength(static_cast<int>(std::max<std::int64_t>(0, std::int64_t{RestStrength()} + amount)));
      return;
    default: {
      const std::string member = ItemMember(static_cast<int>(type));
      // The sum is formed in 64 bits, so 2147483647 plus 1 is clamped to 2147483647 instead of
      // overflowing.
      const std::int64_t held = ReadInt(member, 0);
      dataJson_->Set(member, static_cast<int>(std::clamp<std::int64_t>(held + amount, 0, INT32_MAX)));
      return;
    }
  }
}

void GameData::ChangeCurrency(std::string_view member, int value, bool coin) {
  // A change of 0 raises no event and no statistic.
  if (value == 0) return;
  const std::int64_t held = ReadInt(member, coin ? 500 : 0);
  dataJson_->Set(member, static_cast<int>(std::clamp<std::int64_t>(held + value, 0, INT32_MAX)));
  (coin ? Game::EventManager::CoinChanged : Game::EventManager::RubyChanged).Trigger();
  // The statistic reports the change asked for, not the one applied: 30 held and -50 stores 0 but
  // reports 50. The value is widened first because the absolute value of the smallest int does not
  // fit an int.
  const std::int64_t amount = std::llabs(static_cast<long long>(value));
  (coin ? StatEvent::金币 : StatEvent::钻石).Trigger({{value > 0 ? "增加" : "减少", amount}});
}

void GameData::ChangeCoin(int value) { ChangeCurrency(Defines::TotalCoin, value, true); }

void GameData::ChangeRuby(int value) { ChangeCurrency(Defines::TotalRuby, value, false); }

// ---- Skills and stars ----

int GameData::GetSkillCount(int skillId) const {
  // A skill without a stored count has 3. SetSkillCount must build the same key, the prefix
  // followed by the id.
  return ReadInt(std::string(Defines::Skill) + std::to_string(skillId), 3);
}

void GameData::SetSkillCount(int skillId, int count) {
  dataJson_->Set(std::string(Defines::Skill) + std::to_string(skillId), count);
}

int GameData::GetLevelStar(int level) const {
  const RecordReader record(Defines::LevelDataJson, RecordReader::Later{});
  return RecordReader::Int(*levelDataJson_, std::to_string(level), 0);
}

void GameData::SetLevelStar(int level, int star) {
  // The best result stays: after 3 stars a 2 is ignored. Equality passes too, so a first result of
  // 0 stars still gives the level a member.
  if (star >= GetLevelStar(level)) levelDataJson_->Set(std::to_string(level), star);
}

// ---- Daily features ----

void GameData::CleanBox() {
  SetCleanBoxTime(UI::TimeUtil::Timestamp());
  // BoxStatus creates the list if the record has none, so Clear has an array to work on.
  BoxStatus()->Clear();
  SetHuntNum(0);
}
