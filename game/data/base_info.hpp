#pragma once
// BaseInfo<T>: the player's progress on one module (a plane, armour, second weapon or wingman):
// its level, whether it is unlocked, the levels at which it was advanced, and the row in effect
// (Data): the advanced row of the current level when that level was advanced, else the plain
// row. T is PlaneData, ArmorData, SecondWeaponData or WingmanData.
//
// Saved form, one object per module: {"Level": int (1), "UnlockStatus": bool (false),
// "AdvanceArr": [levels, in the order of the advances] ([])}; missing or odd members read as
// the defaults in brackets.
//
// The hangar's calling order: CheckUnlock, and only when true Unlock; CheckUpgrade(false), and
// only on CanDo UpgradeLevel; CheckUpgrade(true), and only on CanDo Advance. A level that offers
// an advance is advanced before it is upgraded further.
//
// The record guards its rows: an upgrade or advance to a row the table lacks is refused (logged)
// and changes neither the record nor the profile. A saved level that the table lacks is kept
// (and saved again as it stands) while Data is the module's level-1 row.

#include <memory>
#include <string>

#include "client/host/stat_event.hpp"
#include "engine/core/log.hpp"
#include "framework/json/json_token.hpp"
#include "framework/json/json_writer.hpp"
#include "game/data/equipment_rows.hpp"
#include "game/data/game_data.hpp"
#include "game/data/ordered_map.hpp"
#include "game/data/record_reader.hpp"

template <class T>
class BaseInfo {
 public:
  using JToken = VelPlugin::Data::Json::JToken;
  using JObjectPtr = VelPlugin::Data::Json::JObjectPtr;
  using JArrayPtr = VelPlugin::Data::Json::JArrayPtr;
  // The module's rows by level (advanced rows under the negative level); the table loader's.
  using Rows = OrderedMap<int, std::shared_ptr<T>>;

  BaseInfo(const Rows& data, const JToken& info);

  // The row in effect; none only when the table has no row for the module at all.
  std::shared_ptr<T> Data;
  bool IsUnlock = false;

  int NowLevel() const { return nowLevel_ < 0 ? -nowLevel_ : nowLevel_; }
  // The current level was advanced.
  bool AdvanceGain() const;
  // An advance is open now: the row offers one and the current level was not advanced yet.
  bool IsAdvance() const { return Data && Data->CanAdvance() && !AdvanceGain(); }

  // Whether the unlock condition of Data's UnlockOption holds (coins, diamonds, sign-in days or
  // chips held); always false for the options that rewards unlock.
  bool CheckUnlock() const;
  // Unlocks once, paying a coin or diamond price unless `pay` is false; reports "解锁情况".
  // Does not check first.
  void Unlock(bool pay = true);
  // CanDo when the player holds the upgrade (advance false) or advance cost; otherwise the
  // state of the first item missing (CoinNotEnough, RubyNotEnough or ItemNotEnough).
  OperateState CheckUpgrade(bool advance) const;
  // Pays the upgrade cost and moves to the plain row of the next level; reports "升级情况".
  BaseInfo& UpgradeLevel();
  // Pays the advance cost and moves to the advanced row of the current level; reports "钻石".
  void Advance();

  // The saved form; "AdvanceArr" is the record's own array.
  JObjectPtr ToJson() const;
  // Writes the saved form, the text of ToJson() without making its nodes.
  void WriteJson(VelPlugin::Data::Json::JsonWriter& writer) const;

 private:
  std::shared_ptr<T> Row(int level) const {
    const std::shared_ptr<T>* row = data_->Find(level);
    return row ? *row : nullptr;
  }
  void PayAll(const std::vector<Item>& items) const;

  int nowLevel_ = 1;
  JArrayPtr advanceArr_;
  const Rows* data_;
};

template <class T>
BaseInfo<T>::BaseInfo(const Rows& data, const JToken& info) : data_(&data) {
  using game::data::RecordReader;
  nowLevel_ = RecordReader::Int(info, "Level", 1, RecordReader::kLevelMin, RecordReader::kLevelMax);
  IsUnlock = game::data::RecordReader::Bool(info, "UnlockStatus", false);
  advanceArr_ = game::data::RecordReader::ArrayOf(info, "AdvanceArr");
  Data = Row(AdvanceGain() ? -nowLevel_ : nowLevel_);
  if (!Data) {
    // Keep the saved level (it is saved again as it stands) and fly with the first row.
    engine::Log::Error("A saved module level has no table row; the module uses its level-1 row");
    Data = Row(1);
  }
}

template <class T>
bool BaseInfo<T>::AdvanceGain() const {
  const auto level = std::make_shared<VelPlugin::Data::Json::JInt>(nowLevel_);
  for (const auto& entry : *advanceArr_)
    if (JToken::AreEqual(entry, level)) return true;
  return false;
}

template <class T>
bool BaseInfo<T>::CheckUnlock() const {
  if (!Data) return false;
  GameData* profile = GameData::Ins();
  if (!profile) return false;
  const int amount = Data->UnlockAmount();
  switch (Data->UnlockOption()) {
    case UnlockOption::ByCoin: return profile->TotalCoin() >= amount;
    case UnlockOption::ByRuby: return profile->TotalRuby() >= amount;
    case UnlockOption::BySign: return profile->SignNum() >= amount;
    case UnlockOption::ByOwnDebris: return profile->CheckItemAmount(static_cast<ItemType>(Data->Id + 30000), amount);
    default: return false;
  }
}

template <class T>
void BaseInfo<T>::Unlock(bool pay) {
  if (IsUnlock || !Data) return;
  if (GameData* profile = pay ? GameData::Ins() : nullptr) {
    const int amount = Data->UnlockAmount();
    if (Data->UnlockOption() == UnlockOption::ByRuby) profile->ChangeRuby(-amount);
    if (Data->UnlockOption() == UnlockOption::ByCoin) profile->ChangeCoin(-amount);
  }
  IsUnlock = true;
  GameClient::StatEvent::解锁情况.Trigger({{"解锁情况", Data->TypeName() + std::to_string(Data->Id)}});
}

template <class T>
OperateState BaseInfo<T>::CheckUpgrade(bool advance) const {
  if (!Data) return OperateState::Fail;
  GameData* profile = GameData::Ins();
  for (const Item& item : advance ? Data->AdvanceItems() : Data->NeedItems()) {
    if (profile && profile->CheckItemAmount(item.Type, item.Amount)) continue;
    if (item.Type == ItemType::Coin) return OperateState::CoinNotEnough;
    if (item.Type == ItemType::Ruby) return OperateState::RubyNotEnough;
    return OperateState::ItemNotEnough;
  }
  return OperateState::CanDo;
}

template <class T>
void BaseInfo<T>::PayAll(const std::vector<Item>& items) const {
  GameData* profile = GameData::Ins();
  if (!profile) return;
  for (const Item& item : items) profile->ChangeItemAmount(item.Type, -item.Amount);
}

template <class T>
BaseInfo<T>& BaseInfo<T>::UpgradeLevel() {
  std::shared_ptr<T> next = Row(NowLevel() + 1);
  if (!Data || !next) {
    engine::Log::Error("A module upgrade past its last table row was refused");
    return *this;
  }
  PayAll(Data->NeedItems());
  nowLevel_ = NowLevel() + 1;
  Data = std::move(next);
  GameClient::StatEvent::升级情况.Trigger({{std::to_string(Data->Id), std::to_string(nowLevel_)}});
  return *this;
}

template <class T>
void BaseInfo<T>::Advance() {
  std::shared_ptr<T> advanced = Row(-NowLevel());
  if (!Data || !advanced) {
    engine::Log::Error("A module advance without an advanced table row was refused");
    return;
  }
  PayAll(Data->AdvanceItems());
  advanceArr_->Add(nowLevel_);
  Data = std::move(advanced);
  GameClient::StatEvent::钻石.Trigger({{"消耗途径", std::string("进阶")}});
}

template <class T>
typename BaseInfo<T>::JObjectPtr BaseInfo<T>::ToJson() const {
  auto json = std::make_shared<VelPlugin::Data::Json::JObject>();
  json->Set("Level", nowLevel_);
  json->Set("UnlockStatus", IsUnlock);
  json->Set("AdvanceArr", advanceArr_);
  return json;
}

template <class T>
void BaseInfo<T>::WriteJson(VelPlugin::Data::Json::JsonWriter& writer) const {
  writer.WriteObjectStart();
  writer.WritePropertyName("Level");
  writer.Write(nowLevel_);
  writer.WritePropertyName("UnlockStatus");
  writer.Write(IsUnlock);
  writer.WritePropertyName("AdvanceArr");
  advanceArr_->Write(writer);
  writer.WriteObjectEnd();
}
