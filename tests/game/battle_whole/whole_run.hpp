#pragma once
// A whole battle flown by the automatic pilot, for the tests of the battle as a whole: the trace
// of every frame from the start of the battle, the states it passed in order, and a ledger of
// what the battle gave (kills with their scores, pickups taken) to check its tallies against.

#include <algorithm>
#include <any>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/physics/collider_2d.hpp"
#include "engine/render/render_backend.hpp"
#include "game/battle/autopilot.hpp"
#include "game/battle/driver_skill/driver_skill_manager.hpp"
#include "game/battle/event_manager.hpp"
#include "game/battle/pickups/drop_manager.hpp"
#include "game/battle/pickups/player_buff_manager.hpp"
#include "game/battle/trace.hpp"
#include "game/battle/trace_input.hpp"
#include "game/opponents/enemies/base_enemy.hpp"
#include "tests/game/battle/battle_fixture.hpp"

namespace wholetest {

// What the battle gave, as the battle's own events and contacts tell it.
struct Ledger {
  int kills = 0;
  int killScore = 0;  // the score the kills are worth, each taken as the battle takes it
  std::vector<int> coinPickups;  // the award of each coin pickup taken
  int diamondPickups = 0;
  int otherPickups = 0;
  std::set<std::int64_t> seen;

  static Ledger*& Current() {
    static Ledger* ledger = nullptr;
    return ledger;
  }
  // An enemy leaving the board: a kill when it has no life left.
  static void OnEnemyGone(GameClient::ClientEvent&, const GameClient::EventArgs& args) {
    Ledger* ledger = Current();
    if (!ledger || args.empty()) return;
    auto* const* enemy = std::any_cast<Game::BaseEnemy*>(&args[0]);
    if (!enemy || !*enemy) return;
    auto* plain = dynamic_cast<Game::Enemy*>(*enemy);
    if (!plain || plain->life > 0.0f) return;
    ++ledger->kills;
    const Game::DriverSkillManager* rage = Game::DriverSkillManager::Ins();
    const float addition = rage ? rage->ScoreAddition : 1.0f;
    ledger->killScore += static_cast<int>(1.0f * static_cast<float>(plain->Score) * addition);
  }
};

// On the plane: hears every pickup it touches (once each).
class PickupWitness : public engine::Behaviour {
 protected:
  void OnTriggerEnter2D(engine::Collider2D& other) override {
    Ledger* ledger = Ledger::Current();
    engine::GameObject* go = other.gameObject();
    if (!ledger || !go) return;
    const Game::ItemBuff* buff = go->GetComponent<Game::ItemBuff>();
    if (!buff || !ledger->seen.insert(go->GetInstanceID()).second) return;
    const Game::GameManager* game = Game::GameManager::Ins();
    switch (buff->type) {
      case BuffType::Add_Coin:
        ledger->coinPickups.push_back(Game::PlayerBuffManager::CoinAward(game ? game->challengeLevel : 1));
        break;
      case BuffType::Diamond: ++ledger->diamondPickups; break;
      default: ++ledger->otherPickups; break;
    }
  }
};

struct RunOptions {
  int level = 1;
  GameMode mode = GameMode::Level;
  bool tutorialDone = true;
  // Formation templates kept (empty: all of them).
  std::vector<std::string> formations;
  int frameLimit = 20000;
  std::optional<std::uint64_t> cosmeticSeed;
  bool offscreen = false;
  // Hit points times this factor from the start (a stronger plane for the pilot).
  float hpFactor = 1.0f;
  // Called after each frame; returns true to stop the run early.
  std::function<bool(int frame)> each;
};

class WholeRun : public battletest::BattleTest {
 public:
  explicit WholeRun(std::uint64_t seed = 7) : BattleTest(seed) {}
  ~WholeRun() override {
    engine::Input::SetSource(nullptr);
    if (Ledger::Current() == &ledger) Ledger::Current() = nullptr;
    if (offscreenOn_) engine::RenderSystem::Uninstall(engine_);
  }
  void TestBody() override {}
  using BattleTest::Boot;

  // The pilot flies, or, with `script`, a recorded input is replayed through the fixture's
  // scripted source; with `recorder`, the pilot's input is also written down.
  void Fly(const RunOptions& o, Game::InputScript* script = nullptr, Game::InputRecorder** recorder = nullptr) {
    if (o.cosmeticSeed) engine::Random::Cosmetic().Seed(*o.cosmeticSeed);
    if (o.offscreen) offscreenOn_ = engine::RenderSystem::Install(engine_, offscreen_);
    if (script) {
      replay_.emplace(*script);
      input.Follow(&*replay_);
      engine::Input::SetSource(&input);
    } else if (recorder) {
      recorder_.emplace(&pilot);
      *recorder = &*recorder_;
      engine::Input::SetSource(&*recorder_);
    } else {
      engine::Input::SetSource(&pilot);
    }
    Ledger::Current() = &ledger;
    StartBattle(o.level, o.mode, o.tutorialDone);
    if (::testing::Test::HasFatalFailure()) return;
    std::optional<battletest::FormationsOff> quiet;
    if (!o.formations.empty()) quiet.emplace(o.formations);
    Game::EventManager::EnemyDestroyed.Register(GameClient::EventListener::Of(&Ledger::OnEnemyGone));
    Plane().gameObject()->AddComponent<PickupWitness>();
    if (o.hpFactor != 1.0f) {
      Plane().Hp *= o.hpFactor;
      Plane().curHp = Plane().Hp;
    }
    NoteState();
    for (int frame = 0; frame < o.frameLimit && Result().empty(); ++frame) {
      Frame();
      trace.Record();
      NoteState();
      CountBonus();
      if (o.each && o.each(frame)) break;
    }
    // Coins and diamonds in flight to the HUD land within 1 s (60 frames) of their pickup.
    if (!Result().empty())
      for (int frame = 0; frame < 90; ++frame) Frame();
    Game::EventManager::EnemyDestroyed.Remove(GameClient::EventListener::Of(&Ledger::OnEnemyGone));
  }

  // "won", "lost" or empty while no result dialog has opened.
  static std::string Result() {
    for (const char* dialog : {"OverDialog", "BossOverDialog"})
      if (const UI::DialogCall* call = UI::DialogCalls::Last(dialog)) return call->args == "true" ? "won" : "lost";
    if (UI::DialogCalls::Last("EndlessModeOverDialog"))
      return Game::GameManager::Ins() && Game::GameManager::Ins()->exploded() ? "lost" : "won";
    return {};
  }

  // The states in the order they came, each once per stay.
  std::vector<GameState> states;
  Game::BattleTrace trace;
  Ledger ledger;
  Game::AutoPilot pilot;
  int bonusGroups() const { return static_cast<int>(bonus_.size()); }

 private:
  void NoteState() {
    const Game::GameManager* game = Game::GameManager::Ins();
    if (!game) return;
    if (states.empty() || states.back() != game->gameState) states.push_back(game->gameState);
  }
  void CountBonus() {
    for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
      if (root && root->name().rfind("Bonus", 0) == 0) bonus_.insert(root->GetInstanceID());
  }
  std::set<std::int64_t> bonus_;
  std::optional<Game::InputRecorder> recorder_;
  std::optional<Game::InputScriptPlayer> replay_;
  engine::OffscreenTarget offscreen_;
  bool offscreenOn_ = false;
};

inline std::string StatesText(const std::vector<GameState>& states) {
  std::string text;
  for (GameState s : states) text += std::string(text.empty() ? "" : " ") + std::string(ToString(s));
  return text;
}

}  // namespace wholetest
