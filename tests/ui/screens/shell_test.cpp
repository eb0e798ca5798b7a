// The screen shell of the scenes, the update rules of the screen stack, the audio players and
// a walk by mouse and Escape.
#include <gtest/gtest.h>

#include <algorithm>

#include <chrono>
#include <stdexcept>

#include "client/host/client.hpp"
#include "client/update/update_manager.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "framework/security/player_prefs_aes.hpp"
#include "framework/util/argument_null.hpp"
#include "framework/util/time_util.hpp"
#include "tests/ui/screens/screens_fixture.hpp"
#include "ui/screens/audio/music.hpp"
#include "ui/screens/home/home_controller.hpp"
#include "ui/screens/kit/kit.hpp"

namespace {

using screens_test::ScreensTest;
using screens_test::Walk;
using VelPlugin::Security::PlayerPrefsAES;

// Each check with the update service switched off (the fixture has no services) leaves this line.
constexpr const char* kUpdateCheck = "UpdateManager: no update service address";

// Nothing is stored before Boot, so the fresh profile has no IsGuideDone record. The menu and tip
// stacks come up, but no page is covered and no home controller exists.
TEST_F(ScreensTest, MainAtTheFirstTutorialStepOpensNoPage) {
  Boot();
  ASSERT_NE(UI::ModMenu::Ins(), nullptr);
  ASSERT_NE(UI::ModTip::Ins(), nullptr);
  EXPECT_EQ(UI::HomeController::Ins(), nullptr);
  EXPECT_TRUE(UI::ModMenu::Ins()->Pages().empty());
  EXPECT_NE(GameMaster::instance(), nullptr);
}

TEST_F(ScreensTest, MainOpensTheHomePageOnceTheTutorialIsDoneAndPlayNever) {
  MarkTutorialDone();
  Boot();
  EXPECT_EQ(TopScreen(), "UI/BaseDialog");
  ASSERT_NE(UI::HomeController::Ins(), nullptr);
  // The Ref watches the object across the scene load: it reads null once its target is destroyed,
  // where a raw pointer would dangle.
  engine::Ref<GameMaster> master(GameMaster::instance());
  ASSERT_TRUE(master.Get());

  engine::SceneManager::LoadScene(game::scenes::kPlay);
  Frames(2);
  ASSERT_NE(UI::ModMenu::Ins(), nullptr);
  EXPECT_TRUE(UI::ModMenu::Ins()->Pages().empty());
  EXPECT_EQ(UI::HomeController::Ins(), nullptr);
  // The start-up object lives on, alone.
  EXPECT_EQ(GameMaster::instance(), master.Get());
  // GameMaster::instance() names just one object, so it would not reveal a duplicate made by a
  // scene load. Counting the persistent scene's root objects does.
  int masters = 0;
  for (engine::GameObject* go : engine::SceneManager::PersistentScene().GetRootGameObjects())
    masters += go->GetComponent<GameMaster>() ? 1 : 0;
  EXPECT_EQ(masters, 1);
}

// Runs the update rules on a clock the test moves by hand. Every check leaves one log line, so the
// number of checks made so far can be read from the log.
class UpdateRules : public ScreensTest {
 protected:
  void SetUp() override {
    // Set before Boot, so that the start-up already reads now_. The lambda holds this, which is
    // why TearDown takes the clock away before the fixture is destroyed.
    UI::TimeUtil::SetClock([this] { return std::chrono::system_clock::time_point(std::chrono::seconds(now_)); });
    Boot();
    menu_ = UI::ModMenu::Ins();
    ASSERT_NE(menu_, nullptr);
  }
  void TearDown() override { UI::TimeUtil::SetClock(nullptr); }
  // Counts the Info lines that begin with kUpdateCheck; rfind with position 0 matches only at the
  // start. The count runs from the start of the test, so expectations are totals, not differences.
  std::size_t Checks() const {
    std::size_t n = 0;
    for (const std::string& m : log_.Messages(engine::LogLevel::Info)) n += m.rfind(kUpdateCheck, 0) == 0 ? 1 : 0;
    return n;
  }

  std::int64_t now_ = 1'800'000'000;
  UI::ModMenu* menu_ = nullptr;
};

TEST_F(UpdateRules, ChecksAtMostEveryThreeHoursAfterAPass) {
  EXPECT_EQ(Checks(), 1u) << "the start-up asks once the services are loaded";
  menu_->CheckUpdateIfNeed();  // no check has passed yet: it checks again
  EXPECT_EQ(Checks(), 2u);
  EXPECT_EQ(VelPlugin::Update::UpdateManager::Live()->Listener(), menu_);
  const auto* data = VelPlugin::Update::UpdateManager::Live()->CustomData().get();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->Count(), 3);
  menu_->OnPassUpdate();
  EXPECT_EQ(UI::ModMenu::passUpdateTime(), now_);
  const std::int64_t passed = now_;
  struct Case {
    std::int64_t after;
    std::size_t checks;
  };
  // The limit is strict: 10800 seconds after the pass is still too early, 10801 is late enough.
  // The totals carry over from the two checks above, so only the last case raises 2 to 3.
  for (const Case c : {Case{1, 2}, Case{10800, 2}, Case{10801, 3}}) {
    now_ = passed + c.after;
    menu_->CheckUpdateIfNeed();
    EXPECT_EQ(Checks(), c.checks) << c.after;
  }
}

// A resume asks only when a pass time is stored. Here a long wait without a pass adds nothing, a
// full package leaves the pass time at 0, and only a real pass followed by more than three hours
// brings the second check.
TEST_F(UpdateRules, ResumeChecksOnlyAfterAPassAndAFullPackageNeverPasses) {
  now_ += 1'000'000;
  engine::Application::SetPaused(true);
  engine::Application::SetPaused(false);
  EXPECT_EQ(Checks(), 1u) << "only the start-up's";
  menu_->OnFindMainUpdate("a new package");
  EXPECT_EQ(UI::ModMenu::passUpdateTime(), 0);
  menu_->OnPassUpdate();
  // One second over the 10800 second limit, so this resume does check, unlike the one before the
  // pass.
  now_ += 10801;
  engine::Application::SetPaused(true);
  engine::Application::SetPaused(false);
  EXPECT_EQ(Checks(), 2u);
}

// Follows hasPatch through the restart: 0 with no patch, 1 once one is found. A pass while it is 1
// replaces the client and reloads "Main", whose new stack starts at 0 again.
TEST_F(UpdateRules, AFetchedPatchRestartsIntoMainOnce) {
  engine::Ref<GameClient::Client> host(GameClient::Client::Ins());
  ASSERT_TRUE(host.Get());
  menu_->OnFindPatchUpdate("patch 2", 1024.0f);
  EXPECT_EQ(menu_->hasPatch(), 1);
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Info, "Find patch: patch 2, 1024"));
  // A failed download does not clear the found patch, so the pass that follows still restarts.
  menu_->OnPatchDownloadFail("lost");
  EXPECT_EQ(menu_->hasPatch(), 1);
  menu_->OnPassUpdate();
  Frames(3);
  // The old client is destroyed by the restart; the new one is held in its own Ref to show that it
  // survives the next pass.
  EXPECT_EQ(host.Get(), nullptr);
  ASSERT_NE(UI::ModMenu::Ins(), nullptr);
  engine::Ref<GameClient::Client> next(GameClient::Client::Ins());
  ASSERT_TRUE(next.Get());
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Main");
  EXPECT_EQ(UI::ModMenu::Ins()->hasPatch(), 0);
  // With hasPatch back at 0, a pass is an ordinary one and must not restart again, or the game
  // would loop through restarts.
  UI::ModMenu::Ins()->OnPassUpdate();
  Frames(2);
  EXPECT_TRUE(next.Get());
}

// The stack that listens goes with its scene: the next scene's stack takes the update over with
// its patch state; a restart due in the battle waits until "Main" is back.
TEST_F(UpdateRules, AStackGoneWithItsSceneHandsTheUpdateOnAndARestartWaitsForMain) {
  menu_->CheckUpdateIfNeed();
  menu_->OnFindPatchUpdate("patch 2", 1.0f);
  engine::Ref<GameClient::Client> host(GameClient::Client::Ins());
  ASSERT_TRUE(host.Get());
  // The load takes the stack behind menu_ away with its scene, so from here the test works through
  // ModMenu::Ins() instead.
  engine::SceneManager::LoadScene(game::scenes::kPlay);
  Frames(2);
  ASSERT_EQ(engine::SceneManager::GetActiveScene().name(), "Play");
  UI::ModMenu* battle = UI::ModMenu::Ins();
  ASSERT_NE(battle, nullptr);
  EXPECT_EQ(VelPlugin::Update::UpdateManager::Live()->Listener(), battle);
  EXPECT_EQ(battle->hasPatch(), 1);
  // A pass with a patch found would restart at once in "Main". In "Play" it only moves hasPatch
  // from 1 to 2, which marks the restart as due.
  battle->OnPassUpdate();
  Frames(3);
  EXPECT_TRUE(host.Get()) << "no restart in the middle of a battle";
  EXPECT_EQ(battle->hasPatch(), 2);
  engine::SceneManager::LoadScene(game::scenes::kMain);
  // Waits up to 60 frames for both halves of the restart: the old client gone and a new one
  // present. Testing only the first could stop in between, when there is no client at all.
  for (int i = 0; i < 60 && (host.Get() || !GameClient::Client::Ins()); ++i) Frames(1);
  EXPECT_FALSE(host.Get());
  ASSERT_NE(GameClient::Client::Ins(), nullptr);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Main");
  EXPECT_EQ(UI::ModMenu::Ins()->hasPatch(), 0);
  const std::vector<std::string> lines = log_.Messages(engine::LogLevel::Info);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "ModMenu: restarting into the patched game"), 1);
}

TEST_F(ScreensTest, StoredMusicSwitchOffKeepsTheHomeSilent) {
  MarkTutorialDone();
  // Stored before Boot, so the music player finds the switch off when it starts with the home
  // page.
  PlayerPrefsAES::SetBool(Music::kEnabledKey, false);
  Boot();
  ASSERT_NE(Music::Ins(), nullptr);
  ASSERT_NE(UI::HomeController::Ins(), nullptr);
  EXPECT_FALSE(Music::IsEnabled());
  EXPECT_FALSE(Music::Ins()->audioSource()->isPlaying());
  Music::Ins()->SetEnabled(true, true);
  EXPECT_TRUE(Music::Ins()->audioSource()->isPlaying());
  // The default given is false, so true can only come from the store: SetEnabled wrote the switch
  // as well as starting the source.
  EXPECT_TRUE(PlayerPrefsAES::GetBool(Music::kEnabledKey, false));
}

// Without Boot there is no player object, so IsEnabled has to answer from the store. Sound has
// false stored; Music has nothing stored and counts as on.
TEST_F(ScreensTest, SwitchesReadTheStoreWithoutAPlayer) {
  PlayerPrefsAES::SetBool(Sound::kEnabledKey, false);
  EXPECT_EQ(Sound::Ins(), nullptr);
  EXPECT_FALSE(Sound::IsEnabled());
  EXPECT_TRUE(Music::IsEnabled());
}

TEST_F(ScreensTest, SoundOffMutesBothSourcesAndClicksStillStart) {
  Boot();
  Sound* sound = Sound::Ins();
  ASSERT_NE(sound, nullptr);
  sound->SetEnabled(false);
  EXPECT_TRUE(sound->audioSource->mute());
  EXPECT_TRUE(sound->loopAudioSource->mute());
  EXPECT_EQ(PlayerPrefsAES::GetString(Sound::kEnabledKey), "False");
  // The clip may be absent, and then there is no voice to count. When it is there, the muted
  // source still starts it: the switch silences a click but does not skip it.
  if (sound->buttonClips.front()) {
    Sound::PlayButton();
    EXPECT_EQ(sound->audioSource->activeVoiceCount(), 1);
  }
}

TEST_F(ScreensTest, AudioPlayerVolumeZeroStopsAndStoresAndAClipIsRequired) {
  engine::GameObject* go = engine::GameObject::Create("Player");
  // Kept inactive until saveKey is set, so the player is activated with its key in place. With
  // nothing stored under that key the volume reads 1.
  go->SetActive(false);
  auto* source = go->AddComponent<engine::AudioSource>();
  source->SetLoop(true);
  auto* player = go->AddComponent<UI::AudioPlayer>();
  player->saveKey = "MusicVol";
  go->SetActive(true);
  EXPECT_FLOAT_EQ(player->Vol(), 1.0f);
  EXPECT_THROW(player->Play(engine::AudioClipPtr{}), TevraUtility::ArgumentNullException);
  player->SetVol(0.0f);
  EXPECT_FALSE(source->isPlaying());
  // The default of 1 would show if nothing had been stored, so 0 proves that SetVol wrote it.
  EXPECT_FLOAT_EQ(engine::PlayerPrefs::Default().GetFloat("MusicVol", 1.0f), 0.0f);
}

// A page with a back button and a dialog over it, opened from the walk.
void RegisterWalkScreens() {
  // The button overlays a group of two items. TopScreen reports the last item of the top group, so
  // the dialog has to come after its backdrop.
  engine::Templates::Register("UI/WalkPage", [](engine::GameObject& root) {
    UI::Kit kit(root, "UI/WalkPage");
    root.AddComponent<engine::ui::Image>()->SetColor({0.2f, 0.3f, 0.4f, 1});
    kit.BackButton(&root);
    kit.Button(&root, "OpenDialog", {300, 100}, {0, 0}, false)->onClick().AddListener([] {
      UI::ModMenu::Ins()->Overlay({"UI/AlphaBG", "UI/WalkDialog"});
    });
  });
  engine::Templates::Register("UI/WalkDialog", [](engine::GameObject& root) {
    UI::Kit kit(root, "UI/WalkDialog");
    engine::ui::Image* panel = kit.Panel(&root, "Panel", {500, 400});
    kit.BackButton(panel->gameObject());
  });
}

// Templates are registered process-wide, so they are removed when the test ends, even after a
// failed ASSERT. Left behind, these "UI/" paths would fail the test that wants every template in
// the gallery.
struct WalkScreens {
  WalkScreens() { RegisterWalkScreens(); }
  ~WalkScreens() {
    engine::Templates::Unregister("UI/WalkPage");
    engine::Templates::Unregister("UI/WalkDialog");
  }
};

// Each Escape closes one group: the first takes the dialog together with its backdrop and leaves
// the page, the second takes the page and leaves home. The page is then opened again and closed by
// its own back button.
TEST_F(ScreensTest, WalkOpensByMouseAndEscapeClosesOnlyTheTopDialog) {
  MarkTutorialDone();
  Boot();
  WalkScreens screens;
  Walk walk(*this);
  ASSERT_EQ(TopScreen(), "UI/BaseDialog");
  UI::ModMenu::Ins()->Cover({"UI/WalkPage"});
  Frames(1);
  ASSERT_TRUE(walk.Click("OpenDialog"));
  ASSERT_EQ(TopScreen(), "UI/WalkDialog");
  walk.Escape();
  EXPECT_EQ(TopScreen(), "UI/WalkPage");
  walk.Escape();
  EXPECT_EQ(TopScreen(), "UI/BaseDialog");
  ASSERT_TRUE(engine::Templates::Contains("UI/WalkPage"));
  UI::ModMenu::Ins()->Cover({"UI/WalkPage"});
  Frames(1);
  ASSERT_TRUE(walk.Click("BackBtn"));
  EXPECT_EQ(TopScreen(), "UI/BaseDialog");
}

}  // namespace
