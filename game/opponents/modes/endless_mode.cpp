// What stands here of the endless rules: what the endless dialogs call. The buff rows are read
// as the table reads them, offers are weighted picks from the rows loaded, names and
// descriptions come from the text tables, and a buff taken is recorded for the run. The day's
// attempts, the table's loading and checks, and a taken buff's effect on the plane come with
// the endless mode's rules.
#include "game/opponents/modes/endless_mode.hpp"

#include <cmath>
#include <stdexcept>

#include "engine/core/log.hpp"
#include "framework/localization/localized_util.hpp"
#include "game/data/table_columns.hpp"
#include "game/data/utils.hpp"

namespace {
using VelPlugin::Localization::LocalizedUtil;
}  // namespace

std::vector<float> EndlessModeBuffData::ParseArgs(const std::string& text, std::string_view member) {
  if (game::tables::TrimBlanks(text).empty()) return {};
  return _Scripts::Utils::Str2TargetArr<float>(text, [member](const std::string& piece) {
    const auto value = game::tables::ParseFloatCell(piece);
    if (!value) throw std::invalid_argument("\"" + std::string(member) + "\" holds \"" + piece + "\", no decimal number");
    return *value;
  });
}

EndlessModeBuffData::EndlessModeBuffData(const VelPlugin::Data::Json::JToken& row)
    : ID(row["ID"]->AsInt()),
      Args(ParseArgs(row["Args"]->AsString(), "Args")),
      ArgsDouble(ParseArgs(row["ArgsDouble"]->AsString(), "ArgsDouble")),
      UpCombat(row["UpCombat"]->AsFloat()),
      Weigth(row["Weigth"]->AsInt()) {}

std::vector<EndlessBuffInfo> EndlessModeMod::GetRandom3BuffInfo() {
  std::vector<EndlessBuffInfo> offers;
  if (_endlessModeBuffDatas.empty()) return offers;
  for (int i = 0; i < 3; ++i)
    offers.push_back(GenerateEndlessBuffInfo(_Scripts::Utils::RandomList(_endlessModeBuffDatas), false));
  return offers;
}

EndlessBuffInfo EndlessModeMod::GenerateEndlessBuffInfo(const std::shared_ptr<const EndlessModeBuffData>& data,
                                                         bool isDouble) {
  EndlessBuffInfo info;
  info.BuffData = data;
  if (!data) return info;
  info.BuffName = GetEndlessBuffName(data->ID);
  info.BuffDes = GetEndlessBuffDes(data->ID, GetEndlessBuffArgs(*data, isDouble));
  info.UpCombat = isDouble ? data->UpCombat * 2.0f : data->UpCombat;
  return info;
}

const std::vector<float>& EndlessModeMod::GetEndlessBuffArgs(const EndlessModeBuffData& data, bool isDouble) {
  return isDouble ? data.ArgsDouble : data.Args;
}

std::string EndlessModeMod::GetEndlessBuffName(int buffId) {
  return LocalizedUtil::T("EndlessModeBuffName_" + std::to_string(buffId), std::span<const engine::text::FormatArg>());
}

std::string EndlessModeMod::GetEndlessBuffDes(int buffId, std::span<const float> args) {
  const std::string key = "EndlessModeBuff_" + std::to_string(buffId);
  if (args.empty()) return LocalizedUtil::T(key);
  if (args.size() == 1) return LocalizedUtil::T(key, FloatToPrecent(args[0]));
  return LocalizedUtil::T(key, FloatToPrecent(args[0]), FloatToPrecent(args[1]));
}

int EndlessModeMod::FloatToPrecent(float val) {
  return static_cast<int>(val < 1.0f ? std::floor(val * 100.0f) : std::trunc(val));
}

EndlessModeController* EndlessModeController::Ins() {
  if (EndlessModeController* live = Singleton::Ins()) return live;
  return engine::GameObject::Create("EndlessModeController")->AddComponent<EndlessModeController>();
}

void EndlessModeController::EnableBuffByType(const EndlessBuffInfo& info, bool isDouble) {
  if (!info.BuffData) return;
  engine::Log::Warning("EndlessModeController: the buff " + std::to_string(info.BuffData->ID) +
                       " is recorded; its effect on the plane comes with the endless rules");
  _allEndlessModeBuffGet.push_back(EndlessModeMod::GenerateEndlessBuffInfo(info.BuffData, isDouble));
}
