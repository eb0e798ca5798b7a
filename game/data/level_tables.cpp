/*
 * Turns rows of the level, enemy and boss tables into objects the game can use. Each Columns()
 * function binds column names to members, and cells that hold lists stay raw text until a reader
 * asks for them. LevelTask and BossUseWeapons parse on the first call and keep the result, so a
 * later change to the text members does not reach them, while StageData and RewardIdArr parse
 * again on each call. Task texts are first built as a key with arguments and then localized.
 */
#include "game/data/level_tables.hpp"

#include <cmath>
#include <limits>
#include <span>
#include <stdexcept>
#include <string_view>

#include "engine/core/log.hpp"
#include "framework/localization/localized_util.hpp"
#include "game/data/game_data.hpp"

using game::tables::ColumnTable;
using game::tables::Field;
using VelPlugin::Data::Json::JArray;
using VelPlugin::Data::Json::JArrayPtr;

LevelTaskData::LevelTaskData(const VelPlugin::Data::Json::JToken& task, ItemType itemType, int amount)
    : Type(task[0]->OptEnum(LevelTaskType::None)), Value(task[1]->OptFloat(0)), Reward(itemType, amount) {}

std::string LevelTaskData::GetDes(LevelTaskType type, float value) {
  const LevelTaskText text = GetDesText(type, value);
  return VelPlugin::Localization::LocalizedUtil::T(text.key, std::span<const engine::text::FormatArg>(text.args));
}

LevelTaskText LevelTaskData::GetDesText(LevelTaskType type, float value) {
  // Two decimals with halves to even, as the shown percentage has always been rounded.
  const auto percent = [value] { return std::nearbyint(static_cast<double>(value) * 100.0) / 100.0 * 100.0; };
  switch (type) {
    case LevelTaskType::TimeLimit:
      return {"LevelTask_TimeLimit", {static_cast<int>(value)}};
    case LevelTaskType::KillEnemy:
      return {"LevelTask_KillEnemy", {percent()}};
    case LevelTaskType::KeepBlood:
      return {"LevelTask_KeepBlood", {percent()}};
    case LevelTaskType::KillBoss:
      return {"LevelTask_KillBoss", {}};
    default:
      return {"STAGEDATA_GETDES", {}};
  }
}

bool LevelEnemyData::IsUnlock() const {
  const GameData* profile = GameData::Ins();
  return profile && profile->UnlockLevel() >= Level;
}

const std::vector<LevelTaskData>& LevelEnemyData::LevelTask() {
  // The returned reference points into this row's own cache, so it is good only while the row
  // lives.
  if (levelTasks_) return *levelTasks_;
  const JArrayPtr tasks = JArray::OptParse(TasksStr);
  const JArrayPtr rewards = JArray::OptParse(RewardsStr);
  const JArrayPtr amounts = JArray::OptParse(AmountsStr);
  std::vector<LevelTaskData> list;
  // Marks a reward that is not a number; 0 would not do, since a stored 0 has to pass through as a
  // number.
  constexpr int kNotANumber = std::numeric_limits<int>::min();
  // TasksStr alone sets the number of tasks: with two tasks and three rewards the third reward is
  // ignored.
  for (int i = 0; i < tasks->Count(); ++i) {
    int reward = (*rewards)[i]->OptInt(kNotANumber);
    if (reward == kNotANumber) {
      // A reward that names no item would otherwise pay nothing at all: pay coins instead.
      engine::Log::Error("LevelEnemyData: level " + std::to_string(Level) + ", task " + std::to_string(i) +
                         ": reward " + (*rewards)[i]->ToString() + " is not an item id; paying coins");
      reward = static_cast<int>(ItemType::Coin);
    }
    list.emplace_back(*(*tasks)[i], static_cast<ItemType>(reward), (*amounts)[i]->OptInt(0));
  }
  // Stored only once the whole list is built, so an exception in the loop leaves the cache empty
  // and the next call parses again.
  levelTasks_ = std::move(list);
  return *levelTasks_;
}

std::vector<::StageData> LevelEnemyData::StageData() const {
  const JArrayPtr enemies = JArray::OptParse(EnemiesStr);
  const JArrayPtr side = JArray::OptParse(ETEnemiesStr);
  const JArrayPtr waves = JArray::OptParse(WavesStr);
  // The type needs its leading :: here, because inside the class the plain name means this method.
  std::vector<::StageData> stages;
  stages.reserve(static_cast<std::size_t>(enemies->Count()));
  for (int i = 0; i < enemies->Count(); ++i) {
    const JArrayPtr stageEnemies = (*enemies)[i]->OptArray();
    // The length is checked before indexing, so a short side array does not raise: with three
    // enemy lists and one side list, stages 1 and 2 get an empty one.
    const JArrayPtr stageSide = i < side->Count() ? (*side)[i]->OptArray() : std::make_shared<JArray>();
    const int stageWaves = i < waves->Count() ? (*waves)[i]->OptInt(0) : 0;
    stages.emplace_back(*stageEnemies, *stageSide, stageWaves);
  }
  return stages;
}

JArrayPtr LevelEnemyData::RewardIdArr() const { return JArray::OptParse(RewardsStr); }

const ColumnTable<LevelEnemyData>& LevelEnemyData::Columns() {
  using R = LevelEnemyData;
  static const ColumnTable<R> columns{
      Field<R>("Level", &R::Level),
      Field<R>("Stage3Args", &R::Stage3Args),
      Field<R>("BloodArgs", &R::BloodArgs),
      Field<R>("LevelArgs", &R::LevelArgs),
      Field<R>("RecCombat", &R::RecCombat),
      Field<R>("WarehouseID", &R::WarehouseID),
      Field<R>("RareItem", &R::RareItem),
      Field<R>("EnemiesStr", &R::EnemiesStr),
      Field<R>("ETEnemiesStr", &R::ETEnemiesStr),
      Field<R>("WavesStr", &R::WavesStr),
      Field<R>("TasksStr", &R::TasksStr),
      Field<R>("RewardsStr", &R::RewardsStr),
      Field<R>("AmountsStr", &R::AmountsStr),
      Field<R>("BulletSpeedReduction", &R::BulletSpeedReduction),
  };
  return columns;
}

namespace GameClient {

const ColumnTable<EnemyData>& EnemyData::Columns() {
  using R = EnemyData;
  // The first two pointers belong to the base class, so the row type has to be given as Field<R>;
  // the pointer type alone would name BaseEnemyData.
  static const ColumnTable<R> columns{
      Field<R>("id", &BaseEnemyData::id),
      Field<R>("Prefab", &BaseEnemyData::Prefab),
      Field<R>("controlArgs", &R::controlArgs),
      Field<R>("morionTrail", &R::morionTrail),
      Field<R>("weaponType", &R::weaponType),
  };
  return columns;
}

const ColumnTable<BossData>& BossData::Columns() {
  using R = BossData;
  static const ColumnTable<R> columns{
      Field<R>("id", &R::id),
      Field<R>("life", &R::life),
      Field<R>("level", &R::level),
      Field<R>("score", &R::score),
      Field<R>("Prefab", &R::Prefab),
      Field<R>("usingWeapons", &R::usingWeapons),
      Field<R>("movespeed", &R::movespeed),
      Field<R>("shootrate", &R::shootrate),
      Field<R>("isHard", &R::isHard),
  };
  return columns;
}

// Cuts the text at each ";" and each piece at its first comma: "1,20;2,35" gives kind 1 with
// damage 20, then kind 2 with damage 35. Empty text or a trailing ";" leaves an empty piece, which
// has no comma and throws.
const std::vector<BossWeaponData>& BossData::BossUseWeapons() {
  if (bossUseWeapons_) return *bossUseWeapons_;
  std::vector<BossWeaponData> weapons;
  std::string_view rest = usingWeapons;
  while (true) {
    const std::size_t end = rest.find(';');
    const std::string_view piece = rest.substr(0, end);
    const std::size_t comma = piece.find(',');
    if (comma == std::string_view::npos) {
      throw std::invalid_argument("boss " + std::to_string(id) + ": weapon \"" + std::string(piece) +
                                  "\" is not kind,damage");
    }
    const std::string_view second = piece.substr(comma + 1);
    BossWeaponData weapon;
    weapon.weaponType = static_cast<BossWeaponType>(game::tables::ParseIntStrict(piece.substr(0, comma)));
    // Text after a second comma is dropped, so "1,20,7" still gives damage 20.
    weapon.damage = game::tables::ParseIntStrict(second.substr(0, second.find(',')));
    weapons.push_back(weapon);
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  bossUseWeapons_ = std::move(weapons);
  return *bossUseWeapons_;
}

// Leaves usingWeapons as it is. Even an empty list counts as set, so BossUseWeapons returns it
// without parsing the text.
void BossData::SetBossUseWeapons(std::vector<BossWeaponData> weapons) { bossUseWeapons_ = std::move(weapons); }

}  // namespace GameClient
