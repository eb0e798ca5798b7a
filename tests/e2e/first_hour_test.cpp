// A new player's first hour, from an empty data folder, driven by clicks through the event
// system (the walk) and, in battle, by the automatic pilot: the tutorial's first battle, its
// result, rewards and card flip; the tutorial on the home page and in the hangar; level 2 from
// the map; a lost level with its revival offer; the three modes; sign-in, tasks, bag,
// leaderboards, the language switch; a quit. Then the game starts again, in a new process, from
// the same folder and finds every figure as it was left.
//
// The test prints each screen it passes ("screen: ...") and each figure it checks
// ("figure: ...").

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "engine/core/application.hpp"
#include "engine/core/random.hpp"
#include "engine/ui/button.hpp"
#include "framework/localization/localization.hpp"
#include "game/battle/autopilot.hpp"
#include "game/battle/driver_skill/driver_skill_manager.hpp"
#include "game/battle/game_manager.hpp"
#include "game/data/game_config_loader.hpp"
#include "game/data/game_data.hpp"
#include "game/data/json_table.hpp"
#include "game/data/plane_controller.hpp"
#include "game/data/services.hpp"
#include "game/opponents/modes/abyss_trail.hpp"
#include "game/opponents/modes/daily_combat.hpp"
#include "game/opponents/modes/endless_mode.hpp"
#include "tests/ui/screens/screens_fixture.hpp"
#include "ui/screens/battle_dialogs/battle_dialogs.hpp"
#include "ui/screens/battle_dialogs/open_card_dialog.hpp"
#include "ui/screens/boss_result/boss_over_dialog.hpp"
#include "ui/screens/dialog_calls/dialog_calls.hpp"
#include "ui/screens/endless_dialogs/endless_dialogs.hpp"
#include "ui/screens/explore/explore_dialog.hpp"
#include "ui/screens/explore/explore_templates.hpp"
#include "ui/screens/guide/guide_control.hpp"
#include "ui/screens/guide/guide_service.hpp"
#include "ui/screens/home/home_controller.hpp"
#include "ui/screens/level_result/over_dialog.hpp"
#include "ui/screens/menu/mod_menu.hpp"
#include "ui/screens/modes/abyss_trail_dialog.hpp"
#include "ui/screens/modes/daily_combat_dialog.hpp"
#include "ui/screens/modes/endless_mode_dialog.hpp"
#include "ui/screens/sign/daily_sign_dialog.hpp"

namespace {

using screens_test::Walk;
using UI::GuideService;
using UI::GuideStep;
using UI::HomeController;

// Where the second process finds the folder and the figures to compare.
constexpr const char* kRestartEnv = "SKYRAID_FIRST_HOUR_FOLDER";
constexpr const char* kSessionEnv = "SKYRAID_FIRST_HOUR_SESSION";

void Screen(const std::string& name) { std::printf("screen: %s\n", name.c_str()); }
void Figure(const std::string& name, long long value) { std::printf("figure: %s = %lld\n", name.c_str(), value); }

// Every coin, level, star, item and module level of the profile, one "name value" a line.
std::string ProfileFigures() {
  std::ostringstream out;
  GameData* data = GameData::Ins();
  const GameConfigLoader* tables = UI::Services::GameConfigLoader();
  if (!data || !tables) return "no profile\n";
  out << "coins " << data->TotalCoin() << "\n";
  out << "diamonds " << data->TotalRuby() << "\n";
  out << "unlocked-level " << data->UnlockLevel() << "\n";
  for (int level = 1; level <= tables->LevelCount() && level <= data->UnlockLevel() + 1; ++level)
    if (const int stars = data->GetLevelStar(level)) out << "stars-of-level-" << level << " " << stars << "\n";
  for (int id = 3000; id < 40000; ++id)
    if (const int n = data->GetItemCount(id)) out << "item-" << id << " " << n << "\n";
  if (PlaneController* planes = PlaneController::Ins()) {
    const auto modules = [&out](const char* kind, const auto& infos) {
      for (const auto& [id, info] : infos)
        if (info.IsUnlock) out << kind << "-" << id << " level " << info.NowLevel() << "\n";
    };
    modules("plane", planes->PlaneInfos);
    modules("armour", planes->ArmorInfos);
    modules("second-weapon", planes->SecondWeaponInfos);
    modules("wingman", planes->WingmanInfos);
  }
  return out.str();
}

class FirstHourTest : public screens_test::ScreensTest {
 protected:
  FirstHourTest() {
    UI::DialogCalls::Clear();
    GameData::NowBossInfo.reset();
  }
  ~FirstHourTest() override {
    GuideService::StartsAtLaunch = false;
    UI::DialogCalls::Clear();
    GameData::NowBossInfo.reset();
  }

  // Frames until `done` holds, at most `limit`; whether it did.
  bool Until(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit && !done(); ++i) Frames(1);
    return done();
  }
  static std::string SceneName() { return engine::SceneManager::GetActiveScene().name(); }
  static bool AtHome() {
    return SceneName() == game::scenes::kMain && HomeController::Ins() && TopScreen() == HomeController::kTemplate;
  }
  static GameData& Profile() { return *GameData::Ins(); }

  // The battle under the pilot until a result dialog (or, with `stopAtRevival`, the revival
  // offer) opens; the pilot's held press ends with it.
  void FlyUntilResult(Walk& walk, bool stopAtRevival = false, int limit = 40000) {
    auto pilot = std::make_unique<Game::AutoPilot>();
    walk.input().Follow(pilot.get());
    const auto over = [stopAtRevival] {
      return UI::OverDialog::Ins() || UI::BossOverDialog::Ins() || UI::EndlessModeOverDialog::Ins() ||
             (stopAtRevival && UI::RevivalDialog::Ins());
    };
    int frames = 0, offers = 0;
    const double start = engine::Time::time();
    for (; frames < limit && !over(); ++frames) {
      Frames(1);
      // The pilot's tap on a skill button without charges offers to buy some: a player says no.
      if (UI::BuySkillDialog::Ins() && Walk::Find("CloseBtn")) {
        const engine::Vector2 held = engine::Input::MousePosition();
        walk.input().Follow(nullptr);
        walk.input().PointerUp(held);
        Frames(1);
        if (offers++ == 0) Screen("skill purchase offered in battle, closed");
        ASSERT_TRUE(walk.Click("CloseBtn"));
        // The pilot's finger goes down where it was and the pilot flies on.
        walk.input().PointerMove(held);
        walk.input().PointerDown(held);
        walk.input().Follow(pilot.get());
      }
    }
    const bool ended = over();
    if (offers) Figure("skill purchases offered and declined", offers);
    Figure("battle frames", frames);
    Figure("battle game seconds", static_cast<long long>(engine::Time::time() - start));
    if (const Game::GameManager* gm = Game::GameManager::Ins()) Figure("battle score", gm->Score);
    if (UI::GuideService* guide = UI::Services::Guide())
      std::printf("tutorial step after the battle: %s\n", std::string(UI::ToString(guide->CurrentStep)).c_str());
    walk.input().Follow(nullptr);
    walk.input().PointerUp(engine::Input::MousePosition());
    Frames(2);
    ASSERT_TRUE(ended) << "no result within " << limit << " frames; top " << TopScreen() << ", time scale "
                       << engine::Time::timeScale() << ", state "
                       << (Game::GameManager::Ins() ? static_cast<int>(Game::GameManager::Ins()->gameState) : -1);
  }

  // Taps the tutorial's step on show where its overlay points: the button under its pointer,
  // else the overlay itself (a tap-anywhere step).
  void AnswerGuideStep(Walk& walk) {
    GuideService* guide = UI::Services::Guide();
    ASSERT_NE(guide, nullptr);
    const GuideStep step = guide->CurrentStep;
    ASSERT_TRUE(Until([&] { return guide->showing && TopScreen() == "Guide/" + std::string(UI::ToString(step)); }, 300));
    RunFor(0.7);  // played in
    Screen("tutorial step " + std::string(UI::ToString(step)));
    std::string target = "Tip";
    if (engine::GameObject* pointer = Walk::Find("Pointer")) {
      for (int i = 0; i < pointer->transform()->childCount(); ++i) {
        engine::GameObject* child = pointer->transform()->GetChild(i)->gameObject();
        if (child->GetComponent<engine::ui::Button>()) target = child->name();
      }
    } else if (engine::GameObject* ring = Walk::Find("Ring")) {
      // A hangar step's ring stands over the hangar's own button and lets the tap through to it.
      target = ring->transform()->parent()->gameObject()->name();
    }
    // The step is answered once its overlay has gone (a tap while its tip still types in may
    // go unheard: the player taps again).
    const auto answered = [&] { return !guide->showing || guide->CurrentStep != step; };
    for (int tap = 0; tap < 3 && !answered(); ++tap) {
      ASSERT_TRUE(walk.Click(target)) << UI::ToString(step) << " has no " << target;
      Until(answered, 120);
    }
    ASSERT_TRUE(answered()) << UI::ToString(step) << " still on show after three taps on " << target;
  }

  // Answers the tutorial's steps while one is current and not done, then its map tip.
  void AnswerGuideSteps(Walk& walk) {
    Screen("home page (tutorial)");
    for (int steps = 0; steps < 12 && UI::Services::Guide() && !UI::Services::Common()->IsGuideDone(); ++steps) {
      AnswerGuideStep(walk);
      if (HasFatalFailure()) return;
    }
    if (!GuideService::IsStep(GuideStep::ExploreTip) && !UI::ExploreDialog::Ins()) return;
    ASSERT_TRUE(Until([] { return UI::ExploreDialog::Ins() != nullptr; }, 120));
    if (UI::Services::Guide() && UI::Services::Guide()->CurrentStep == GuideStep::ExploreTip) {
      ASSERT_TRUE(Until([] { return UI::Services::Guide()->showing; }, 120));
      RunFor(1.0);
      Screen("tutorial step ExploreTip");
      ASSERT_TRUE(walk.Click("Tip"));
      RunFor(0.5);
    }
  }

  // Quits as the frame loop quits: the engine's quit hooks save, the store is closed.
  void Quit() {
    engine::Application::Quit();
    Frames(1);
    engine_.Shutdown();
    engine::PlayerPrefs::CloseDefault();
    Screen("quit");
  }

  // Runs the session `name` in a new process from this test's data folder; it must pass.
  void RunSession(const char* name) {
    const char* inherited = std::getenv(kRestartEnv);
    const std::string folder = inherited ? inherited : prefs_.path.string();
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string filter = std::string("--gtest_filter=FirstHourTest.") +
                         (std::string(name) == "second" ? "SecondSession" : "RestartFindsEveryFigure");
    std::string env = std::string(kRestartEnv) + "=" + folder;
    std::string session = std::string(kSessionEnv) + "=" + name;
    std::vector<char*> argv = {const_cast<char*>(self.c_str()), filter.data(), nullptr};
    std::vector<char*> envp;
    for (char** e = environ; *e; ++e)
      if (std::string_view(*e).rfind("SKYRAID_FIRST_HOUR", 0) != 0) envp.push_back(*e);
    envp.push_back(env.data());
    envp.push_back(session.data());
    envp.push_back(nullptr);
    std::printf("session: %s (a new process from the same folder)\n", name);
    std::fflush(stdout);
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, self.c_str(), nullptr, nullptr, argv.data(), envp.data()), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the " << name << " session failed";
  }

  // In a session run by RunSession: opens the game from the first session's folder.
  bool OpenSession(const char* name) {
    const char* folder = std::getenv(kRestartEnv);
    const char* session = std::getenv(kSessionEnv);
    if (!folder || !session || std::string(session) != name) return false;
    engine::PlayerPrefs::CloseDefault();
    engine::PlayerPrefs::SetDefaultFolder(folder);
    engine::Paths::SetPersistentDataDir(folder);
    GuideService::StartsAtLaunch = true;
    Boot();
    const bool home = Until([] {
      return SceneName() == game::scenes::kMain && HomeController::Ins() && PlaneController::Ins() &&
             !PlaneController::Ins()->PlaneInfos.empty();
    }, 600);
    EXPECT_TRUE(home) << "no home page after the start";
    Screen(std::string("home page at the start of the ") + name + " session");
    return true;
  }

  // Leaves a screen opened from the home page by its own controls, back to the home page.
  void BackHome(Walk& walk) {
    for (int step = 0; step < 6 && !AtHome(); ++step) {
      if (Walk::Find("BackBtn")) {
        ASSERT_TRUE(walk.Click("BackBtn"));
      } else if (Walk::Find("CloseBtn")) {
        ASSERT_TRUE(walk.Click("CloseBtn"));
      } else {
        walk.Escape();
      }
      RunFor(0.3);
    }
    ASSERT_TRUE(AtHome()) << TopScreen();
  }

  // A level's result dialog: the rewards as paid, a win's card flip, then back to "Main".
  void TakeResult(Walk& walk, int level, bool toHome = true) {
    UI::OverDialog* over = UI::OverDialog::Ins();
    ASSERT_NE(over, nullptr);
    const bool won = over->isWin;
    Screen(std::string("result of level ") + std::to_string(level) + (won ? " (won)" : " (lost)"));
    const int coins = Profile().TotalCoin(), diamonds = Profile().TotalRuby();
    ASSERT_TRUE(Until([] { return !UI::OverDialog::Ins() || !UI::OverDialog::Ins()->isTween; }, 3000));
    if (won) {
      ASSERT_TRUE(Until([] { return UI::OpenCardDialog::Ins() && UI::OpenCardDialog::Ins()->canClick; }, 3000));
      Screen("card flip");
      ASSERT_TRUE(walk.Click("CardBg4"));
      EXPECT_EQ(UI::OpenCardDialog::Ins()->totalClickTimes, 1);
      Figure("cards flipped", UI::OpenCardDialog::Ins()->totalClickTimes);
      ASSERT_TRUE(walk.Click("CloseBtn"));
      EXPECT_EQ(UI::OpenCardDialog::Ins(), nullptr);
      ASSERT_TRUE(Until([] { return !UI::OverDialog::Ins()->isTween; }, 3000));
    }
    Figure("coins paid by the result", Profile().TotalCoin() - coins);
    Figure("diamonds paid by the result", Profile().TotalRuby() - diamonds);
    ASSERT_TRUE(walk.Click("BackBtn"));
    if (!toHome) {
      ASSERT_TRUE(Until([] { return SceneName() == game::scenes::kMain; }, 1200));
      Frames(30);
      return;
    }
    const bool home = Until([] { return SceneName() == game::scenes::kMain && HomeController::Ins(); }, 1200);
    ASSERT_TRUE(home) << "scene " << SceneName() << ", top " << TopScreen() << ", tutorial step "
                      << (UI::Services::Guide() ? UI::ToString(UI::Services::Guide()->CurrentStep) : "none");
  }

  // Plays the level the map offers under the pilot.
  void PlayFromTheMap(Walk& walk, int level) {
    if (!UI::ExploreDialog::Ins()) ClickOnPage(walk, "Explore");
    ASSERT_NE(UI::ExploreDialog::Ins(), nullptr);
    Screen("level map");
    if (TopScreen() == UI::ExploreDialog::kUnlockGuide) {
      // A newly opened mode: the guide points back to the home page, where the mode is.
      Screen("unlock guide over the map");
      RunFor(0.5);
      ASSERT_TRUE(walk.Click("BackBtn"));
      RunFor(1.0);
      // On the home page a click guide points at the mode's button, which closes it.
      if (TopScreen().rfind("Guide/Click", 0) == 0) {
        const std::string target = UI::ClickGuides::TargetOf(TopScreen().substr(6));
        Screen("click guide " + TopScreen() + " pointing at " + target);
        ClickOnPage(walk, target.c_str());
        RunFor(0.5);
        BackHome(walk);
        if (HasFatalFailure()) return;
      }
      ClickOnPage(walk, "Explore");
      ASSERT_NE(UI::ExploreDialog::Ins(), nullptr);
    }
    const int stamina = Profile().RestStrength();
    ASSERT_TRUE(walk.Click("Play"));
    EXPECT_EQ(GameData::PlayLevel, level);
    Figure("stamina used by the take-off", stamina - Profile().RestStrength());
    EXPECT_EQ(stamina - Profile().RestStrength(), 3);
    ASSERT_TRUE(Until([] { return SceneName() == game::scenes::kPlay; }, 600));
    Screen("battle of level " + std::to_string(level));
  }

  // Enters a mode through its home button; while its entry screen only records the call, the
  // mode's battle is started the way the screen would start it. Leaves by the pause dialog.
  // Clicks the named button of the current page, whichever of its groups holds it (a click
  // guide laid over the home page leaves its button below, in the page's own group).
  void ClickOnPage(Walk& walk, const char* name) {
    const UI::ModMenu* menu = UI::ModMenu::Ins();
    ASSERT_TRUE(menu && !menu->Pages().empty());
    engine::GameObject* target = nullptr;
    std::function<engine::GameObject*(engine::GameObject*)> find = [&](engine::GameObject* go) -> engine::GameObject* {
      if (!go->activeInHierarchy()) return nullptr;
      if (go->name() == name && go->GetComponent<engine::ui::Button>()) return go;
      for (int i = 0; i < go->transform()->childCount(); ++i)
        if (engine::GameObject* found = find(go->transform()->GetChild(i)->gameObject())) return found;
      return nullptr;
    };
    for (const auto& group : menu->Pages().back()->groups)
      for (const VelUI::UIItem& item : group->items)
        if (!target && item.IsLive()) target = find(item.Instance.Get());
    ASSERT_NE(target, nullptr) << name;
    if (Walk::Find(name)) {
      ASSERT_TRUE(walk.Click(name));
      return;
    }
    walk.TapWorld(Walk::CentreOf(target));
  }

  void EnterMode(Walk& walk, const char* button, GameMode mode, int (*shown)()) {
    if (TopScreen().rfind("Guide/Click", 0) == 0) Screen("click guide " + TopScreen());
    ASSERT_TRUE(AtHome() || TopScreen().rfind("Guide/Click", 0) == 0) << TopScreen();
    const int before = shown();
    ClickOnPage(walk, button);
    ASSERT_EQ(shown(), before + 1) << button;
    Screen(std::string("mode entry ") + button + (TopScreen() == HomeController::kTemplate ? " (recorded only)" : ""));
    if (TopScreen() != HomeController::kTemplate) BackHome(walk);
    if (mode == GameMode::DailyCombat) {
      const auto& bosses = DailyCombat::Ensure()->BossInfos;
      ASSERT_FALSE(bosses.empty());
      GameData::NowBossInfo = bosses.front();
    } else if (mode == GameMode::AbyssTrail) {
      AbyssTrailMod::CheckGenerateAbyssBoss();
      const auto bosses = AbyssTrailMod::GetTrailTypeBossInfo(TrailType::MainPlaneRes);
      ASSERT_FALSE(bosses.empty());
      GameData::NowBossInfo = bosses.front();
    } else if (mode == GameMode::EndlessMode) {
      EndlessModeMod::InitEndlessMode();  // what the endless screen runs as it opens
    }
    ASSERT_TRUE(HomeController::PlayGame(mode));
    ASSERT_TRUE(Until([mode] {
      const Game::GameManager* gm = Game::GameManager::Ins();
      return SceneName() == game::scenes::kPlay && gm && gm->gameMode() == mode;
    }, 900));
    Screen(std::string("battle of mode ") + button);
    if (mode == GameMode::EndlessMode) {
      ASSERT_TRUE(Until([] { return UI::BuffChooseDialog::Ins() != nullptr; }, 900));
      Screen("endless buff choice");
      RunFor(0.5);
      const char* buff = Walk::Find("Buff0") ? "Buff0" : "Buff1";
      ASSERT_TRUE(walk.Click(buff)) << "no buff to choose";
      ASSERT_TRUE(walk.Click("Get"));
    }
    ASSERT_TRUE(Until([] { return Game::GameManager::Ins()->gameState == GameState::Play; }, 900));
    // Out through the pause dialog's give-up.
    const engine::GameObject* pause = engine::GameObject::Find("BtnPause");
    ASSERT_NE(pause, nullptr);
    walk.TapWorld(pause->transform()->position());
    Screen("pause");
    for (const char* give : {"GiveUpBtn", "GiveUp", "Quit", "BackBtn"}) {
      if (Walk::Find(give)) {
        ASSERT_TRUE(walk.Click(give));
        break;
      }
    }
    ASSERT_TRUE(Until([] {
      if (UI::BossOverDialog::Ins() || UI::EndlessModeOverDialog::Ins() || UI::OverDialog::Ins()) return true;
      return SceneName() == game::scenes::kMain && HomeController::Ins() != nullptr;
    }, 1800));
    if (SceneName() != game::scenes::kMain) {
      Screen("mode result");
      ASSERT_TRUE(Until([] { return Walk::Find("BackBtn") || Walk::Find("CloseBtn") || Walk::Find("Back"); }, 1800));
      RunFor(1.0);
      for (const char* back : {"BackBtn", "Back", "CloseBtn"})
        if (Walk::Find(back)) {
          ASSERT_TRUE(walk.Click(back));
          break;
        }
      ASSERT_TRUE(Until([] { return SceneName() == game::scenes::kMain && HomeController::Ins(); }, 1800));
    }
    RunFor(0.6);
    BackHome(walk);
  }
};

// The first session: a new player's start, the tutorial's first battle and its result, and
// the tutorial's steps as far as they show in this session; then a quit. The next sessions run
// in new processes from the same folder (RunSession).
TEST_F(FirstHourTest, ANewPlayersFirstHourByClicks) {
  if (std::getenv(kRestartEnv)) GTEST_SKIP() << "a later session";
  GuideService::StartsAtLaunch = true;
  Boot();
  Walk walk(*this);
  ASSERT_TRUE(Until([] { return SceneName() == game::scenes::kPlay; }, 600));
  Screen("tutorial's first battle (level 1)");
  EXPECT_EQ(GameData::PlayLevel, 1);
  const int coinsAtStart = Profile().TotalCoin();
  Figure("coins of a new profile", coinsAtStart);

  // Level 1: the pilot answers the tutorial's battle steps with its taps.
  FlyUntilResult(walk);
  if (HasFatalFailure()) return;
  ASSERT_NE(UI::OverDialog::Ins(), nullptr);
  ASSERT_TRUE(UI::OverDialog::Ins()->isWin) << "the pilot lost the tutorial's first battle";
  EXPECT_EQ(Profile().UnlockLevel(), 2);
  Figure("unlocked level after level 1", Profile().UnlockLevel());
  const GuideStep afterBattle = UI::Services::Guide()->CurrentStep;
  TakeResult(walk, 1, false);
  if (HasFatalFailure()) return;
  EXPECT_GT(Profile().TotalCoin(), coinsAtStart);
  Figure("stars of level 1", Profile().GetLevelStar(1));
  EXPECT_GE(Profile().GetLevelStar(1), 1);

  // The first battle filled the pilot's anger gauge and ran the tutorial's skill steps: the
  // plane left the board with the tutorial at its step for the won level.
  ASSERT_EQ(afterBattle, GuideStep::ExploreDone) << "the tutorial stood at " << UI::ToString(afterBattle);

  // Back in "Main": the tutorial's home page steps, the hangar's upgrade steps and the level
  // map, each answered where its overlay points.
  const auto planeLevel = [] { return PlaneController::Ins()->UsingPlane()->NowLevel(); };
  const auto wingmanLevel = [] {
    const auto* wing = PlaneController::Ins()->UsingWingman();
    return wing ? wing->NowLevel() : 0;
  };
  const int planeBefore = planeLevel(), wingmanBefore = wingmanLevel();
  AnswerGuideSteps(walk);
  if (HasFatalFailure()) return;
  EXPECT_TRUE(UI::Services::Common()->IsGuideDone());
  EXPECT_NE(UI::ExploreDialog::Ins(), nullptr) << "the tutorial ends on the level map; top " << TopScreen();
  Figure("plane level after the tutorial's upgrade", planeLevel());
  Figure("wingman level after the tutorial's upgrade", wingmanLevel());
  EXPECT_EQ(planeLevel(), planeBefore + 1);
  EXPECT_EQ(wingmanLevel(), wingmanBefore + 1);
  Quit();
  RunSession("second");
  RunSession("restart");
}

// The second session: the tutorial's steps that resume, level 2 from the map, a lost level,
// the modes, the daily screens and the language; a quit with the figures written down.
TEST_F(FirstHourTest, SecondSession) {
  if (!OpenSession("second")) GTEST_SKIP() << "run by ANewPlayersFirstHourByClicks";
  Walk walk(*this);
  AnswerGuideSteps(walk);
  if (HasFatalFailure()) return;
  EXPECT_TRUE(UI::Services::Common()->IsGuideDone());
  RunFor(0.6);
  if (!UI::ExploreDialog::Ins()) BackHome(walk);
  if (HasFatalFailure()) return;

  // Level 2 from the map.
  PlayFromTheMap(walk, 2);
  if (HasFatalFailure()) return;
  FlyUntilResult(walk);
  if (HasFatalFailure()) return;
  const bool wonTwo = UI::OverDialog::Ins() && UI::OverDialog::Ins()->isWin;
  TakeResult(walk, 2);
  if (HasFatalFailure()) return;
  Figure("unlocked level after level 2", Profile().UnlockLevel());
  EXPECT_EQ(Profile().UnlockLevel(), wonTwo ? 3 : 2);
  RunFor(0.6);
  BackHome(walk);
  if (HasFatalFailure()) return;
  Screen("home page");

  // A profile that reached the modes' unlock levels (the first hour would not).
  // One level past the last unlock level's next: at exactly that next level the map opens with
  // the unlock guide until the mode's entry screen marks it seen.
  const int modesAt = std::max({MiscConfig::DailyCombatUnlock(), MiscConfig::EndlessUnlock(),
                                MiscConfig::AbyssTrailUnlock()}) + 2;
  Profile().SetUnlockLevel(modesAt);
  Profile().SetRestStrength(60);
  HomeController::Ins()->CheckUnlockBtn();
  Figure("unlocked level given for the modes", modesAt);

  // The three modes, each once (a click guide the opening shows is closed by its mode's button).
  RunFor(0.6);
  EnterMode(walk, "DailyCombat", GameMode::DailyCombat, &UI::DailyCombatDialog::ShowCount);
  if (HasFatalFailure()) return;
  EnterMode(walk, "Abyss", GameMode::AbyssTrail, &UI::AbyssTrailDialog::ShowCount);
  if (HasFatalFailure()) return;
  EnterMode(walk, "Endless", GameMode::EndlessMode, &UI::EndlessModeDialog::ShowCount);
  if (HasFatalFailure()) return;

  // A lost level: a level far past the new player's plane (the pilot wins the early levels),
  // offered by the map as the newest; its first death offers the revival, which runs out, and
  // the loss shows.
  constexpr int kLostLevel = 300;
  Profile().SetUnlockLevel(kLostLevel);
  Figure("unlocked level given for the lost level", kLostLevel);
  PlayFromTheMap(walk, kLostLevel);
  if (HasFatalFailure()) return;
  FlyUntilResult(walk, true);
  if (HasFatalFailure()) return;
  ASSERT_NE(UI::RevivalDialog::Ins(), nullptr) << "the pilot won level " << kLostLevel;
  Screen("revival offer");
  ASSERT_TRUE(Until([] { return UI::OverDialog::Ins() != nullptr; }, 600));
  EXPECT_FALSE(UI::OverDialog::Ins()->isWin);
  EXPECT_EQ(UI::DialogCalls::Count("RevivalDialog"), 1);
  TakeResult(walk, kLostLevel);
  if (HasFatalFailure()) return;
  EXPECT_EQ(Profile().UnlockLevel(), kLostLevel);
  RunFor(0.6);
  BackHome(walk);
  if (HasFatalFailure()) return;

  // The daily screens.
  ASSERT_TRUE(walk.Click("Sign"));
  Screen("sign-in");
  const int coinsBeforeSign = Profile().TotalCoin(), diamondsBeforeSign = Profile().TotalRuby();
  if (Walk::Find("SignBtn")) {
    ASSERT_TRUE(walk.Click("SignBtn"));
  }
  RunFor(0.5);
  Figure("sign-in coins", Profile().TotalCoin() - coinsBeforeSign);
  Figure("sign-in diamonds", Profile().TotalRuby() - diamondsBeforeSign);
  BackHome(walk);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(walk.Click("Task"));
  Screen("tasks");
  if (Walk::Find("ReceiveBtn")) {
    ASSERT_TRUE(walk.Click("ReceiveBtn"));
  }
  RunFor(0.3);
  BackHome(walk);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(walk.Click("Package"));
  Screen("bag");
  RunFor(0.3);
  if (Walk::Find("PackageTip")) {
    ASSERT_TRUE(walk.Click("PackageTip"));
  }
  BackHome(walk);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(walk.Click("PackBtn"));
  RunFor(0.5);
  ASSERT_TRUE(walk.Click("Rank"));
  Screen("leaderboards");
  RunFor(0.5);
  BackHome(walk);
  if (HasFatalFailure()) return;

  // The language switch: the rest in English.
  if (!Walk::Find("Setting")) {
    ASSERT_TRUE(walk.Click("PackBtn"));
    RunFor(0.5);
  }
  ASSERT_TRUE(walk.Click("Setting"));
  Screen("settings");
  const auto before = VelPlugin::Localization::Localization::Language();
  if (before == VelPlugin::Localization::LanguageEnum::en) {
    ASSERT_TRUE(walk.Click("zh"));
    Frames(3);
    EXPECT_NE(VelPlugin::Localization::Localization::Language(), VelPlugin::Localization::LanguageEnum::en);
    ASSERT_TRUE(Walk::Find("Setting") || walk.Click("PackBtn"));
    ASSERT_TRUE(walk.Click("Setting"));
  }
  ASSERT_TRUE(walk.Click("en"));
  Frames(3);
  ASSERT_EQ(VelPlugin::Localization::Localization::Language(), VelPlugin::Localization::LanguageEnum::en);
  Screen("home page in English");
  RunFor(0.6);
  BackHome(walk);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(walk.Click("Task"));
  Screen("tasks in English");
  BackHome(walk);
  if (HasFatalFailure()) return;

  const std::string figures = ProfileFigures();
  std::printf("figures at quit:\n%s", figures.c_str());
  std::ofstream(std::filesystem::path(std::getenv(kRestartEnv)) / "first-hour-figures.txt") << figures;
  Quit();
}

// The last start: every figure as the second session left it.
TEST_F(FirstHourTest, RestartFindsEveryFigure) {
  if (!OpenSession("restart")) GTEST_SKIP() << "run by ANewPlayersFirstHourByClicks";
  const char* folder = std::getenv(kRestartEnv);
  std::ifstream in(std::filesystem::path(folder) / "first-hour-figures.txt");
  std::stringstream expected;
  expected << in.rdbuf();
  const std::string figures = ProfileFigures();
  EXPECT_FALSE(expected.str().empty());
  EXPECT_EQ(figures, expected.str());
  std::istringstream lines(figures);
  for (std::string line; std::getline(lines, line);) std::printf("figure after the restart: %s\n", line.c_str());
  Quit();
}

}  // namespace
