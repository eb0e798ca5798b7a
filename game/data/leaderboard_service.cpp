#include "game/data/leaderboard_service.hpp"

#include <charconv>
#include <cmath>
#include <ctime>
#include <limits>
#include <stdexcept>
#include <utility>

#include "client/host/client.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "framework/security/player_prefs_aes.hpp"
#include "framework/util/time_util.hpp"
#include "framework/util/timer.hpp"
#include "game/data/item_holder.hpp"
#include "game/data/common_service.hpp"
#include "game/data/profile_links.hpp"
#include "game/data/record_reader.hpp"
#include "game/data/screen_seams.hpp"
#include "game/data/services.hpp"
#include "framework/localization/localized_util.hpp"
#include "game/data/utils.hpp"

using VelPlugin::Data::Json::JArray;
using VelPlugin::Data::Json::JObject;
using VelPlugin::Data::Json::JObjectPtr;
using VelPlugin::Data::Json::JToken;
using VelPlugin::Security::PlayerPrefsAES;

namespace UI {

namespace {

// Today's weekday in local time, Sunday 0 to Saturday 6.
int LocalWeekday() {
  const std::time_t now = static_cast<std::time_t>(TimeUtil::Timestamp());
  tzset();
  std::tm tm{};
  localtime_r(&now, &tm);
  return tm.tm_wday;
}

// The local calendar day of a Unix time, counted from 1 January 1970.
std::int64_t LocalDay(std::int64_t stamp) {
  const std::time_t t = static_cast<std::time_t>(stamp);
  tzset();
  std::tm tm{};
  localtime_r(&t, &tm);
  const std::int64_t local = stamp + tm.tm_gmtoff;
  return local >= 0 ? local / 86400 : -((-local + 86399) / 86400);
}

// The week of a Unix time on the local calendar, named by the local day of its Monday. A week
// runs Monday to Sunday: Sunday, the settlement day, closes the week before it.
std::int64_t LocalWeek(std::int64_t stamp) {
  const std::int64_t day = LocalDay(stamp);
  const std::int64_t weekday = ((day + 4) % 7 + 7) % 7;  // 1 January 1970 was a Thursday; Sunday 0
  return day - (weekday + 6) % 7;
}

// The last week that has ended at `now`: this week on its Sunday, else the week before.
std::int64_t LastEndedWeek(std::int64_t now) {
  const std::int64_t week = LocalWeek(now);
  return LocalDay(now) - week == 6 ? week : week - 7;
}

// A real truncated towards zero into the int range (NaN gives 0).
int Truncate(double value) {
  if (std::isnan(value)) return 0;
  if (value >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (value <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

int Clamp(std::int64_t value) {
  if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

// A whole text as an int, or std::invalid_argument.
int ParseStrict(std::string_view text, std::string_view what) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || ptr != end) {
    throw std::invalid_argument("LeaderBoardReward: " + std::string(what) + " \"" + std::string(text) +
                                "\" is not a number");
  }
  return value;
}

std::vector<int> ParseList(const std::string& text, char separator, std::string_view what) {
  return _Scripts::Utils::Str2TargetArr<int>(text, [&](const std::string& piece) { return ParseStrict(piece, what); },
                                             separator);
}

template <class V>
V ValueOr(const OrderedMap<LeaderBoardType, V>& map, LeaderBoardType type, V def) {
  const V* value = map.Find(type);
  return value ? *value : def;
}

std::string BoardKey(LeaderBoardType type, std::string_view suffix = {}) {
  return std::string(LeaderBoardTypeName(type)) + std::string(suffix);
}

// A player's value: read leniently (an odd member gives 0), but a number outside the int range
// is damage, not a value to wrap.
int StoredValue(const JToken& record, const std::string& name) {
  const auto member = record[name];
  if (member->IsNumber()) {
    const double value = member->AsDouble();
    if (!(value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max())) {
      throw std::out_of_range("\"" + name + "\" is out of range");
    }
  }
  return member->OptInt(0);
}

}  // namespace

std::string_view LeaderBoardTypeName(LeaderBoardType type) {
  switch (type) {
    case LeaderBoardType::EndlessScore: return "EndlessScore";
    case LeaderBoardType::EndlessLevel: return "EndlessLevel";
    case LeaderBoardType::Explore: return "Explore";
    case LeaderBoardType::Combat: return "Combat";
  }
  return {};
}

// ---- LeaderBoardInfo ----

LeaderBoardInfo::LeaderBoardInfo(int rank, int value, std::optional<std::string> name)
    : Rank(rank), Name(name ? std::move(*name) : RandomID()), Value(value) {}

namespace {

// A member that must be a number within the int range.
int StrictInt(const JToken& info, std::string_view name) {
  const auto member = info[name];
  const double value = member->AsDouble();
  if (!(value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max())) {
    throw std::out_of_range("LeaderBoardInfo: \"" + std::string(name) + "\" is out of range");
  }
  return member->AsInt();
}

}  // namespace

LeaderBoardInfo::LeaderBoardInfo(const JToken& info)
    : Rank(StrictInt(info, "Rank")), Name(info["Name"]->AsString()), Value(StrictInt(info, "Value")) {}

JObjectPtr LeaderBoardInfo::ToJson() const {
  auto json = std::make_shared<JObject>();
  json->Set("Rank", Rank);
  json->Set("Name", Name);
  json->Set("Value", Value);
  return json;
}

std::string LeaderBoardInfo::RandomID() { return "ID: " + std::to_string(engine::Random::Range(100000, 999999)); }

// ---- Table rows ----

LeaderBoardData::LeaderBoardData(const JToken& data)
    : Type(static_cast<LeaderBoardType>(data["Type"]->AsInt())),
      MaxValue(data["MaxValue"]->AsInt()),
      Count(data["Count"]->AsInt()),
      MinOffset(data["MinOffset"]->AsFloat()),
      MaxOffset(data["MaxOffset"]->AsFloat()) {}

LeaderBoardReward::LeaderBoardReward(const JToken& data)
    : Type(static_cast<LeaderBoardType>(data["Type"]->AsInt())),
      RankSection(ParseList(data["RankSection"]->AsString(), '-', "RankSection")) {
  const std::vector<int> ids = ParseList(data["ItemType"]->AsString(), ',', "ItemType");
  const std::vector<int> amounts = ParseList(data["Amount"]->AsString(), ',', "Amount");
  if (amounts.size() < ids.size()) {
    throw std::invalid_argument("LeaderBoardReward: fewer amounts than items in \"" + data["Amount"]->AsString() +
                                "\"");
  }
  for (std::size_t i = 0; i < ids.size(); ++i) Rewards.emplace_back(ids[i], amounts[i]);
}

bool LeaderBoardReward::AtSection(int rank) const {
  if (RankSection.size() == 1) return rank == RankSection[0];
  if (RankSection.size() < 2) return false;
  const int a = RankSection[0];
  const int b = RankSection[1];
  return a <= rank && (b == 0 || rank <= b);
}

std::string LeaderBoardReward::SectionDesc() const {
  const std::string suffix = VelPlugin::Localization::LocalizedUtil::T("UI_LEADERBOARDDATA_SECTIONDESC");
  if (RankSection.empty()) return suffix;
  if (RankSection.size() == 1) return std::to_string(RankSection[0]) + suffix;
  if (RankSection[1] != 0) return "~" + std::to_string(RankSection[1]) + suffix;
  return std::to_string(RankSection[0]) + "+" + suffix;
}

// ---- LeaderBoardService ----

LeaderBoardService::~LeaderBoardService() {
  if (live_ == this) live_ = nullptr;
}

void LeaderBoardService::Init() {
  // The profile and the loadout report their values here from now on.
  live_ = this;
  game::data::ProfileLinks::UpdateBoard = [](game::data::BoardType type, int value) {
    if (live_) live_->UpdateValue(static_cast<LeaderBoardType>(type), value);
  };
  game::data::ProfileLinks::UpdateCombat = [] {
    if (live_) live_->UpdateCombat();
  };
  _boardDict.Clear();
  _boardData.Clear();
  _boardRewards.Clear();
  _myValueDict.Clear();
  _mySumValueDict.Clear();
  const auto rewards = _Scripts::Utils::GetLocalJson(kBoardReward)->AsArray();
  for (const auto& element : *rewards) {
    LeaderBoardReward row(*element);
    const LeaderBoardType type = row.Type;
    if (!_boardRewards.Contains(type)) _boardRewards.TryAdd(type, {});
    _boardRewards.Find(type)->push_back(std::move(row));
  }
  const auto boards = _Scripts::Utils::GetLocalJson(kBoardData)->AsArray();
  for (const auto& element : *boards) {
    LeaderBoardData row(*element);
    const LeaderBoardType type = row.Type;
    if (!_boardData.TryAdd(type, std::move(row))) {
      throw std::runtime_error("LeaderBoardData: two rows of the board " + BoardKey(type));
    }
  }
  ReadRecord();
  BoardStamp(true);  // a damaged stamp is reported once per start
  // Rewards of an earlier settlement that were never shown come first.
  if (!PendingReward().empty()) ScheduleShowReward();
  if (CheckSettlement()) SettlementReward();
  // The boards are not regenerated on Sundays.
  if (!SettlementDay()) CheckRefreshBoard();
}

std::int64_t LeaderBoardService::BoardStamp(bool log) {
  const std::optional<std::string> text = PlayerPrefsAES::GetString(kRefreshBoardStamp);
  if (!text) return 0;
  std::int64_t stamp = 0;
  const char* end = text->data() + text->size();
  const auto [ptr, error] = std::from_chars(text->data(), end, stamp);
  const bool number = !text->empty() && error == std::errc() && ptr == end;
  if (number && stamp <= TimeUtil::Timestamp()) return stamp;
  if (log) {
    engine::Log::Error(std::string("LeaderBoardService: the stored \"") + kRefreshBoardStamp + "\" (\"" + *text + "\") " +
                       (number ? "lies in the future" : "is not a number") + "; no week is taken as settled yet");
  }
  return 0;
}

void LeaderBoardService::ReadRecord() {
  const game::data::RecordReader reader(kRecord);
  const auto record = reader.Object();
  try {
    _settlementReward = (*record)["SettlementReward"]->OptBool(false);
    for (const LeaderBoardType type : kBoards) {
      _myValueDict.Set(type, StoredValue(*record, BoardKey(type, "MyValue")));
      _mySumValueDict.Set(type, StoredValue(*record, BoardKey(type, "MySumValue")));
      const auto lines = (*record)[BoardKey(type)];
      if (lines->IsNone()) continue;
      std::vector<LeaderBoardInfo> list;
      const auto array = lines->AsArray();
      for (const auto& line : *array) list.emplace_back(*line);
      _boardDict.Set(type, std::move(list));
    }
  } catch (const std::exception& error) {
    engine::Log::Error(std::string("LeaderBoardService: the stored record \"") + kRecord +
                       "\" is damaged and starts again: " + error.what());
    game::data::RecordReader::KeepStoredText(kRecord);
    ResetRecord();
  }
}

void LeaderBoardService::ResetRecord() {
  _settlementReward = false;
  _boardDict.Clear();
  _myValueDict.Clear();
  _mySumValueDict.Clear();
  for (const LeaderBoardType type : kBoards) {
    _myValueDict.Set(type, 0);
    _mySumValueDict.Set(type, 0);
  }
}

void LeaderBoardService::Save() {
  auto record = std::make_shared<JObject>();
  record->Set("SettlementReward", _settlementReward);
  for (const auto& [type, list] : _boardDict) {
    auto lines = std::make_shared<JArray>();
    for (const LeaderBoardInfo& line : list) lines->Add(line.ToJson());
    record->Set(BoardKey(type), lines);
    record->Set(BoardKey(type, "MyValue"), ValueOr(_myValueDict, type, 0));
    record->Set(BoardKey(type, "MySumValue"), ValueOr(_mySumValueDict, type, 0));
  }
  _Scripts::Utils::SaveJson(kRecord, *record);
}

std::string LeaderBoardService::PlayerId() {
  if (MyID) return MyID();
  const CommonService* common = Services::Common();
  return common ? common->MyID : std::string();
}

bool LeaderBoardService::UpdateValue(LeaderBoardType type, int value) {
  if (type != LeaderBoardType::Combat && value <= ValueOr(_myValueDict, type, 0)) return false;
  _myValueDict.Set(type, value);
  return true;
}

void LeaderBoardService::UpdateCombat() {
  const IEquipmentRows* rows = IEquipmentRows::Get();
  if (!rows) {
    engine::Log::Error("LeaderBoardService: no loadout to read the combat power of");
    return;
  }
  UpdateValue(LeaderBoardType::Combat, rows->TotalCombat());
}

int LeaderBoardService::GetMyValue(LeaderBoardType type, bool sumValue) const {
  const std::int64_t value = ValueOr(_myValueDict, type, 0);
  if (!sumValue || !IsSumBoard(type)) return static_cast<int>(value);
  return Clamp(value + ValueOr(_mySumValueDict, type, 0));
}

LeaderBoardInfo LeaderBoardService::GetMyRank(LeaderBoardType type) const {
  std::string name = VelPlugin::Localization::LocalizedUtil::T("UI_LEADERBOARDDATA_GETMYRANK") + PlayerId();
  const int value = GetMyValue(type, true);
  if (value == 0) return LeaderBoardInfo(-1, 0, std::move(name));
  const std::vector<LeaderBoardInfo>& list = GetBoardList(type);
  if (!list.empty() && value >= list.back().Value) {
    for (const LeaderBoardInfo& line : list) {
      if (line.Value <= value) return LeaderBoardInfo(line.Rank, value, std::move(name));
    }
  }
  // Below the board: how many steps of the mean offset lie between the top value and the
  // player's. A step that does not shrink the value (a mean offset of 0 or at most -1) gives no
  // estimate, and the player stands right below the last line.
  const LeaderBoardData& data = _boardData.At(type);
  const double top =
      static_cast<double>(data.MaxValue) * (IsSumBoard(type) ? WeekToDays(LocalWeekday()) : 1);
  const double estimate = std::log(value / top) / std::log(static_cast<double>(data.MeanOffset()) + 1.0);
  const int count = static_cast<int>(list.size());
  int rank = std::isfinite(estimate) ? Truncate(estimate) : count + 1;
  if (rank <= count) rank = count + 1;
  return LeaderBoardInfo(rank, value, std::move(name));
}

const std::vector<LeaderBoardInfo>& LeaderBoardService::GetBoardList(LeaderBoardType type) const {
  if (const auto* list = _boardDict.Find(type)) return *list;
  throw std::out_of_range("LeaderBoardService: the board " + BoardKey(type) + " has not been made");
}

const std::vector<LeaderBoardReward>* LeaderBoardService::GetRewardList(LeaderBoardType type) const {
  return _boardRewards.Find(type);
}

bool LeaderBoardService::SettlementDay() { return LocalWeekday() == 0; }

bool LeaderBoardService::CheckSettlement() const {
  const std::int64_t stamp = BoardStamp(false);
  if (stamp == 0) return false;  // no boards were ever made, or their week is not known
  // Every week before the stamp's is settled; the stamp's own week when the flag is set.
  const std::int64_t settledThrough = _settlementReward ? LocalWeek(stamp) : LocalWeek(stamp) - 7;
  return LastEndedWeek(TimeUtil::Timestamp()) > settledThrough;
}

bool LeaderBoardService::CheckRefreshBoard() {
  if (BoardStamp(false) >= TimeUtil::TodayStamp()) return false;
  PlayerPrefsAES::SetLong(kRefreshBoardStamp, TimeUtil::Timestamp());
  // New boards are a new week's to settle, whatever was settled on the boards before.
  _settlementReward = false;
  const int day = LocalWeekday();
  for (const LeaderBoardType type : kBoards) {
    const LeaderBoardData& data = _boardData.At(type);
    const std::int64_t factor = IsSumBoard(type) ? WeekToDays(day) : 1;
    std::vector<LeaderBoardInfo> list;
    list.reserve(static_cast<std::size_t>(std::max(data.Count, 0)));
    int v = data.MaxValue;
    for (int rank = 1; rank <= data.Count; ++rank) {
      list.emplace_back(rank, Clamp(factor * v));
      v = Truncate(static_cast<float>(v) * (1.0f + engine::Random::Range(data.MinOffset, data.MaxOffset)));
    }
    _boardDict.Set(type, std::move(list));
    if (IsSumBoard(type)) {
      _mySumValueDict.Set(type, Clamp(static_cast<std::int64_t>(ValueOr(_mySumValueDict, type, 0)) +
                                      ValueOr(_myValueDict, type, 0)));
      _myValueDict.Set(type, 0);
    }
  }
  return true;
}

void LeaderBoardService::SettlementReward() {
  if (!CheckSettlement()) return;
  _settlementReward = true;
  // A settlement on Sunday makes no boards, so the stamp moves into the week it settled: the
  // flag then names that week, and a start later that day or on Monday finds it paid.
  if (SettlementDay()) PlayerPrefsAES::SetLong(kRefreshBoardStamp, TimeUtil::Timestamp());
  std::vector<Item> items;
  for (const auto& [type, rows] : _boardRewards) {
    if (!_boardDict.Contains(type)) continue;  // a board never made ranks nobody
    const int rank = GetMyRank(type).Rank;
    if (rank == -1) continue;
    for (const LeaderBoardReward& row : rows) {
      if (row.AtSection(rank)) items.insert(items.end(), row.Rewards.begin(), row.Rewards.end());
    }
  }
  ClearMyValue();
  if (items.empty()) return;
  // Kept at once, so a run that ends before the dialog opens loses nothing.
  std::vector<Item> pending = PendingReward();
  pending.insert(pending.end(), items.begin(), items.end());
  auto stored = std::make_shared<JArray>();
  for (const Item& item : pending) stored->Add(item.ToJson());
  _Scripts::Utils::SaveJson(kPendingReward, *stored);
  ScheduleShowReward();
}

std::vector<Item> LeaderBoardService::PendingReward() {
  std::vector<Item> items;
  if (PlayerPrefsAES::GetStored(kPendingReward).empty()) return items;
  // A damaged record is kept under its backup key; it then reads, and is stored, as none.
  const game::data::RecordReader reader(kPendingReward, game::data::RecordReader::Shape::Array);
  for (const auto& element : *reader.Array()) items.emplace_back(*element);
  if (reader.Damaged()) PlayerPrefsAES::SetString(kPendingReward, "[]");
  return items;
}

void LeaderBoardService::ScheduleShowReward() {
  GameClient::Client* host = GameClient::Client::Ins();
  if (!host) {
    engine::Log::Warning("LeaderBoardService: no client host to open the reward dialog on; the rewards wait for the next start");
    return;
  }
  Timer::Schedule(host, 1.0f, [] { ShowRewardWhenFree(); });
}

void LeaderBoardService::ShowRewardWhenFree() {
  if (PendingReward().empty()) return;  // shown already
  IHomePage* home = ScreenSeams::LiveHomePage();
  if (!home) {
    // The rewards wait for the home page rather than being lost.
    ScheduleShowReward();
    return;
  }
  home->WaitShowDialog(
      [] {
        std::vector<Item> items = PendingReward();
        if (items.empty()) return;  // another wait showed them first
        if (!ScreenSeams::ShowLeaderBoardReward) {
          engine::Log::Error("LeaderBoardService: no leaderboard reward dialog to open; the rewards stay pending");
          return;
        }
        PlayerPrefsAES::SetString(kPendingReward, "[]");
        ScreenSeams::ShowLeaderBoardReward(std::move(items));
      },
      0.0f);
}

void LeaderBoardService::ClearMyValue() {
  for (const LeaderBoardType type : kBoards) {
    _mySumValueDict.Set(type, 0);
    if (IsSumBoard(type)) _myValueDict.Set(type, 0);
  }
}

int LeaderBoardService::WeekToDays(int dayOfWeek) { return dayOfWeek >= 2 && dayOfWeek <= 6 ? dayOfWeek : 1; }

int LeaderBoardService::RandomOffset(int value, float minOffset, float maxOffset) {
  return Truncate(static_cast<float>(value) * (1.0f + engine::Random::Range(minOffset, maxOffset)));
}

}  // namespace UI
