/*
 * Builds the pilots from two JSON tables and the saved record, and lets them be unlocked, levelled
 * and advanced against the profile's items. DriverService owns the skill tables and the DriverInfo
 * objects; each pilot's DriverSkillInfo points back to both for its values, prices and odds. A
 * pilot caches its costs and bonuses in plain fields, which SetValue refreshes after a change of
 * level or advances. Init must run before the rest: it fills the tables, then the pilots, and last
 * puts the service in the slot that InUse and PilotGain read.
 */
#include "game/data/driver_service.hpp"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "engine/core/log.hpp"
#include "engine/text/format.hpp"
#include "client/host/defines.hpp"
#include "game/data/game_data.hpp"
#include "game/data/json_table.hpp"
#include "game/data/profile_links.hpp"
#include "game/data/record_reader.hpp"
#include "game/data/utils.hpp"

using GameClient::Defines;
using VelPlugin::Data::Json::JArray;
using VelPlugin::Data::Json::JObject;
using VelPlugin::Data::Json::JObjectPtr;
using VelPlugin::Data::Json::JToken;

// Gives 0 when no service has been initialised or the current id has no pilot, so callers need no
// check of their own.
float PilotGain(ModuleType type) {
  const UI::DriverService* service = UI::DriverService::InUse();
  const UI::DriverInfo* pilot = service ? service->CurrentDriver() : nullptr;
  return pilot ? pilot->GetGainVal(type) : 0.0f;
}

namespace UI {

namespace {

// The slot does not own the service: Init fills it and the destructor empties it.
DriverService*& InUseSlot() {
  static DriverService* service = nullptr;
  return service;
}

// A pilot's chip item id is this base plus the pilot id: pilot 3 advances with item 36003.
constexpr int kDriverChipBase = 36000;
constexpr int kAdvanceEvery = 10;

// The end check refuses trailing text such as "12a"; std::from_chars itself refuses empty text,
// leading spaces, a leading "+" and values beyond int.
int StrictInt(const std::string& text) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end) throw std::runtime_error("\"" + text + "\" is not an integer");
  return value;
}

}  // namespace

// ---- DriverData ----

DriverData::DriverData(const JToken& row)
    : ID(row["ID"]->AsInt()),
      SkillID(row["SkillID"]->AsEnum<DriverSkillType>()),
      UnlockType(row["UnlockType"]->AsEnum<GetDriverType>()),
      UnlockCost(row["UnlockCost"]->AsInt()),
      upgradeParam1_(row["UpgradeParam1"]->AsInt()),
      upgradeParam2_(row["UpgradeParam2"]->AsInt()),
      upgradeParam3_(row["UpgradeParam3"]->AsFloat()) {
  const std::string& advance = row["AdvanceCost"]->AsString();
  advanceCost_ = _Scripts::Utils::Str2TargetArr<int>(advance, StrictInt);
  // Joins the kind and a suffix into column names: "Score" reads "ScoreGain", "ScoreGrow" and
  // "ScoreAdvanceGain". A new kind of bonus needs all three columns in the table.
  const auto read = [&row](std::string_view kind) {
    const std::string name(kind);
    return Bonus{row[name + "Gain"]->AsFloat(), row[name + "Grow"]->AsFloat(), row[name + "AdvanceGain"]->AsFloat()};
  };
  score_ = read("Score");
  coin_ = read("Coin");
  plane_ = read("Plane");
  wingman_ = read("Wingman");
  armor_ = read("Armor");
  secondWeapon_ = read("SecondWeapon");
}

// Level 1 without advances gives the bare gain. With gain 5, grow 0.5 and advanceGain 2, level 11
// after one advance gives 5 + 2 + 5 = 12.
float DriverData::Gain(const Bonus& bonus, int level, int advanceCount) {
  return bonus.gain + bonus.advanceGain * static_cast<float>(advanceCount) + bonus.grow * static_cast<float>(level - 1);
}

int DriverData::UpgradeCost(int level) const {
  // In 64 bits and saturated: a level read from a damaged record may be any int.
  const float grow = static_cast<float>(static_cast<std::int64_t>(upgradeParam2_) * (static_cast<std::int64_t>(level) - 1));
  // With parameters 100, 50 and 0.5, level 3 has grow 50 * 2 = 100 and costs (1.5 + 1) * 100 + 100
  // = 350. At level 1 grow is 0, so the cost is the first parameter alone.
  const float cost = (upgradeParam3_ * static_cast<float>(level) + 1.0f) * grow + static_cast<float>(upgradeParam1_);
  // Converting a float outside int's range is undefined, hence both limits. The negated comparison
  // also catches NaN, which ends here as the minimum.
  if (!(cost > -2147483648.0f)) return std::numeric_limits<int>::min();
  if (!(cost < 2147483648.0f)) return std::numeric_limits<int>::max();
  return static_cast<int>(cost);
}

// The count of advances done is the index of the next price: 0 reads the first entry of
// "AdvanceCost".
int DriverData::AdvanceCost(int advanceCount) const {
  if (advanceCount < 0 || advanceCount >= AdvanceCount()) return 0;
  return advanceCost_[static_cast<std::size_t>(advanceCount)];
}

// ---- DriverSkillData ----

DriverSkillData::DriverSkillData(const JArray& rows, int id) : ID(id) {
  // Static, so each skill built writes it again; they agree because Init hands them the same rows.
  MaxLevel = rows.Count();
  // Every skill has its own columns in the shared rows: skill 2 reads "Param_2" and "Duration_2".
  const std::string param = "Param_" + std::to_string(id);
  const std::string duration = "Duration_" + std::to_string(id);
  for (const auto& row : rows) {
    DriverSkillLevelData data;
    data.Level = (*row)["Level"]->AsInt();
    data.Param = (*row)[param]->AsFloat();
    // An empty duration cell counts as 0, while the level and strength cells are read without such
    // a fallback.
    const auto durationCell = (*row)[duration];
    data.Duration = durationCell->IsNone() ? 0.0f : durationCell->AsFloat();
    // Keyed by the row's own "Level", whereas DriverService finds cost and chance by row position.
    // The rows must therefore run from level 1 upward without gaps for the two to agree.
    levelDataDict_.Set(data.Level, data);
  }
}

float DriverSkillData::Param(int level) const {
  const DriverSkillLevelData* data = levelDataDict_.Find(level);
  return data ? data->Param : 0.0f;
}

float DriverSkillData::Duration(int level) const {
  const DriverSkillLevelData* data = levelDataDict_.Find(level);
  return data ? data->Duration : 0.0f;
}

// ---- DriverSkillInfo ----

DriverSkillInfo::DriverSkillInfo(const JToken& info, const DriverSkillData* data, const DriverService* service)
    : Level(game::data::RecordReader::Int(info, "Level", 1, 1, game::data::RecordReader::kLevelMax)),
      data_(data),
      service_(service) {}

Item DriverSkillInfo::UpgradeCost() const { return service_ ? service_->UpgradeCost(Level) : Item(ItemType::None); }

float DriverSkillInfo::Prob() const { return service_ ? service_->SkillProb(Level) : 0.0f; }

float DriverSkillInfo::Param() const { return data_ ? data_->Param(Level) : 0.0f; }
float DriverSkillInfo::Duration() const { return data_ ? data_->Duration(Level) : 0.0f; }
// Beyond the last row the lookup finds nothing, so at the top level the next values read 0.
float DriverSkillInfo::NextParam() const { return data_ ? data_->Param(Level + 1) : 0.0f; }
float DriverSkillInfo::NextDuration() const { return data_ ? data_->Duration(Level + 1) : 0.0f; }

// The cost is taken before the level rises, because UpgradeCost reads the current Level and would
// otherwise give the price of the following step.
OperateState DriverSkillInfo::Upgrade(const std::function<void()>& successCb) {
  const Item cost = UpgradeCost();
  GameData* profile = GameData::Ins();
  if (!profile || !profile->CheckItemAmount(cost.Type, cost.Amount)) return OperateState::ItemNotEnough;
  // No row lies beyond the last level.
  if (Level >= DriverSkillData::MaxLevel) return OperateState::Fail;
  if (!_Scripts::Utils::GetRandom(Prob())) return OperateState::Fail;
  // Runs before the level and the item amount change, so the callback still sees the old values.
  if (successCb) successCb();
  Level += 1;
  profile->ChangeItemAmount(cost, false);
  return OperateState::CanDo;
}

std::string DriverSkillInfo::Name() const {
  return game::data::T(engine::text::Format("DriverSkill_Name_{0}", SkillId()));
}

namespace {

std::string SkillDesc(int skillId, const std::string& param, const std::string& duration) {
  return game::data::T(engine::text::Format("DriverSkill_Desc_{0}", skillId), param, duration);
}

std::string Seconds(float duration) { return engine::text::Format("{0}", duration); }

}  // namespace

std::string DriverSkillInfo::Desc() const {
  return SkillDesc(SkillId(), _Scripts::Utils::ToPercent(Param(), "F1") + "%", Seconds(Duration()) + "s");
}

// Same text as Desc with the next level's values, wrapped in rich-text colour tags to stand out.
std::string DriverSkillInfo::NextDesc() const {
  return SkillDesc(SkillId(), "<color=#23D511>" + _Scripts::Utils::ToPercent(NextParam(), "F1") + "%</color>",
                   engine::text::Format("<color=#23D511>{0}s</color>", NextDuration()));
}

std::string DriverSkillInfo::MaxDesc() const {
  const int max = DriverSkillData::MaxLevel;
  const float param = data_ ? data_->Param(max) : 0.0f;
  const float duration = data_ ? data_->Duration(max) : 0.0f;
  return SkillDesc(SkillId(), _Scripts::Utils::ToPercent(param, "F1") + "%", Seconds(duration) + "s");
}

JObjectPtr DriverSkillInfo::ToJson() const {
  auto json = std::make_shared<JObject>();
  json->Set("Level", Level);
  return json;
}

// ---- DriverInfo ----

DriverInfo::DriverInfo(const JToken& info, DriverData data, const DriverSkillData* skillData,
                       const DriverService* service)
    : Data(std::move(data)),
      IsUnlock(game::data::RecordReader::Bool(info, "IsUnlock", Data.UnlockType == GetDriverType::Free)),
      Level(game::data::RecordReader::Int(info, "Level", 1, 1, game::data::RecordReader::kLevelMax)),
      SkillInfo(*game::data::RecordReader::ObjectOf(info, "SkillInfo"), skillData, service) {
  // Read leniently: numeric text counts as its number, anything else is left out (reported).
  const auto advanced = game::data::RecordReader::ArrayOf(info, "AdvanceLevel");
  for (const auto& level : *advanced) {
    const std::optional<int> value = game::data::RecordReader::IntOf(*level, "AdvanceLevel");
    // Repeats are dropped because the list's size is the number of advances: a saved [10, 10, 20]
    // counts as two, not three.
    if (value && !Advanced(*value)) alreadyAdvanceLevel_.push_back(*value);
  }
  // Comes last, since it derives the costs and bonuses from the level and the advances just read.
  SetValue();
}

bool DriverInfo::Advanced(int level) const {
  return std::find(alreadyAdvanceLevel_.begin(), alreadyAdvanceLevel_.end(), level) != alreadyAdvanceLevel_.end();
}

// These fields are copies, not live values: code that changes Level or the list of advances must
// call this afterwards, or prices and bonuses stay at the old step.
void DriverInfo::SetValue() {
  UpgradeCost = Data.UpgradeCost(Level);
  const int a = AdvanceTimes();
  AdvanceCost = Item(Data.ID + kDriverChipBase, Data.AdvanceCost(a));
  ScoreGain = Data.ScoreGain(Level, a);
  CoinGain = Data.CoinGain(Level, a);
  PlaneGain = Data.PlaneGain(Level, a);
  ArmorGain = Data.ArmorGain(Level, a);
  WingmanGain = Data.WingmanGain(Level, a);
  SecondWeaponGain = Data.SecondWeaponGain(Level, a);
  const bool advance = NeedAdvance();
  // The next step is either an advance or a level, not both. At level 10 before its advance the
  // preview is level 10 with one more advance; afterwards it is level 11 with the same advances.
  const int level = advance ? Level : Level + 1;
  const int times = advance ? a + 1 : a;
  NextScoreGain = Data.ScoreGain(level, times);
  NextCoinGain = Data.CoinGain(level, times);
  NextPlaneGain = Data.PlaneGain(level, times);
  NextArmorGain = Data.ArmorGain(level, times);
  NextWingmanGain = Data.WingmanGain(level, times);
  NextSecondWeaponGain = Data.SecondWeaponGain(level, times);
}

bool DriverInfo::Upgrade() {
  GameData* profile = GameData::Ins();
  if (!profile || !profile->CheckItemAmount(ItemType::Coin, UpgradeCost)) return false;
  // SetValue overwrites UpgradeCost with the next level's price, so the price that was checked is
  // kept apart for the payment.
  const int cost = UpgradeCost;
  Level += 1;
  profile->ChangeItemAmount(ItemType::Coin, -cost);
  SetValue();
  return true;
}

// No SetValue is needed here: neither the costs nor the bonuses depend on IsUnlock.
bool DriverInfo::Unlock() {
  GameData* profile = GameData::Ins();
  const Item& cost = UnlockCost();
  if (!profile || !profile->CheckItemAmount(cost.Type, cost.Amount)) return false;
  IsUnlock = true;
  profile->ChangeItemAmount(cost, false);
  return true;
}

bool DriverInfo::Advance() {
  // Past the last priced advance `AdvanceCost` is 0 chips: the advance is free.
  GameData* profile = GameData::Ins();
  if (!profile || !profile->CheckItemAmount(AdvanceCost.Type, AdvanceCost.Amount)) return false;
  // A level enters the list once, which keeps its size equal to the number of distinct advances.
  // SetValue then moves AdvanceCost on to the next entry.
  if (!Advanced(Level)) alreadyAdvanceLevel_.push_back(Level);
  SetValue();
  return true;
}

ItemType DriverInfo::UnlockType2ItemType(GetDriverType unlockType, int driverID) {
  switch (unlockType) {
    case GetDriverType::ByDiamond: return ItemType::Ruby;
    case GetDriverType::ByChip: return Item::TypeByDriverID(driverID);
    case GetDriverType::ByCoin: return ItemType::Coin;
    default: return ItemType::None;
  }
}

// Kept after the first call, so later changes to Data.UnlockType or Data.UnlockCost do not reach
// it.
const Item& DriverInfo::UnlockCost() const {
  if (!unlockCost_) unlockCost_.emplace(UnlockType2ItemType(Data.UnlockType, Data.ID), Data.UnlockCost);
  return *unlockCost_;
}

bool DriverInfo::IsMaxLevel() const { return Level == MiscConfig::DriverMaxLevel(); }

bool DriverInfo::NeedAdvance() const { return Level % kAdvanceEvery == 0 && !Advanced(Level); }

// Integer division: 0 or 1 advance gives one star, 2 or 3 give two, 4 or 5 give three.
int DriverInfo::Quality() const { return IsUnlock ? AdvanceTimes() / 2 + 1 : 0; }

float DriverInfo::GetGainVal(ModuleType type) const {
  switch (type) {
    case ModuleType::Player: return PlaneGain;
    case ModuleType::Armor: return ArmorGain;
    case ModuleType::SecondWeapon: return SecondWeaponGain;
    case ModuleType::Wingman: return WingmanGain;
  }
  return 0.0f;
}

// The text key is offset from the pilot id: pilot 1 reads "L_6001_Name".
std::string DriverInfo::Name() const { return game::data::T(engine::text::Format("L_{0}_Name", Data.ID + 6000)); }

// Writes only what the constructor reads back; costs and bonuses are derived again on load. The
// member names must match those read there.
JObjectPtr DriverInfo::ToJson() const {
  auto json = std::make_shared<JObject>();
  json->Set("Level", Level);
  json->Set("IsUnlock", IsUnlock);
  auto advanced = std::make_shared<JArray>();
  for (int level : alreadyAdvanceLevel_) advanced->Add(level);
  json->Set("AdvanceLevel", advanced);
  json->Set("SkillInfo", SkillInfo.ToJson());
  return json;
}

// ---- DriverService ----

DriverService::DriverService() = default;

DriverService::~DriverService() {
  // The test matters when a newer service has taken the slot: the older one's end must not clear
  // it.
  if (InUseSlot() == this) InUseSlot() = nullptr;
}

DriverService* DriverService::InUse() { return InUseSlot(); }

void DriverService::Init() {
  const auto rows = _Scripts::Utils::GetLocalJson("DriverSkillData")->AsArray();
  SkillMaxLevel = rows->Count();
  skillUpgradeCost_.clear();
  skillProb_.clear();
  for (const auto& row : *rows) {
    skillUpgradeCost_.emplace_back((*row)["ItemType"]->AsInt(), (*row)["Amount"]->AsInt());
    skillProb_.push_back((*row)["Prob"]->AsFloat());
  }
  skillData_.Clear();
  // Walks the enum's numeric range, so the skill types must stay contiguous, with UpPower first
  // and Rage last.
  for (int id = static_cast<int>(DriverSkillType::UpPower); id <= static_cast<int>(DriverSkillType::Rage); ++id) {
    skillData_.Set(id, std::make_unique<DriverSkillData>(*rows, id));
  }
  const game::data::RecordReader reader(Defines::DriverInfo);
  const JObjectPtr saved = reader.Object();
  currentDriver_ = game::data::RecordReader::Int(*saved, Defines::CurrentDriver, 0);
  // Destroys the pilots of an earlier Init, so pointers obtained from GetDriver or DriverInfos do
  // not outlive a second call.
  driverInfoDict_.Clear();
  const auto drivers = _Scripts::Utils::GetLocalJson("DriverData")->AsArray();
  for (const auto& row : *drivers) {
    DriverData data(*row);
    // Copied out because `data` is moved into the pilot below while the id is still needed as the
    // key.
    const int id = data.ID;
    const JObjectPtr info = game::data::RecordReader::ObjectOf(*saved, std::to_string(id));
    // A skill id outside the enum's range finds no data; the pilot is still made, and its skill's
    // strength and duration read 0.
    const std::unique_ptr<DriverSkillData>* skill = skillData_.Find(static_cast<int>(data.SkillID));
    driverInfoDict_.Set(id, std::make_unique<DriverInfo>(*info, std::move(data), skill ? skill->get() : nullptr, this));
  }
  // Set last, so an exception while reading the tables leaves the slot as it was.
  InUseSlot() = this;
}

// The record is built anew from the pilots in the table, so a saved entry whose id has left the
// table is gone after the next save.
void DriverService::Save() {
  auto record = std::make_shared<JObject>();
  record->Set(Defines::CurrentDriver, currentDriver_);
  for (const auto& [id, info] : driverInfoDict_) record->Set(std::to_string(id), info->ToJson());
  _Scripts::Utils::SaveJson(Defines::DriverInfo, *record);
}

DriverInfo* DriverService::CurrentDriver() { return GetDriver(currentDriver_); }

const DriverInfo* DriverService::CurrentDriver() const {
  const std::unique_ptr<DriverInfo>* info = driverInfoDict_.Find(currentDriver_);
  return info ? info->get() : nullptr;
}

DriverInfo* DriverService::GetDriver(int id) {
  std::unique_ptr<DriverInfo>* info = driverInfoDict_.Find(id);
  return info ? info->get() : nullptr;
}

// The service keeps ownership; the list holds plain pointers to its pilots.
std::vector<DriverInfo*> DriverService::DriverInfos() {
  std::vector<DriverInfo*> list;
  for (const auto& [id, info] : driverInfoDict_) list.push_back(info.get());
  return list;
}

// Levels count from 1 and rows from 0: raising a skill from level 1 reads the first row.
Item DriverService::UpgradeCost(int level) const {
  if (level < 1 || level > static_cast<int>(skillUpgradeCost_.size())) return Item(ItemType::None);
  return skillUpgradeCost_[static_cast<std::size_t>(level - 1)];
}

float DriverService::SkillProb(int level) const {
  if (level < 1 || level > static_cast<int>(skillProb_.size())) return 0.0f;
  return skillProb_[static_cast<std::size_t>(level - 1)];
}

}  // namespace UI
