/*
 * Loads JSON text through a replaceable source, parses it and keeps the MiscConfig settings in one
 * process-wide state. Get fills that state on the first read with either the values or the error,
 * and later reads answer from it. Reset empties it and installs the source for the next load.
 */
#include "game/data/json_table.hpp"

#include <memory>
#include <stdexcept>
#include <unordered_map>

#include "engine/assets/resources.hpp"
#include "framework/resources/uresources.hpp"

namespace game::tables {

TextSource ShippedText() {
  return [](std::string_view path) { return engine::Resources::LoadText(path); };
}

TextSource ResourceText() {
  return [](std::string_view path) -> std::optional<std::string> {
    if (auto asset = VelPlugin::Update::UResources::Load<VelPlugin::Update::TextAsset>(path)) return asset->text();
    return std::nullopt;
  };
}

VelPlugin::Data::Json::JTokenPtr LoadJsonTable(const TextSource& source, std::string_view path) {
  // An empty source counts as a missing asset, so it ends in the error below instead of
  // std::bad_function_call.
  const std::optional<std::string> text = source ? source(path) : std::nullopt;
  if (!text) throw std::runtime_error("Failed to load config from " + std::string(path));
  VelPlugin::Data::Json::JTokenPtr table = VelPlugin::Data::Json::JToken::Parse(*text);
  if (!table) throw std::runtime_error("The config " + std::string(path) + " holds no JSON value");
  return table;
}

}  // namespace game::tables

namespace {

struct MiscState {
  game::tables::TextSource source;
  std::optional<MiscConfig::Values> values;
  std::exception_ptr error;
};

MiscState& State() {
  static MiscState state;
  return state;
}

}  // namespace

MiscConfig::Values MiscConfig::Read(const VelPlugin::Data::Json::JToken& table) {
  std::unordered_map<std::string, VelPlugin::Data::Json::JTokenPtr> settings;
  const VelPlugin::Data::Json::JArrayPtr elements = table.AsArray();
  for (const auto& element : *elements) {
    const std::string& key = (*element)["Key"]->AsString();
    // emplace keeps the first entry and reports the clash, so two rows with the key MaxRank raise
    // instead of one silently winning. Keys not read below are ignored.
    if (!settings.emplace(key, (*element)["Value"]).second) {
      throw std::runtime_error("MiscConfig: the key " + key + " appears twice");
    }
  }
  const auto value = [&settings](const std::string& key) -> const VelPlugin::Data::Json::JToken& {
    const auto it = settings.find(key);
    if (it == settings.end()) throw std::runtime_error("MiscConfig: the key " + key + " is missing");
    return *it->second;
  };
  Values values;
  values.AngerValue = value("AngerValue").AsInt();
  values.AngerPerEnemy = value("AngerPerEnemy").AsInt();
  values.DecreaseAngerByBruise = value("DecreaseAngerByBruise").AsInt();
  values.DriverMaxLevel = value("DriverMaxLevel").AsInt();
  values.MaxRank = value("MaxRank").AsInt();
  values.EndlessModeDisPlay = value("EndlessModeDisPlay").AsString();
  values.DailyCombatUnlock = value("DailyCombatUnlock").AsInt();
  values.AbyssTrailUnlock = value("AbyssTrailUnlock").AsInt();
  values.EndlessUnlock = value("EndlessUnlock").AsInt();
  return values;
}

const MiscConfig::Values& MiscConfig::Get() {
  MiscState& state = State();
  if (state.values) return *state.values;
  if (state.error) std::rethrow_exception(state.error);
  try {
    const game::tables::TextSource source = state.source ? state.source : game::tables::ResourceText();
    // Assigned only once Read has returned, so a table that fails halfway leaves values empty and
    // the catch stores the error.
    state.values = Read(*game::tables::LoadJsonTable(source, "MiscConfig"));
  } catch (...) {
    state.error = std::current_exception();
    throw;
  }
  return *state.values;
}

// Destroys the stored Values, so a reference obtained from Get or EndlessModeDisPlay before this
// call must not be used after it.
void MiscConfig::Reset(game::tables::TextSource source) {
  MiscState& state = State();
  state.source = std::move(source);
  state.values.reset();
  // Without this, Get would rethrow the old error and never try the new source.
  state.error = nullptr;
}
