#pragma once
// The names of the stored keys, record members and client events that code shares: code that
// uses a key writes the same text through these constants.

#include <string>
#include <string_view>

namespace GameClient {

struct Defines {
  // The application's identifier on the game-services platform. A setting of the build; the
  // client configuration can name another.
  static constexpr std::string_view PELLAR_CENTER_APPID = "5f3c8a1d92e64b07a1c4d8e6b2f90a37";
  // The default of the client configuration's "share_url" setting.
  static inline std::string PELLAR_SHARE_URL;

  static constexpr std::string_view SettingUDID = "UDID";
  static constexpr std::string_view LogoutEvent = "User.Logout";
  static constexpr std::string_view ConfigUpdateEvent = "Config.Update";
  static constexpr std::string_view ShareAssetsImage = "AssetImage";
  static constexpr std::string_view ShareMacketUrl = "MarketURL";
  static constexpr std::string_view Skill = "Skill_";

  static constexpr std::string_view DataJson = "DataJson";
  static constexpr std::string_view LevelDataJson = "LevelDataJson";
  static constexpr std::string_view TotalCoin = "TotalCoin";
  static constexpr std::string_view TotalRuby = "TotalRuby";
  static constexpr std::string_view UnlockLevel = "UnlockLevel";
  static constexpr std::string_view MoveFollow = "MoveFollow";
  static constexpr std::string_view GuideStep = "GuideStep";
  static constexpr std::string_view RestStrengthCount = "RestStrengthCount";
  static constexpr std::string_view LastRecoverTime = "LastRecoverTime";
  static constexpr std::string_view LastSignTime = "LastSignTime";
  static constexpr std::string_view SignDayNum = "SignDayNum";
  static constexpr std::string_view FlushTaskTime = "FlushTaskTime";
  static constexpr std::string_view TaskStatus = "TaskStatus";
  static constexpr std::string_view AchievementStatus = "AchievementStatus";
  static constexpr std::string_view GameHelp = "GameHelp";
  static constexpr std::string_view TaskCompleteNum = "TaskCompleteNum";
  static constexpr std::string_view AchievementCompleteNum = "AchievementCompleteNum";
  static constexpr std::string_view AllInfoJson = "AllInfoJson";
  static constexpr std::string_view UsingPlaneId = "UsingPlaneId";
  static constexpr std::string_view PlaneInfoJson = "PlaneInfoJson";
  static constexpr std::string_view UsingArmorId = "UsingArmorId";
  static constexpr std::string_view ArmorInfoJson = "ArmorInfoJson";
  static constexpr std::string_view UsingSecondWeaponId = "UsingSecondWeaponId";
  static constexpr std::string_view SecondWeaponInfoJson = "SecondWeaponInfoJson";
  static constexpr std::string_view UsingWingmanId = "UsingWingmanId";
  static constexpr std::string_view WingmanInfoJson = "WingmanInfoJson";
  static constexpr std::string_view SignNum = "SignNum";
  static constexpr std::string_view LuckyValue = "LuckyValue";
  static constexpr std::string_view TreasureTime = "TreasureTime";
  static constexpr std::string_view TreasureList = "TreasureList";
  static constexpr std::string_view CleanBoxTime = "CleanBoxTime";
  static constexpr std::string_view BoxStatus = "BoxStatus";
  static constexpr std::string_view AlreadySignGift = "AlreadySignGift";
  static constexpr std::string_view HuntNum = "HuntNum";
  static constexpr std::string_view DailyCombatNum = "DailyCombatNum";
  static constexpr std::string_view LuckyItemTime = "LuckyItemTime";
  static constexpr std::string_view LuckyItemList = "LuckyItemList";
  static constexpr std::string_view GenerateBossTime = "GenerateBossTime";
  static constexpr std::string_view BossList = "BossList";
  static constexpr std::string_view SignList = "SignList";
  static constexpr std::string_view DriverInfo = "DriverInfo";
  static constexpr std::string_view CurrentDriver = "CurrentDriver";
  static constexpr std::string_view RefreshBoardStamp = "RefreshBoardStamp";
  static constexpr std::string_view LeaderBoardInfo = "LeaderBoardInfo";
  static constexpr std::string_view SettlementReward = "SettlementReward";
  static constexpr std::string_view GuideInfo = "GuideInfo";
  static constexpr std::string_view CurrentStep = "CurrentStep";
  static constexpr std::string_view DailyCombatGuide = "DailyCombatGuide";
  static constexpr std::string_view AbyssTrailGuide = "AbyssTrailGuide";
  static constexpr std::string_view EndlessGuide = "EndlessGuide";
  static constexpr std::string_view PackageGuide = "PackageGuide";
  static constexpr std::string_view ItemMergeGuide = "ItemMergeGuide";
  static constexpr std::string_view CommonInfo = "CommonInfo";
  static constexpr std::string_view MyID = "MyID";
  static constexpr std::string_view IsGuideDone = "IsGuideDone";
};

}  // namespace GameClient
