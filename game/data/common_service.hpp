#pragma once
// CommonService: the tutorial flags and the player's own leaderboard name, kept in the record
// "CommonInfo":
//   {"IsGuideDone", "DailyCombatGuide", "AbyssTrailGuide", "EndlessGuide", "PackageGuide",
//    "ItemMergeGuide", "MyID"}
// read leniently (a missing or odd member gives its default). The three mode flags default to
// "the player's unlocked level is past the mode's unlock level"; they need the player profile,
// so they are read on the first frame after Init in which the profile answers, and are false
// until then (a save before that keeps the stored ones). A MyID made as a default becomes
// permanent with the first save.

#include <functional>
#include <optional>
#include <string>

#include "framework/json/json_token.hpp"
#include "game/data/service.hpp"

namespace UI {

class CommonService : public IService {
 public:
  static constexpr const char* kRecord = "CommonInfo";

  void Init() override;
  void Save() override;
  // Marks the basic tutorial done, saves every service and reports "新手引导"
  // {"完成基础引导": 1}.
  void CompleteGuide();

  bool IsGuideDone() const { return isGuideDone_; }
  void SetIsGuideDone(bool done) { isGuideDone_ = done; }

  bool DailyCombatGuide = false;
  bool AbyssTrailGuide = false;
  bool EndlessGuide = false;
  bool PackageGuide = false;
  bool ItemMergeGuide = false;
  std::string MyID;

  // The player's unlocked level, or none while no profile lives. The player profile provides it.
  static inline std::function<std::optional<int>()> UnlockLevel;

  // "ID: " and a random integer from 100000 up to, but not including, 999999.
  static std::string RandomID();

 private:
  void ReadModeFlags();

  bool isGuideDone_ = false;
  bool modeFlagsRead_ = false;
  VelPlugin::Data::Json::JTokenPtr record_;
};

}  // namespace UI
