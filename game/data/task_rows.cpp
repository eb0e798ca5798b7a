#include "game/data/task_rows.hpp"

using game::tables::Column;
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
