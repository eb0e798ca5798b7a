/*
 * Runs the game's start-up, saving and restart inside one process and checks what ends up in the
 * player's stored preferences. Each test starts from an empty preferences folder, often stores a
 * few records first, and then either touches the service registry directly or loads the "Main"
 * scene and runs frames until the client is up. Services are created in a fixed order on first
 * use, and pausing or quitting writes them back. Much of this state is static, so the fixture
 * resets it before and after each test. Resetting the registry and using it again stands for a new
 * start of the game.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/host/client.hpp"
#include "client/update/update_manager.hpp"
#include "engine/assets/paths.hpp"
#include "engine/core/engine.hpp"
#include "engine/platform/desktop_native_side.hpp"
#include "engine/platform/device.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "framework/localization/lang_item.hpp"
#include "framework/localization/localization.hpp"
#include "framework/localization/localized_dict.hpp"
#include "framework/security/md5_util.hpp"
#include "framework/security/player_prefs_aes.hpp"
#include "game/data/common_service.hpp"
#include "game/data/daily_task.hpp"
#include "game/data/driver_service.hpp"
#include "game/data/drop_items_service.hpp"
#include "game/data/game_config_loader.hpp"
#include "game/data/game_data.hpp"
#include "game/data/game_master.hpp"
#include "game/data/json_table.hpp"
#include "game/data/leaderboard_service.hpp"
#include "game/data/package_service.hpp"
#include "game/data/plane_controller.hpp"
#include "game/data/scenes.hpp"
#include "game/data/services.hpp"
#include "game/data/utils.hpp"
#include "tests/support/temp_folder.hpp"
#include "ui/screens/guide/guide_service.hpp"
#include "ui/toolkit/fonts/text_font_reassign.hpp"

using UI::CommonService;
using UI::Services;
using VelPlugin::Localization::LanguageEnum;
using VelPlugin::Localization::Localization;
using VelPlugin::Localization::LocalizedDict;
using VelPlugin::Security::PlayerPrefsAES;
using VelPlugin::Data::Json::JObject;

namespace {

class StartUpTest : public ::testing::Test {
 protected:
  // The folders are redirected first, so whatever reads or writes preferences from here on uses
  // the temporary folder and not the player's own. Scenes and the start-up template are registered
  // last, and Boot() relies on them.
  StartUpTest() {
    engine::PlayerPrefs::SetDefaultFolder(prefs_.path);
    engine::Paths::SetPersistentDataDir(prefs_.path);
    GameClient::NativeModule::ResetForTests();
    Services::Reset();
    CommonService::UnlockLevel = nullptr;
    LocalizedDict::UnLoad();
    UI::TextFontReassign::onFontReq = nullptr;
    game::scenes::RegisterGameScenes();
    GameMaster::RegisterTemplate();
  }
  // This body runs before the members are destroyed, so the services go while the engine still
  // exists, and the default preferences are closed before their folder is removed.
  ~StartUpTest() override {
    Services::Reset();
    CommonService::UnlockLevel = nullptr;
    LocalizedDict::UnLoad();
    UI::TextFontReassign::onFontReq = nullptr;
    engine::Paths::SetResourcesDir({});
    MiscConfig::Reset();
    engine::PlayerPrefs::CloseDefault();
    GameClient::NativeModule::ResetForTests();
    engine::Paths::SetPersistentDataDir({});
  }

  // Frames, each after the desktop native side has posted what was asked of it (the client's
  // start-up waits for its answer).
  void Frames(int n) {
    // The side is looked up again on each turn, so the wait concerns whichever one is current. If
    // it is not the desktop one the cast gives null and the frame simply runs.
    for (int i = 0; i < n; ++i) {
      if (auto* desktop = dynamic_cast<engine::DesktopNativeSide*>(&GameClient::NativeModule::Bridge().Side()))
        desktop->WaitIdle();
      engine_.Frame();
    }
  }

  // Loads "Main", whose start-up object brings up the client and the registry.
  void Boot() {
    engine::SceneManager::LoadScene(game::scenes::kMain);
    Frames(3);
  }

  // Turns the registry's list into names, so that a test can compare both which services exist and
  // their order. An unknown type becomes "?" and makes the comparison fail instead of going
  // unnoticed.
  static std::vector<std::string> ServiceNames() {
    std::vector<std::string> names;
    for (IService* service : Services::ServiceList()) {
      if (dynamic_cast<CommonService*>(service)) names.push_back("Common");
      else if (dynamic_cast<UI::DriverService*>(service)) names.push_back("Driver");
      else if (dynamic_cast<UI::PackageService*>(service)) names.push_back("Package");
      else if (dynamic_cast<UI::LeaderBoardService*>(service)) names.push_back("LeaderBoard");
      else if (dynamic_cast<DropItemsService*>(service)) names.push_back("DropItems");
      else if (dynamic_cast<GameConfigLoader*>(service)) names.push_back("GameConfigLoader");
      else if (dynamic_cast<UI::GuideService*>(service)) names.push_back("Guide");
      else names.push_back("?");
    }
    return names;
  }

  // Declared first and so destroyed last: the folder is still there while the engine and the log
  // sink are torn down.
  testsupport::TempFolder prefs_{"skyraid-startup"};
  engine::Engine engine_;
  engine::RecordingLogSink log_;
};

// Writes the order of Save calls and checks what Init can reach.
std::vector<std::string> trace;
// AddService() fills the static field and calls Init(), which records whether the field already
// pointed to this object and whether a service added earlier could be reached. The trace is shared
// by the whole program, so a test clears it before use.
struct ProbeService : IService {
  static inline ProbeService* field = nullptr;
  void Init() override {
    trace.push_back(field == this ? "field set" : "field empty");
    trace.push_back(Services::Common() ? "earlier reachable" : "earlier missing");
  }
  void Save() override { trace.push_back("save probe"); }
};
// Its Save() should never run. If it did, "save failing" would appear in the trace and break the
// comparison.
struct FailingService : IService {
  static inline FailingService* field = nullptr;
  void Init() override { throw std::runtime_error("cannot read"); }
  void Save() override { trace.push_back("save failing"); }
};

}  // namespace

TEST_F(StartUpTest, FirstUseOfAnyMemberSetsUpInOrder) {
  // Nothing has touched the registry yet, so its object does not exist. The next line asks for one
  // service, and that alone must create the object and all the others.
  EXPECT_EQ(engine::GameObject::Find(Services::OBJECT_NAME), nullptr);
  ASSERT_NE(Services::GameConfigLoader(), nullptr);
  engine::GameObject* host = engine::GameObject::Find(Services::OBJECT_NAME);
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(host->scene(), engine::SceneManager::PersistentScene());
  EXPECT_EQ(Services::Ins()->gameObject(), host);
  // A first start: no "CommonInfo", so the tutorial is pending and the guide service exists.
  EXPECT_EQ(ServiceNames(), (std::vector<std::string>{"Common", "Driver", "Package", "LeaderBoard", "DropItems", "GameConfigLoader", "Guide"}));
  EXPECT_GT(Services::GameConfigLoader()->LevelCount(), 0);
  // Only once.
  Services::LoadServices();
  EXPECT_EQ(Services::ServiceList().size(), 7u);

  // Routines run on the registry's object.
  int steps = 0;
  // The counter is passed as a parameter and not captured: the lambda is a temporary that is gone
  // after this statement, while the coroutine goes on and keeps its own copy of the parameters,
  // here a reference to steps.
  const engine::RoutineHandle handle = Services::StartCoroutineByThis([](int& n) -> engine::Routine {
    for (;;) {
      ++n;
      co_await engine::Wait::NextFrame();
    }
  }(steps));
  // The routine runs up to its first wait as soon as it is started, which gives 1. One frame makes
  // it 2, and after the stop another frame leaves it there.
  EXPECT_EQ(steps, 1);
  engine_.Frame();
  EXPECT_EQ(steps, 2);
  Services::Stop(handle);
  // Stopping an empty handle has to be accepted and do nothing.
  Services::Stop({});
  engine_.Frame();
  EXPECT_EQ(steps, 2);
}

TEST_F(StartUpTest, GuideStepIsStoredAndResumed) {
  struct Case {
    int stored;
    UI::GuideStep resumed;
  };
  // A stored step is not necessarily the one resumed: 0 begins at GuideStart and 7 goes on at
  // ClickExplore. The order of the cases matters, because the save after the loop expects the 4 of
  // the last one.
  for (const Case& c : {Case{0, UI::GuideStep::GuideStart}, Case{2, UI::GuideStep::MainBoardTip1},
                        Case{7, UI::GuideStep::ClickExplore}, Case{4, UI::GuideStep::MainBoardTip2}}) {
    PlayerPrefsAES::SetString("GuideInfo", "{\"CurrentStep\":" + std::to_string(c.stored) + "}");
    // Drops the service of the previous case, so that the next access reads the record just
    // stored.
    Services::Reset();
    ASSERT_NE(Services::Guide(), nullptr);
    EXPECT_EQ(Services::Guide()->CurrentStep, c.resumed) << c.stored;
    EXPECT_TRUE(UI::GuideService::IsStep(c.resumed));
    EXPECT_TRUE(UI::GuideService::IsStep(static_cast<int>(c.resumed)));
  }
  Services::SaveServices();
  EXPECT_EQ(PlayerPrefsAES::GetString("GuideInfo"), "{\"CurrentStep\":4}");
  Services::Common()->CompleteGuide();
  EXPECT_FALSE(UI::GuideService::IsStep(UI::GuideStep::MainBoardTip2));
}

TEST_F(StartUpTest, FieldIsSetBeforeInitAndARaisingInitDoesNotStopTheRest) {
  trace.clear();
  // The registry is filled first, so that the probe's Init() has an earlier service to find.
  Services::LoadServices();
  Services::AddService(ProbeService::field);
  EXPECT_EQ(trace, (std::vector<std::string>{"field set", "earlier reachable"}));
  Services::AddService(FailingService::field);
  // The field is set although Init() threw. Callers get an object they can ask for Available() and
  // not a null pointer.
  ASSERT_NE(FailingService::field, nullptr);
  EXPECT_FALSE(FailingService::field->Available()) << "the member holds an empty service";
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Exception, "cannot read"));
  // The failed service is not saved over what it could not read; the others are.
  trace.clear();
  Services::SaveServices();
  EXPECT_EQ(trace, (std::vector<std::string>{"save probe"}));
}

// A resources folder holding every shipped table, with `name` replaced by `text`.
void CopyResourcesWith(const std::filesystem::path& folder, const std::string& name, const std::string& text) {
  // The resources folder is switched as a whole, so the other tables must be copied along with the
  // changed one. Only plain files at the top level are taken, and the target folder has to exist
  // already.
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(SKYRAID_SOURCE_DIR) /
                                                               "assets/resources")) {
    if (entry.is_regular_file() && entry.path().filename() != name)
      std::filesystem::copy_file(entry.path(), folder / entry.path().filename());
  }
  testsupport::WriteFile(folder / name, text);
}

TEST_F(StartUpTest, AMalformedEndlessTableLeavesOnlyTheEndlessModeOut) {
  testsupport::TempFolder resources{"skyraid-res"};
  // The text breaks off inside the first row, so this one table cannot be parsed. The loader
  // reports it as an error, not an exception, and the rest stays usable.
  CopyResourcesWith(resources.path, "EndlessModeData.json", "[{\"ID\":");
  engine::Paths::SetResourcesDir(resources.path);
  PlayerPrefsAES::SetString("AchievementStatus", R"({"10020":{"Progress":70,"Receives":[true]}})");
  PlayerPrefsAES::SetString("AllInfoJson", R"({"UsingPlaneId":1002})");
  // This static member may still be set from an earlier test. Clearing it makes the check below
  // show that this boot has filled it.
  GameConfigLoader::MaxPlaneData = nullptr;
  Boot();
  ASSERT_TRUE(GameClient::Client::IsInited());
  EXPECT_EQ(ServiceNames(), (std::vector<std::string>{"Common", "Driver", "Package", "LeaderBoard", "DropItems", "GameConfigLoader", "Guide"}));
  EXPECT_EQ(log_.Count(engine::LogLevel::Exception), 0u);
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "the endless mode is unavailable"));
  const GameConfigLoader* tables = Services::GameConfigLoader();
  ASSERT_NE(tables, nullptr);
  EXPECT_FALSE(tables->TableAvailable(GameConfigLoader::kEndlessModeData));
  EXPECT_TRUE(tables->EndlessModeDatas.empty());
  EXPECT_GT(tables->LevelCount(), 0);
  EXPECT_FALSE(tables->TaskInfos.empty());
  EXPECT_NE(GameConfigLoader::MaxPlaneData, nullptr);
  EXPECT_NE(GameConfigLoader::MaxArmorData, nullptr);
  EXPECT_NE(GameConfigLoader::MaxSecondWeaponData, nullptr);
  EXPECT_NE(GameConfigLoader::MaxWingmanData, nullptr);

  // The stored progress is read and written back, the same on every later save.
  engine::Application::SetPaused(true);
  // The pause has saved once. Leaving it lets the shutdown further down save a second time, and
  // the two results are compared.
  engine::Application::SetPaused(false);
  std::vector<std::optional<std::string>> saved;
  for (const char* key : {"TaskStatus", "AchievementStatus", "AllInfoJson"}) saved.push_back(PlayerPrefsAES::GetString(key));
  // "TaskStatus" may be absent, so only the other two are required here. The comparison after the
  // shutdown works on optionals and also holds when both are empty.
  ASSERT_TRUE(saved[1] && saved[2]);
  // One stored flag comes back as six: the missing ones are filled in as false, while the claimed
  // first reward and the progress of 70 are kept.
  EXPECT_NE(saved[1]->find(R"("10020":{"Progress":70,"Receives":[true,false,false,false,false,false]})"), std::string::npos);
  EXPECT_NE(saved[2]->find(R"("UsingPlaneId":1002)"), std::string::npos);
  engine_.Shutdown();
  EXPECT_EQ(PlayerPrefsAES::GetString("TaskStatus"), saved[0]);
  EXPECT_EQ(PlayerPrefsAES::GetString("AchievementStatus"), saved[1]);
  EXPECT_EQ(PlayerPrefsAES::GetString("AllInfoJson"), saved[2]);
}

TEST_F(StartUpTest, ALoaderThatFailsIsLeftEmptyAndNothingIsSavedOverWhatNeedsIt) {
  testsupport::TempFolder resources{"skyraid-res"};
  // The file is well-formed XML without a single row. Unlike the damaged endless table, this makes
  // the loader's Init() fail as a whole.
  CopyResourcesWith(resources.path, "WingmanData.xml", "<Table/>");
  engine::Paths::SetResourcesDir(resources.path);
  const std::string tasks = R"({"1002":{"Progress":2,"IsReceive":false}})";
  const std::string achievements = R"({"10020":{"Progress":70,"Receives":[true]}})";
  const std::string loadout = R"({"UsingPlaneId":1002})";
  PlayerPrefsAES::SetString("TaskStatus", tasks);
  PlayerPrefsAES::SetString("AchievementStatus", achievements);
  PlayerPrefsAES::SetString("AllInfoJson", loadout);
  Boot();
  ASSERT_TRUE(GameClient::Client::IsInited());
  // The failed loader is missing from the list, yet the accessor below still returns an object for
  // it, one that holds no tables.
  EXPECT_EQ(ServiceNames(), (std::vector<std::string>{"Common", "Driver", "Package", "LeaderBoard", "DropItems", "Guide"}));
  EXPECT_EQ(log_.Count(engine::LogLevel::Exception), 1u);
  const GameConfigLoader* tables = Services::GameConfigLoader();
  ASSERT_NE(tables, nullptr);
  EXPECT_FALSE(tables->Available());
  EXPECT_TRUE(tables->TaskInfos.empty()) << "nothing half-read is reachable";
  EXPECT_TRUE(tables->AllPlaneData.empty());
  ASSERT_NE(PlaneController::Ins(), nullptr);
  // The controller exists without having read the stored loadout, and this flag tells that state
  // apart from a loaded one.
  EXPECT_FALSE(PlaneController::Ins()->Loaded());
  // Pausing and quitting are both occasions to save, so both are tried. The three records must
  // come out character for character as they went in, even the achievement whose flag list would
  // be filled up after a normal load.
  engine::Application::SetPaused(true);
  engine_.Shutdown();
  EXPECT_EQ(PlayerPrefsAES::GetString("TaskStatus"), tasks);
  EXPECT_EQ(PlayerPrefsAES::GetString("AchievementStatus"), achievements);
  EXPECT_EQ(PlayerPrefsAES::GetString("AllInfoJson"), loadout);
}

TEST_F(StartUpTest, SavesInOrderOnPauseAndReachesTheDisk) {
  Services::LoadServices();
  // Loading the services does not store anything by itself. The record appears only with the
  // pause.
  EXPECT_FALSE(PlayerPrefsAES::GetString("CommonInfo"));
  engine::Application::SetPaused(true);
  ASSERT_TRUE(PlayerPrefsAES::GetString("CommonInfo"));
  // On a first start no tutorial step has been taken yet, and that state is saved as -1.
  EXPECT_EQ(PlayerPrefsAES::GetString("GuideInfo"), "{\"CurrentStep\":-1}");
  // Committed: another store on the same folder reads it.
  {
    engine::PlayerPrefs other(prefs_.path);
    // The raw store does not know the plain name: the encrypted layer files a record under the MD5
    // of its key, so the lookup has to hash it too.
    EXPECT_TRUE(other.HasKey(VelPlugin::Security::MD5Util::GetMD5("CommonInfo")));
  }
  // The record lists its members in their fixed order.
  const std::string text = *PlayerPrefsAES::GetString("CommonInfo");
  // The whole text must match, so an added, missing or moved member fails. The id is random and
  // only its form is checked: six digits, the first not 0, so 100000 to 999999.
  EXPECT_TRUE(std::regex_match(text, std::regex(R"(\{"IsGuideDone":false,"DailyCombatGuide":false,)"
                                                R"("AbyssTrailGuide":false,"EndlessGuide":false,"PackageGuide":false,)"
                                                R"("ItemMergeGuide":false,"MyID":"ID: [1-9][0-9]{5}"\})")))
      << text;

  // Resuming saves nothing; quitting saves again.
  engine::PlayerPrefs::Default().DeleteAll();
  // The store has just been emptied, so any record found from here on must have been written by
  // the resume or by the quit.
  engine::Application::SetPaused(false);
  EXPECT_FALSE(PlayerPrefsAES::GetString("CommonInfo"));
  engine_.Shutdown();
  EXPECT_TRUE(PlayerPrefsAES::GetString("CommonInfo"));
  EXPECT_TRUE(PlayerPrefsAES::GetString("GuideInfo"));
}

TEST_F(StartUpTest, CommonInfoSurvivesARestart) {
  Services::LoadServices();
  // The id is generated on a first start. Seeing the same one after the reset proves that the
  // record was read back and not made anew.
  const std::string id = Services::Common()->MyID;
  Services::Common()->ItemMergeGuide = true;
  Services::SaveServices();
  Services::Reset();
  EXPECT_EQ(Services::Common()->MyID, id);
  EXPECT_TRUE(Services::Common()->ItemMergeGuide);
  EXPECT_FALSE(Services::Common()->PackageGuide);

  // Completing the tutorial saves every service; the next start has no guide service.
  Services::Common()->CompleteGuide();
  // CompleteGuide() has to save by itself, as no SaveServices() call stands between it and this
  // reset.
  Services::Reset();
  EXPECT_TRUE(Services::Common()->IsGuideDone());
  EXPECT_EQ(Services::Guide(), nullptr);
  EXPECT_EQ(ServiceNames(), (std::vector<std::string>{"Common", "Driver", "Package", "LeaderBoard", "DropItems", "GameConfigLoader"}));
}

TEST_F(StartUpTest, CompletingTheGuideIsReported) {
  Boot();
  ASSERT_TRUE(GameClient::Client::IsInited());
  auto* desktop = dynamic_cast<engine::DesktopNativeSide*>(&GameClient::NativeModule::Bridge().Side());
  ASSERT_NE(desktop, nullptr);
  Services::Common()->CompleteGuide();
  // The report is posted to the native side, and Frames() waits for that side to finish before it
  // runs the frame, so the list is complete when it is read.
  Frames(1);
  std::vector<std::string> guideReports;
  // Other actions may have been reported during the boot, so only those of this action are
  // collected. The comparison then requires exactly one.
  for (const auto& report : desktop->Reports())
    if (report.actionId == "新手引导") guideReports.push_back(report.params);
  EXPECT_EQ(guideReports, (std::vector<std::string>{R"({"完成基础引导":1})"}));
}

TEST_F(StartUpTest, ModeFlagsAreReadOnTheNextFrame) {
  PlayerPrefsAES::SetString("CommonInfo", "{\"AbyssTrailGuide\":false}");
  CommonService::UnlockLevel = [] { return std::optional<int>(1000); };
  Services::LoadServices();
  CommonService* common = Services::Common();
  // Although an unlocked level of 1000 is already on offer, the flags are still false here,
  // because they are read in the next frame and not while loading.
  EXPECT_FALSE(common->DailyCombatGuide);
  EXPECT_FALSE(common->EndlessGuide);
  // A save before the flags are read keeps the stored one.
  PlayerPrefsAES::SetString("CommonInfo", "{\"AbyssTrailGuide\":false,\"EndlessGuide\":true}");
  Services::Reset();
  CommonService::UnlockLevel = nullptr;
  common = Services::Common();
  // In memory EndlessGuide is still false at this point, while the stored value is true. Writing
  // the memory value would lose it, so the save has to carry the stored flag over.
  common->Save();
  EXPECT_EQ((*_Scripts::Utils::GetJson("CommonInfo"))["EndlessGuide"]->AsBool(), true);

  // Without a profile the flags wait; once it answers they are read in the next frame.
  engine_.Frame();
  // With no UnlockLevel function a frame has passed without reading the flags, and even the stored
  // true has not arrived yet.
  EXPECT_FALSE(common->EndlessGuide);
  CommonService::UnlockLevel = [] { return std::optional<int>(1000); };
  engine_.Frame();
  EXPECT_TRUE(common->DailyCombatGuide);  // unlocked level past the mode: no guide
  // A stored flag wins over the unlocked level: 1000 would have set it to true, as it did for
  // DailyCombatGuide, which has no stored value.
  EXPECT_FALSE(common->AbyssTrailGuide);  // stored
  EXPECT_TRUE(common->EndlessGuide);

  Services::Reset();
  // The opposite case: nothing is stored and level 1 is not past either mode, so both flags stay
  // false.
  CommonService::UnlockLevel = [] { return std::optional<int>(1); };
  PlayerPrefsAES::SetString("CommonInfo", "{}");
  common = Services::Common();
  engine_.Frame();
  EXPECT_FALSE(common->DailyCombatGuide);
  EXPECT_FALSE(common->EndlessGuide);
}

namespace {

// Sets the device language for one test through the environment the device reads.
class DeviceLanguage {
 public:
  explicit DeviceLanguage(const char* locale) {
    // An unset variable gives null and leaves previous_ empty, which differs from one set to an
    // empty text. The value is copied before setenv, which may invalidate the pointer.
    if (const char* saved = std::getenv("LANGUAGE")) previous_ = saved;
    setenv("LANGUAGE", locale, 1);
  }
  // Puts the old value back, or removes the variable if there was none, so that later tests see
  // the environment as it was.
  ~DeviceLanguage() {
    if (previous_) setenv("LANGUAGE", previous_->c_str(), 1);
    else unsetenv("LANGUAGE");
  }

 private:
  std::optional<std::string> previous_;
};

}  // namespace

TEST_F(StartUpTest, StoredTraditionalChineseInAnyCaseSetsTheFontHook) {
  // The device speaks English, so a result of zht can only come from the stored setting.
  DeviceLanguage device("en_US.UTF-8");
  PlayerPrefsAES::SetString("lang", "ZHT");
  GameMaster* master = engine::GameObject::Create("Start")->AddComponent<GameMaster>();
  ASSERT_NE(master, nullptr);
  EXPECT_EQ(Localization::Language(), LanguageEnum::zht);
  ASSERT_TRUE(UI::TextFontReassign::onFontReq);
  // This one font path is answered with the built-in Arial, the same object the engine hands out
  // for it.
  const auto builtIn = UI::TextFontReassign::onFontReq("Fonts/MontserratAlternates-Bold");
  ASSERT_NE(builtIn, nullptr);
  EXPECT_EQ(builtIn, engine::Font::GetBuiltinResource("Arial.ttf"));
  // Any other path goes to the language-aware loader and never raises.
  EXPECT_NO_THROW(UI::TextFontReassign::onFontReq("Fonts/Other"));
}

TEST_F(StartUpTest, SystemLanguageIsNarrowedAndSetsNoFontHook) {
  struct Case {
    const char* locale;
    LanguageEnum chosen;
  };
  // With no language stored the device decides, and only zh or en can result here: Taiwan's locale
  // gives zh and not zht, while French and an empty locale fall back to en.
  for (const Case& c : {Case{"zh_TW.UTF-8", LanguageEnum::zh}, Case{"zh_CN.UTF-8", LanguageEnum::zh},
                        Case{"fr_FR.UTF-8", LanguageEnum::en}, Case{"", LanguageEnum::en}}) {
    DeviceLanguage device(c.locale);
    // A hook is put in place first, so that finding none afterwards shows the start-up has removed
    // it.
    UI::TextFontReassign::onFontReq = [](std::string_view) { return std::shared_ptr<const engine::Font>(); };
    engine::GameObject* object = engine::GameObject::Create("Start");
    object->AddComponent<GameMaster>();
    EXPECT_EQ(Localization::Language(), c.chosen) << c.locale;
    EXPECT_FALSE(UI::TextFontReassign::onFontReq) << c.locale;
    // Each case needs its own start-up. The object and the client are both removed, and one frame
    // runs before the next case creates them again.
    engine::DestroyImmediate(object);
    GameClient::Client::Ins()->Destroy();
    engine_.Frame();
  }
}

TEST_F(StartUpTest, BootsThroughTheStartUpObject) {
  PlayerPrefsAES::SetString("lang", "zh");
  Boot();
  GameMaster* master = GameMaster::instance();
  ASSERT_NE(master, nullptr);
  EXPECT_EQ(master->gameObject()->scene(), engine::SceneManager::PersistentScene());
  EXPECT_EQ(Localization::Language(), LanguageEnum::zh);
  EXPECT_EQ(engine::Application::targetFrameRate(), 60);
  EXPECT_EQ(engine::Device::SleepTimeout(), engine::Device::kNeverSleep);
  ASSERT_TRUE(GameClient::Client::IsInited());
  ASSERT_NE(VelPlugin::Update::UpdateManager::Ins(), nullptr);
  EXPECT_EQ(VelPlugin::Update::UpdateManager::Ins()->VersionCode(), GameClient::Client::Ins()->Config->VersionCode);
  EXPECT_EQ(ServiceNames(), (std::vector<std::string>{"Common", "Driver", "Package", "LeaderBoard", "DropItems", "GameConfigLoader", "Guide"}));
  // The language switch tells the player with the game's short tip.
  ASSERT_TRUE(VelPlugin::Localization::LanguageSwitch::ShowTip);
  // Calls the hook the way the language switch would and looks for the tip in the log, where it
  // shows up with its own prefix.
  VelPlugin::Localization::LanguageSwitch::ShowTip("switched");
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Info, "[CommonTip] switched"));

  // A second start-up object removes itself and changes nothing.
  const auto texts = LocalizedDict::Ins().Dict();
  EXPECT_FALSE(texts.empty());
  // The stored language is changed to en before the copy appears. If the second object ran the
  // start-up again, the language and the texts compared below would change with it.
  PlayerPrefsAES::SetString("lang", "en");
  const engine::Ref<engine::GameObject> copy = engine::Instantiate(game::scenes::kGameMasterTemplate);
  ASSERT_TRUE(copy);
  Frames(2);
  // The reference turns false once its object is destroyed, which shows that the copy has removed
  // itself within the two frames.
  EXPECT_FALSE(copy);
  EXPECT_EQ(GameMaster::instance(), master);
  EXPECT_EQ(Localization::Language(), LanguageEnum::zh);
  EXPECT_EQ(LocalizedDict::Ins().Dict(), texts);
  // Adds 1 for each root object with the client's name, so a second client left behind by the copy
  // would give 2.
  int clients = 0;
  for (engine::GameObject* root : engine::SceneManager::PersistentScene().GetRootGameObjects())
    clients += root->name() == GameClient::Client::OBJECT_NAME;
  EXPECT_EQ(clients, 1);

  // Loading "Main" again keeps the one start-up object.
  engine::SceneManager::LoadScene(game::scenes::kMain);
  Frames(3);
  EXPECT_EQ(GameMaster::instance(), master);
}

TEST_F(StartUpTest, RestartKeepsSavingTheServices) {
  Boot();
  CommonService* common = Services::Common();
  // Changed in memory only and not saved here, so the value must live through the restart to be
  // found in the record at the end.
  common->PackageGuide = true;
  GameClient::Client::Ins()->RestartGame();
  Frames(8);
  ASSERT_TRUE(GameClient::Client::IsInited());
  ASSERT_NE(Services::Ins(), nullptr);
  // The same address before and after: a restart of the client keeps the services and does not
  // build new ones.
  EXPECT_EQ(Services::Common(), common);
  engine::Application::SetPaused(true);
  EXPECT_TRUE((*_Scripts::Utils::GetJson("CommonInfo"))["PackageGuide"]->AsBool());
}

TEST_F(StartUpTest, DamagedCommonInfoIsKeptAndTheGameStillStarts) {
  PlayerPrefsAES::SetString("CommonInfo", "{\"IsGuideDone\":true,");
  // Takes the record in its stored form, not decoded. That form is what must turn up under
  // "CommonInfo.bad".
  const std::string damaged = PlayerPrefsAES::GetStored("CommonInfo");
  Boot();
  ASSERT_TRUE(GameClient::Client::IsInited());
  // The damaged text says the guide is done, yet the guide service is present: nothing is taken
  // from a record that cannot be parsed, and the game starts as if for the first time.
  EXPECT_EQ(ServiceNames(), (std::vector<std::string>{"Common", "Driver", "Package", "LeaderBoard", "DropItems", "GameConfigLoader", "Guide"}));
  EXPECT_EQ(PlayerPrefsAES::GetString("CommonInfo.bad"), damaged);
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "\"CommonInfo\""));
  // The pause writes a new, readable record under the old key, and the copy of the damaged one
  // must not be touched by it.
  engine::Application::SetPaused(true);
  EXPECT_TRUE(_Scripts::Utils::GetJson("CommonInfo")->IsObject());
  EXPECT_EQ(PlayerPrefsAES::GetString("CommonInfo.bad"), damaged);
}

namespace {

TEST_F(StartUpTest, TheBootedGameKeepsThePlayersProfile) {
  Boot();
  GameData* profile = GameData::Ins();
  ASSERT_NE(profile, nullptr);
  ASSERT_NE(PlaneController::Ins(), nullptr);
  ASSERT_NE(DailyTask::Ins(), nullptr);
  EXPECT_EQ(profile->gameObject()->scene(), engine::SceneManager::PersistentScene());
  // The starting amount is read and not assumed, so the test keeps working if a new profile is
  // given a different number of coins.
  const int coins = profile->TotalCoin();
  profile->ChangeCoin(250);
  // Quitting saves the profile; the stored record is what the next run reads.
  engine_.Shutdown();
  const auto stored = PlayerPrefsAES::GetString("DataJson");
  ASSERT_TRUE(stored);
  EXPECT_EQ((*JObject::Parse(*stored))["TotalCoin"]->OptInt(0), coins + 250);
}

}  // namespace
