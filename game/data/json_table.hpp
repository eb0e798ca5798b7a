#pragma once
// JSON tables of the static data, and the named settings of "MiscConfig".
//
// Shipped JSON tables are read strictly: a missing asset, malformed text, a missing member or a
// member of the wrong kind raises (the JSON model's errors, or std::runtime_error for a missing
// asset).

#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "framework/json/json_token.hpp"

namespace game::tables {

// Gives the text of the asset at a resource path, or none when there is no such asset.
using TextSource = std::function<std::optional<std::string>(std::string_view path)>;

// The shipped resources only.
TextSource ShippedText();
// Text assets through the resource manager (UResources): a downloaded patch before the shipped
// resources. Without a running engine there is no manager and so no text.
TextSource ResourceText();

// The JSON text of the asset at `path`, parsed strictly.
VelPlugin::Data::Json::JTokenPtr LoadJsonTable(const TextSource& source, std::string_view path);

}  // namespace game::tables

// The named settings of the JSON table "MiscConfig": an array of {"Key": name, "Value": value}.
// The table is read the first time a setting is asked for. A missing table, one that is not an
// array, a repeated or missing key, or a value of the wrong kind raises, and every later read
// raises the same error.
class MiscConfig {
 public:
  struct Values {
    int AngerValue = 0;             // anger needed before the pilot's anger skill can fire
    int AngerPerEnemy = 0;          // anger gained per second of play
    int DecreaseAngerByBruise = 0;  // anger lost per hit on the plane
    int DriverMaxLevel = 0;         // highest pilot level
    int MaxRank = 0;                // highest leaderboard rank shown as a number
    std::string EndlessModeDisPlay; // item ids of the endless drop preview, separated by ","
    int DailyCombatUnlock = 0;      // the modes open when the unlocked level is above these
    int AbyssTrailUnlock = 0;
    int EndlessUnlock = 0;
  };

  static int AngerValue() { return Get().AngerValue; }
  static int AngerPerEnemy() { return Get().AngerPerEnemy; }
  static int DecreaseAngerByBruise() { return Get().DecreaseAngerByBruise; }
  static int DriverMaxLevel() { return Get().DriverMaxLevel; }
  static int MaxRank() { return Get().MaxRank; }
  static const std::string& EndlessModeDisPlay() { return Get().EndlessModeDisPlay; }
  static int DailyCombatUnlock() { return Get().DailyCombatUnlock; }
  static int AbyssTrailUnlock() { return Get().AbyssTrailUnlock; }
  static int EndlessUnlock() { return Get().EndlessUnlock; }

  // All settings, read from "MiscConfig" on first use.
  static const Values& Get();
  // Reads the settings from a parsed table.
  static Values Read(const VelPlugin::Data::Json::JToken& table);
  // Forgets what was read (or the error), so the next read loads the table again from `source`
  // (by default the resource manager: a downloaded patch before the shipped resources). For
  // tests and a restart after a patch.
  static void Reset(game::tables::TextSource source = nullptr);
};
