// A whole start of the game on a damaged profile: every record owner meets every shape of
// damaged record, a record is damaged twice, the profile was written with another key.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "client/host/client.hpp"
#include "engine/assets/paths.hpp"
#include "engine/core/engine.hpp"
#include "engine/platform/desktop_native_side.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "framework/localization/localized_dict.hpp"
#include "framework/security/md5_util.hpp"
#include "framework/security/player_prefs_aes.hpp"
#include "game/data/common_service.hpp"
#include "game/data/daily_task.hpp"
#include "game/data/driver_service.hpp"
#include "game/data/game_config_loader.hpp"
#include "game/data/game_data.hpp"
#include "game/data/game_master.hpp"
#include "game/data/leaderboard_service.hpp"
#include "game/data/plane_controller.hpp"
#include "game/data/scenes.hpp"
#include "game/data/services.hpp"
#include "game/data/utils.hpp"
#include "tests/support/temp_folder.hpp"
#include "ui/screens/guide/guide_service.hpp"
#include "ui/toolkit/fonts/text_font_reassign.hpp"

using UI::Services;
using VelPlugin::Security::PlayerPrefsAES;

namespace {

namespace fs = std::filesystem;

// The player's own profile, beside the record under test.
const std::map<std::string, std::string> kProfile = {
    {"DataJson", R"({"TotalCoin":1234,"UnlockLevel":3})"},
    {"LevelDataJson", R"({"1":3,"2":1})"},
    {"AllInfoJson", R"({"UsingPlaneId":1001})"},
    {"DriverInfo", R"({"CurrentDriver":0,"0":{"IsUnlock":true,"Level":4}})"},
    {"CommonInfo", R"({"IsGuideDone":false,"MyID":"ID: 123456"})"},
};

// Gives each test an empty profile folder and its own engine. The members are destroyed in reverse
// order, so the folder is the last to go, after the engine and log that work over it.
class DamagedSaveTest : public ::testing::Test {
 protected:
  DamagedSaveTest() {
    // The default folder has to be set before anything opens the default store. The resets after
    // it clear static state that an earlier test in the same process may have left.
    engine::PlayerPrefs::SetDefaultFolder(prefs_.path);
    engine::Paths::SetPersistentDataDir(prefs_.path);
    GameClient::NativeModule::ResetForTests();
    Services::Reset();
    UI::CommonService::UnlockLevel = nullptr;
    VelPlugin::Localization::LocalizedDict::UnLoad();
    UI::TextFontReassign::onFontReq = nullptr;
    game::scenes::RegisterGameScenes();
    GameMaster::RegisterTemplate();
  }
  ~DamagedSaveTest() override {
    Services::Reset();
    UI::CommonService::UnlockLevel = nullptr;
    VelPlugin::Localization::LocalizedDict::UnLoad();
    UI::TextFontReassign::onFontReq = nullptr;
    engine::Paths::SetResourcesDir({});
    MiscConfig::Reset();
    // The default store is closed here in the body, while its folder still exists.
    engine::PlayerPrefs::CloseDefault();
    GameClient::NativeModule::ResetForTests();
    engine::Paths::SetPersistentDataDir({});
  }

  // Starts the game through its main scene, where StartOwners brings up the record owners alone.
  // Each frame waits for the desktop side to go idle first, so work handed to it is finished
  // before the frame that may use it; with any other side the cast gives null and the wait is
  // skipped.
  void Boot() {
    engine::SceneManager::LoadScene(game::scenes::kMain);
    for (int i = 0; i < 3; ++i) {
      if (auto* desktop = dynamic_cast<engine::DesktopNativeSide*>(&GameClient::NativeModule::Bridge().Side()))
        desktop->WaitIdle();
      engine_.Frame();
    }
  }

  // Writes the profile without the record under test. If the name is not in kProfile, as with
  // GuideInfo, all five records are written.
  static void StoreProfile(const std::string& except) {
    for (const auto& [key, text] : kProfile)
      if (key != except) PlayerPrefsAES::SetString(key, text);
  }

  // The record owners' start-up, as the game's start brings them up.
  void StartOwners() {
    // The services load before the three components are created, and the frame at the end lets
    // those components run their start.
    Services::LoadServices();
    engine::GameObject::Create("GameData")->AddComponent<GameData>();
    engine::GameObject::Create("PlaneController")->AddComponent<PlaneController>();
    engine::GameObject::Create("DailyTask")->AddComponent<DailyTask>();
    engine_.Frame();
  }
  void StopOwners() {
    Services::Reset();
    // On the first pass of the loop no component exists yet, hence the null checks. Destruction is
    // immediate, so no old owner is alive when the store is emptied and filled again.
    if (GameData* profile = GameData::Ins()) engine::DestroyImmediate(profile->gameObject());
    if (PlaneController* loadout = PlaneController::Ins()) engine::DestroyImmediate(loadout->gameObject());
    if (DailyTask* tasks = DailyTask::Ins()) engine::DestroyImmediate(tasks->gameObject());
  }

  static std::size_t ServiceCount() { return Services::ServiceList().size(); }

  testsupport::TempFolder prefs_{"skyraid-damage"};
  engine::Engine engine_;
  engine::RecordingLogSink log_;
};

// The pointers are borrowed: they point at literals or into kWrongMember, both of which live as
// long as the program.
struct Shape {
  const char* name;
  const char* text;
};

// Damage that any record can meet; plus one member of the wrong kind per record.
const Shape kShapes[] = {
    {"array", "[1,{\"a\":2}]"},  {"number", "-2147483649"}, {"string", "\"text\""},
    {"null", "null"},           {"not UTF-8", "{\"MyID\":\"\xff\xfe\",\"x\":\"\xc3\"}"},
};

// These records are proper objects with members of the wrong kind, so they get past a check of the
// outer shape and fail only when a member is read. LeaderBoardPendingReward has no entry and meets
// just the general shapes.
const std::map<std::string, std::string> kWrongMember = {
    {"CommonInfo", R"({"IsGuideDone":[true],"MyID":{"a":1}})"},
    {"GuideInfo", R"({"CurrentStep":{"a":1}})"},
    {"DriverInfo", R"({"CurrentDriver":"x","0":{"AdvanceLevel":["2","x",{}],"Level":[1],"SkillInfo":7}})"},
    {"DataJson", R"({"TotalCoin":"lots","UnlockLevel":{}})"},
    {"LevelDataJson", R"({"1":[3]})"},
    {"AllInfoJson", R"({"UsingPlaneId":"x","PlaneInfoJson":5,"ArmorInfoJson":{"2001":{"Level":"high"}}})"},
    {"TaskStatus", R"({"1002":{"Progress":"x","IsReceive":3},"1003":7})"},
    {"AchievementStatus", R"({"10020":{"Progress":[],"Receives":3}})"},
    {"LeaderBoardInfo", R"({"SettlementReward":true,"Explore":5})"},
};

// Nine records meet five general shapes and one wrong member each, and the pending rewards meet
// four shapes: 9 * 6 + 4 = 58 starts in one test, so the trace is needed to tell which one failed.
TEST_F(DamagedSaveTest, EveryOwnerStartsOnEveryShapeAndKeepsTheRecordAsStored) {
  const std::vector<std::string> keys = {"CommonInfo",  "GuideInfo",         "DriverInfo",     "DataJson",
                                         "LevelDataJson", "AllInfoJson",     "TaskStatus",     "AchievementStatus",
                                         "LeaderBoardInfo", "LeaderBoardPendingReward"};
  for (const std::string& key : keys) {
    std::vector<Shape> shapes(std::begin(kShapes), std::end(kShapes));
    if (const auto wrong = kWrongMember.find(key); wrong != kWrongMember.end()) shapes.push_back({"wrong member", wrong->second.c_str()});
    for (const Shape& shape : shapes) {
      // An array is the pending rewards' own shape, and its elements read leniently.
      if (key == "LeaderBoardPendingReward" && std::string(shape.name) == "array") continue;
      SCOPED_TRACE(key + " as " + shape.name);
      // The owners stop before the store is emptied, so anything written on their way out is
      // deleted with the rest.
      StopOwners();
      engine::PlayerPrefs::Default().DeleteAll();
      StoreProfile(key);
      PlayerPrefsAES::SetString(key, shape.text);
      // Taken before the start, while the record is still the damaged one; it is compared with the
      // .bad copy later.
      const std::string stored = PlayerPrefsAES::GetStored(key);
      // Cleared in each round, so the exception count below covers this start alone.
      log_.Clear();

      StartOwners();
      EXPECT_EQ(ServiceCount(), 7u);
      // A damaged record must not switch off its service: all seven stay available and run on
      // defaults.
      for (IService* service : Services::ServiceList()) EXPECT_TRUE(service->Available());
      EXPECT_EQ(log_.Count(engine::LogLevel::Exception), 0u);
      // The rest of the profile reads as it was stored.
      ASSERT_NE(GameData::Ins(), nullptr);
      ASSERT_NE(PlaneController::Ins(), nullptr);
      EXPECT_TRUE(PlaneController::Ins()->Loaded());
      const GameData& profile = *GameData::Ins();
      // Each line holds for both cases. The damaged record gives its default (500 coins, no stars,
      // level 1), while the other records still give the values from kProfile, which shows that
      // the damage does not spread.
      EXPECT_EQ(profile.TotalCoin(), key == "DataJson" ? 500 : 1234);
      EXPECT_EQ(profile.GetLevelStar(1), key == "LevelDataJson" ? 0 : 3);
      EXPECT_EQ(Services::Driver()->GetDriver(0)->Level, key == "DriverInfo" ? 1 : 4);
      // Compares two bools: the id must match when another record is damaged and must differ when
      // CommonInfo is the damaged one.
      EXPECT_EQ(Services::Common()->MyID == "ID: 123456", key != "CommonInfo");
      // The damaged record is kept as it was stored, once.
      EXPECT_EQ(PlayerPrefsAES::GetString(key + ".bad"), stored);
      EXPECT_FALSE(PlayerPrefsAES::GetString(key + ".bad.2")) << "kept once";
      // A save writes a record that reads again, and keeps the other records.
      engine::Application::SetPaused(true);
      engine::Application::SetPaused(false);
      // The start itself may log errors about the damage. Clearing here leaves only those from
      // reading the newly saved record.
      log_.Clear();
      // An array is accepted because the pending rewards are stored as one.
      EXPECT_TRUE(_Scripts::Utils::GetJson(key)->IsObject() || _Scripts::Utils::GetJson(key)->IsArray());
      EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0u);
      // With DataJson damaged the coins are the default 500, so the stored 1234 can be expected
      // only in the other rounds.
      if (key != "DataJson") {
        EXPECT_NE(PlayerPrefsAES::GetString("DataJson")->find("\"TotalCoin\":1234"), std::string::npos);
      }
    }
  }
}

TEST_F(DamagedSaveTest, MembersOfTheWrongKindReadAsDefaultsAndNumbersSaturate) {
  // -2147483649 is one below the smallest int and 1e12 is far above the largest, so both have to
  // be clamped. A plain cast of such a double to int would be undefined.
  PlayerPrefsAES::SetString("DriverInfo", R"({"CurrentDriver":-2147483649,"1":{"AdvanceLevel":["2",3,"x"],"Level":1e12}})");
  PlayerPrefsAES::SetString("DataJson", R"({"TotalCoin":"77","UnlockLevel":[2],"LuckyItemTime":1e300})");
  Boot();
  ASSERT_TRUE(GameClient::Client::IsInited());
  const UI::DriverInfo* pilot = Services::Driver()->GetDriver(1);
  ASSERT_NE(pilot, nullptr);
  // The ceiling is one below the largest int, so level + 1 still fits in an int.
  EXPECT_EQ(pilot->Level, 2147483646) << "saturated to the range of a level";
  // The text "2" is read as a number, while "x" is dropped and not replaced by zero, so the list
  // gets shorter.
  EXPECT_EQ((*pilot->ToJson())["AdvanceLevel"]->ToString(), "[2,3]") << "numeric text reads as its number";
  Services::Driver()->Save();
  // The clamped value is what gets written back, so the number out of range is gone from the store
  // after one save.
  EXPECT_NE(PlayerPrefsAES::GetString("DriverInfo")->find("\"CurrentDriver\":-2147483648"), std::string::npos);
  ASSERT_NE(GameData::Ins(), nullptr);
  // Numeric text is accepted, an array where a number belongs gives the default of 1, and a time
  // of 1e300 stops at the largest 64-bit value.
  EXPECT_EQ(GameData::Ins()->TotalCoin(), 77);
  EXPECT_EQ(GameData::Ins()->UnlockLevel(), 1);
  EXPECT_EQ(GameData::Ins()->LuckyItemTime(), INT64_MAX);
  // One warning per member, naming the record and the member.
  EXPECT_EQ(log_.Count(engine::LogLevel::Exception), 0u);
  // Set by the first warning about AdvanceLevel; a second one fails the check in the loop, and
  // none at all fails the check after it.
  bool advance = false;
  for (const std::string& line : log_.Messages(engine::LogLevel::Warning)) {
    if (line.find("\"AdvanceLevel\"") != std::string::npos) {
      EXPECT_FALSE(advance) << line;
      advance = true;
      EXPECT_NE(line.find("\"DriverInfo\""), std::string::npos) << line;
    }
  }
  EXPECT_TRUE(advance);
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Warning, "\"UnlockLevel\""));
}

// A copy of the shipped resources with another valid AES key.
void ResourcesWithAnotherKey(const fs::path& folder) {
  // Copies the plain files at the top of the folder and leaves out subfolders. The target folder
  // must already exist.
  for (const auto& entry : fs::directory_iterator(fs::path(SKYRAID_SOURCE_DIR) / "assets/resources")) {
    if (entry.is_regular_file() && entry.path().filename() != "AESKey.txt")
      fs::copy_file(entry.path(), folder / entry.path().filename());
  }
  // The key has 32 characters and the iv 16, lengths that AES accepts, so the start meets a key
  // that loads but does not fit the profile. The stream is a temporary, so the file is closed when
  // this statement ends.
  std::ofstream(folder / "AESKey.txt") << "key=" << std::string(32, 'k') << "\niv=" << std::string(16, 'v') << "\n";
}

TEST_F(DamagedSaveTest, AnotherKeyResetsAndSavesNothingAndTheRightKeyFindsTheProfileWhole) {
  StoreProfile("");
  PlayerPrefsAES::SetString("TaskStatus", R"({"1002":{"Progress":2,"IsReceive":false}})");
  // The records have to be on disk and the default store closed before the snapshot opens a second
  // store on the same folder.
  ASSERT_TRUE(PlayerPrefsAES::Flush());
  engine::PlayerPrefs::CloseDefault();
  const auto snapshot = [&] {
    std::vector<std::string> texts;
    engine::PlayerPrefs store(prefs_.path);
    // Records lie under the MD5 of their name. The texts are read as stored, without decoding, so
    // the comparison needs no key and would show any rewrite.
    for (const auto& [key, text] : kProfile) texts.push_back(store.GetString(VelPlugin::Security::MD5Util::GetMD5(key)));
    return texts;
  };
  const std::vector<std::string> before = snapshot();

  testsupport::TempFolder resources{"skyraid-res"};
  ResourcesWithAnotherKey(resources.path);
  // Set before Boot, so that the start picks up the other key.
  engine::Paths::SetResourcesDir(resources.path);
  Boot();
  ASSERT_TRUE(GameClient::Client::IsInited());
  EXPECT_EQ(ServiceCount(), 7u);
  // The read-only store is what protects the profile: the game runs on defaults in memory, and
  // neither the pause nor the shutdown below can put them over the real records.
  EXPECT_TRUE(engine::PlayerPrefs::Default().IsReadOnly());
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "another key"));
  ASSERT_NE(GameData::Ins(), nullptr);
  EXPECT_EQ(GameData::Ins()->TotalCoin(), 500) << "defaults in memory";
  // Pausing and shutting down are the moments when a running game could write, so both happen
  // before the second snapshot.
  engine::Application::SetPaused(true);
  engine_.Shutdown();
  engine::PlayerPrefs::CloseDefault();
  EXPECT_EQ(snapshot(), before) << "nothing was reset or saved";
  {
    engine::PlayerPrefs store(prefs_.path);
    // Not even a .bad copy is made, since the records are whole and only the key is different.
    EXPECT_FALSE(store.HasKey(VelPlugin::Security::MD5Util::GetMD5("DataJson.bad")));
  }

  engine::Paths::SetResourcesDir({});
  // With the shipped key back, the same store reads every record as it was written, including
  // TaskStatus, which the snapshot does not cover.
  for (const auto& [key, text] : kProfile) EXPECT_EQ(PlayerPrefsAES::GetString(key), text) << key;
  EXPECT_EQ(PlayerPrefsAES::GetString("TaskStatus"), R"({"1002":{"Progress":2,"IsReceive":false}})");
  // Read-only belongs to the store that was open under the other key; it is not kept on disk, so
  // the store opened now can be written again.
  EXPECT_FALSE(engine::PlayerPrefs::Default().IsReadOnly());
}

}  // namespace
