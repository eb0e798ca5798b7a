/*
 * Gives daily tasks and achievements their table columns and moves their saved state to and from
 * JSON. An achievement row carries several rungs: Targets and Rewards are JSON array texts read by
 * the same index, and _receives holds a taken flag for each rung. NowAchievementInfo and AddTarget
 * return a Copy narrowed to one rung. Copies share the flag array with their source, so SetReceive
 * on a copy also changes what the source row saves.
 */
#include "game/data/task_rows.hpp"

#include "game/data/record_reader.hpp"

using game::tables::Column;
using VelPlugin::Data::Json::JArray;
using VelPlugin::Data::Json::JArrayPtr;
using VelPlugin::Data::Json::JObject;
using VelPlugin::Data::Json::JObjectPtr;
using VelPlugin::Data::Json::JToken;
using game::tables::ColumnTable;
using game::tables::Field;

namespace {

// The columns of a daily task, then the row class's own.
template <class R>
ColumnTable<R> TaskColumns(std::initializer_list<Column<R>> own) {
  std::vector<Column<R>> all{
      Field<R>("Type", &TaskInfo::Type),
      Field<R>("Target", &TaskInfo::Target),
      Field<R>("RewardType", &TaskInfo::RewardType),
      Field<R>("RewardAmount", &TaskInfo::RewardAmount),
      Field<R>("Progress", &TaskInfo::Progress),
      Field<R>("IsReceive", &TaskInfo::IsReceive),
  };
  // The shared columns come first, and ColumnTable indexes the first of two equal names, so a name
  // repeated in own would never be found.
  all.insert(all.end(), own.begin(), own.end());
  return ColumnTable<R>(std::move(all));
}

}  // namespace

const ColumnTable<TaskInfo>& TaskInfo::Columns() {
  static const ColumnTable<TaskInfo> columns = TaskColumns<TaskInfo>({});
  return columns;
}

const ColumnTable<AchievementInfo>& AchievementInfo::Columns() {
  using R = AchievementInfo;
  static const ColumnTable<R> columns = TaskColumns<R>({
      Field<R>("Name", &R::Name),
      Field<R>("Detail", &R::Detail),
      Field<R>("Param", &R::Param),
      Field<R>("Targets", &R::Targets),
      Field<R>("Rewards", &R::Rewards),
  });
  return columns;
}

JObjectPtr TaskInfo::ToJson() const {
  auto json = std::make_shared<JObject>();
  json->Set("Progress", Progress);
  json->Set("IsReceive", IsReceive);
  return json;
}

void TaskInfo::SetStatus(const JToken* status) {
  // A null status means no record and resets both fields, so nothing from an earlier load remains.
  Progress = status ? game::data::RecordReader::Int(*status, "Progress", 0) : 0;
  IsReceive = status ? game::data::RecordReader::Bool(*status, "IsReceive", false) : false;
}

JObjectPtr AchievementInfo::ToJson() const {
  auto json = std::make_shared<JObject>();
  json->Set("Progress", Progress);
  // IsReceive is not written for an achievement; Copy derives it from these flags for the rung it
  // picks.
  json->Set("Receives", _receives);
  return json;
}

void AchievementInfo::SetStatus(const JToken* status) {
  Progress = status ? game::data::RecordReader::Int(*status, "Progress", 0) : 0;
  JArrayPtr receives = status ? (*status)["Receives"]->GetArray() : nullptr;
  if (status && !receives && (*status)["Receives"]->IsValid())
    game::data::RecordReader::Report("Receives", "an array", *(*status)["Receives"]);
  // A missing or mistyped array falls back to one false flag for each target, so _receives is set
  // on every path.
  _receives = receives ? std::move(receives) : DefaultReceiveArr();
}

JArrayPtr AchievementInfo::DefaultReceiveArr() const {
  auto receives = std::make_shared<JArray>();
  // TargetArr parses the text on each call, so the count is taken once. Targets of "[10,20,50]"
  // give three false flags.
  for (int i = 0, n = TargetArr()->Count(); i < n; ++i) receives->Add(false);
  return receives;
}

JArrayPtr AchievementInfo::TargetArr() const { return JArray::OptParse(Targets); }

JArrayPtr AchievementInfo::RewardArr() const { return JArray::OptParse(Rewards); }

namespace {

// An index outside the array reads as 0, so if Rewards is shorter than Targets, the extra rungs
// have a reward amount of 0.
int IntAt(const JArray& array, int index) { return index >= 0 && index < array.Count() ? array[index]->OptInt(0) : 0; }

bool TakenAt(const JArray& receives, int index) {
  return index >= 0 && index < receives.Count() && receives[index]->OptBool(false);
}

}  // namespace

std::shared_ptr<AchievementInfo> AchievementInfo::Copy(int targetIndex) const {
  auto rung = std::make_shared<AchievementInfo>();
  rung->_targetIndex = targetIndex;
  rung->Type = Type;
  rung->RewardType = RewardType;
  rung->Progress = Progress;
  rung->Name = Name;
  rung->Detail = Detail;
  rung->Param = Param;
  rung->Targets = Targets;
  rung->Rewards = Rewards;
  rung->Target = IntAt(*TargetArr(), targetIndex);
  rung->RewardAmount = IntAt(*RewardArr(), targetIndex);
  rung->IsReceive = TakenAt(*_receives, targetIndex);
  // Shares the array instead of cloning it; SetReceive relies on this.
  rung->_receives = _receives;
  return rung;
}

std::shared_ptr<AchievementInfo> AchievementInfo::NowAchievementInfo() const {
  for (int i = 0, n = TargetArr()->Count(); i < n; ++i) {
    // The first rung not taken wins, whatever the progress: targets 10, 20, 50 with flags true,
    // false, false give the copy for 20. Null means that all are taken or there are no targets.
    if (!TakenAt(*_receives, i)) return Copy(i);
  }
  return nullptr;
}

std::shared_ptr<AchievementInfo> AchievementInfo::AddTarget() const {
  // Steps by index alone and ignores the flags, so the next rung may already be taken.
  const int next = _targetIndex + 1;
  return next < TargetArr()->Count() ? Copy(next) : nullptr;
}

void AchievementInfo::SetReceive() {
  // The flags are the row's own array, so this marks the stored achievement.
  while (_receives->Count() <= _targetIndex) _receives->Add(false);
  // The padding above makes this index exist: with one stored flag and rung index 2, the array
  // first grows to three.
  _receives->Set(_targetIndex, true);
  // Changes this object only; other copies made earlier share the flag but keep their own
  // IsReceive.
  IsReceive = true;
}

int AchievementInfo::CompareTo(const AchievementInfo& other) const {
  const float mine = ProgressRatio();
  const float theirs = other.ProgressRatio();
  // Reversed on purpose of order: the higher ratio sorts first, so 0.9 against 0.5 gives -1.
  if (mine > theirs) return -1;
  return mine < theirs ? 1 : 0;
}
