#include "ui/screens/battle_dialogs/battle_gallery.hpp"

#include <memory>
#include <string>

#include "client/host/client.hpp"
#include "engine/core/routine.hpp"
#include "framework/json/json_token.hpp"
#include "game/battle/game_manager.hpp"
#include "game/battle/play_scene.hpp"
#include "game/data/common_service.hpp"
#include "game/data/game_config_loader.hpp"
#include "game/data/game_data.hpp"
#include "game/data/services.hpp"
#include "game/data/utils.hpp"
#include "game/opponents/boss_info.hpp"
#include "game/opponents/modes/endless_mode.hpp"
#include "game/opponents/endless_mode_data.hpp"
#include "ui/screens/battle_dialogs/battle_dialogs.hpp"
#include "ui/screens/battle_dialogs/open_card_dialog.hpp"
#include "ui/screens/boss_result/boss_over_dialog.hpp"
#include "ui/screens/endless_dialogs/endless_dialogs.hpp"
#include "ui/screens/home/home_controller.hpp"
#include "ui/screens/kit/gallery.hpp"
#include "ui/screens/level_result/over_dialog.hpp"

namespace UI {

namespace {

using VelPlugin::Data::Json::JArray;
using VelPlugin::Data::Json::JToken;

// A player past the tutorial, and the battle's scene content.
void BattleState() {
  VelPlugin::Data::Json::JObject record;
  record.Set("IsGuideDone", true);
  _Scripts::Utils::SaveJson(CommonService::kRecord, record);
  Game::PlayScene::Register();
  // No level row: the battle stands without waves.
  GameData::PlayLevel = 0;
  GameData::NowBossInfo.reset();
  EndlessModeMod::_endlessModeBuffDatas.clear();
}

Game::GameManager* Battle() { return Game::GameManager::Ins(); }

// Level 1's row with three tasks that are always met.
void ThreeTasks() {
  Game::GameManager* gm = Battle();
  const GameConfigLoader* tables = Services::GameConfigLoader();
  const std::shared_ptr<LevelEnemyData> level = tables ? tables->GetLevelEnemyData(1) : nullptr;
  if (!gm || !level) return;
  auto row = std::make_shared<LevelEnemyData>(*level);
  row->TasksStr = "[[0,0],[0,0],[0,0]]";
  gm->levelData = row;
  gm->challengeLevel = 1;
  gm->Score = 128640;
  gm->coinTotalGet = 1860;
  gm->diamond = 3;
}

void SetBoss(bool abyss) {
  auto boss = std::make_shared<BossInfo>();
  boss->BossId = 1;
  boss->IsFromAbyss = abyss;
  boss->DropIds = std::dynamic_pointer_cast<JArray>(JToken::Parse("[101]"));
  boss->SettlementIds = std::dynamic_pointer_cast<JArray>(JToken::Parse("[102]"));
  GameData::NowBossInfo = boss;
}

// The shipped buff rows.
void LoadBuffs() {
  EndlessModeMod::_endlessModeBuffDatas.clear();
  const auto table = _Scripts::Utils::GetLocalJson("EndlessModeBuffData");
  if (!table) return;
  for (const auto& row : *table->AsArray())
    EndlessModeMod::_endlessModeBuffDatas.push_back(std::make_shared<EndlessModeBuffData>(*row));
}

// The endless floors play no level (no waves come), their rewards kept.
void StandStill() {
  GameConfigLoader* tables = Services::GameConfigLoader();
  if (!tables) return;
  OrderedMap<int, std::shared_ptr<EndlessModeData>> still;
  for (const auto& [id, row] : tables->EndlessModeDatas) {
    auto copy = std::make_shared<EndlessModeData>(*row);
    copy->Level = 0;
    still.Set(id, copy);
  }
  tables->EndlessModeDatas = still;
}

// The first buff of the run taken: floor 1.
void FirstBuff() {
  if (BuffChooseDialog* choice = BuffChooseDialog::Ins())
    if (EndlessBuffItem* card = choice->items[0].Get()) card->OnBuffClick();
  if (GetBuffDialog* confirm = GetBuffDialog::Ins()) confirm->OnGetClick();
}

// The battle clock runs fast, so a result's reward routine has ended when the picture is taken.
void FastForward() { engine::Time::SetTimeScale(5.0f); }

// Starts a battle of `mode` the way the home page does once the services are up, and runs its
// action once the battle has begun. It outlives the change of scene.
class GalleryBattle : public engine::Behaviour {
 public:
  GameMode mode = GameMode::Level;
  std::function<void()> action;

 protected:
  void Start() override { StartRoutine("Run", Run()); }

 private:
  engine::Routine Run() {
    co_await engine::Wait::Until([] { return GameClient::Client::IsInited() && Services::GameConfigLoader(); });
    if (!HomeController::PlayGame(mode)) co_return;
    co_await engine::Wait::Until([] {
      const Game::GameManager* gm = Game::GameManager::Ins();
      return gm && IsGameMode(static_cast<int>(gm->gameMode()));
    });
    co_await engine::Wait::NextFrame();
    if (action) action();
    engine::Destroy(gameObject());
  }
};

void AddIn(GameMode mode, const char* name, const char* templatePath, std::function<void()> state,
           std::function<void()> show, double captureAfter) {
  Gallery::Add({name, templatePath, "Main", std::move(state),
                [mode, show = std::move(show)] {
                  engine::GameObject* go = engine::GameObject::Create("GalleryBattle");
                  engine::DontDestroyOnLoad(go);
                  auto* battle = go->AddComponent<GalleryBattle>();
                  battle->mode = mode;
                  battle->action = show;
                },
                true, captureAfter});
}

void Add(const char* name, const char* templatePath, std::function<void()> show, double captureAfter) {
  AddIn(GameMode::Level, name, templatePath, BattleState, std::move(show), captureAfter);
}

// The endless run with the shipped buff rows; `show` runs once the first buff choice is open.
void AddEndless(const char* name, const char* templatePath, std::function<void()> show, double captureAfter) {
  AddIn(GameMode::EndlessMode, name, templatePath,
        [] {
          BattleState();
          LoadBuffs();
        },
        std::move(show), captureAfter);
}

}  // namespace

void RegisterBattleDialogGallery() {
  Gallery::AddNonScreen(EndlessBuffItem::kTemplate);
  Gallery::AddNonScreen(EndModeDropItem::kTemplate);
  // A won level with its three tasks met and their rewards shown, before the card flip.
  Add("OverDialog_Win", OverDialog::kTemplate, [] {
    ThreeTasks();
    OverDialog::Show(true);
    FastForward();
  }, 0.6);
  Add("OverDialog_Lose", OverDialog::kTemplate, [] {
    ThreeTasks();
    if (Game::GameManager* gm = Battle(); gm && gm->levelData) gm->levelData->TasksStr = "[[1,100],[2,1],[3,1]]";
    OverDialog::Show(false);
    FastForward();
  }, 0.6);
  // The nine cards face up, before the deal.
  Add("OpenCardDialog", OpenCardDialog::kTemplate, [] {
    ThreeTasks();
    OpenCardDialog::Show();
  }, 0.5);
  Add("LuckyPrizeDialog", LuckyPrizeDialog::kTemplate, [] { LuckyPrizeDialog::Show(); }, 0.45);
  Add("BossOverDialog_Win", BossOverDialog::kTemplate, [] {
    SetBoss(false);
    if (Game::GameManager* gm = Battle()) gm->coinTotalGet = 2400;
    BossOverDialog::Show(true);
    FastForward();
  }, 0.6);
  Add("BossOverDialog_Abyss", BossOverDialog::kTemplate, [] {
    SetBoss(true);
    BossOverDialog::Show(true);
    FastForward();
  }, 0.8);
  Add("BossOverDialog_Lose", BossOverDialog::kTemplate, [] {
    SetBoss(false);
    BossOverDialog::Show(false);
    FastForward();
  }, 0.6);
  Add("RevivalDialog", RevivalDialog::kTemplate, [] { RevivalDialog::Show(); }, 0.45);
  Add("PauseDialog", PauseDialog::kTemplate, [] { PauseDialog::Show(); }, 0.45);
  Add("BuySkillDialog", BuySkillDialog::kTemplate, [] { BuySkillDialog::Show(8001); }, 0.45);
  AddEndless("BuffChooseDialog", BuffChooseDialog::kTemplate, [] {}, 0.45);
  // The first card chosen: the confirmation of floor 0, with the doubling.
  AddEndless("GetBuffDialog", GetBuffDialog::kTemplate, [] {
    if (BuffChooseDialog* choice = BuffChooseDialog::Ins())
      if (EndlessBuffItem* card = choice->items[0].Get()) card->OnBuffClick();
  }, 0.45);
  AddEndless("EndlessModePauseDialog", EndlessModePauseDialog::kTemplate, [] {
    StandStill();
    FirstBuff();
    for (const EndlessBuffInfo& buff : EndlessModeMod::GetRandom3BuffInfo())
      EndlessModeController::Ins()->EnableBuffByType(buff, false);
    EndlessModePauseDialog::Show();
  }, 0.45);
  // A run that ends on floor 4 with the day's best score: three floors passed and floor 3's
  // rewards.
  AddEndless("EndlessModeOverDialog", EndlessModeOverDialog::kTemplate, [] {
    StandStill();
    FirstBuff();
    Game::GameManager* gm = Battle();
    if (!gm) return;
    while (gm->EndlessModeFloor() < 4) gm->ContinueEndlessMode();
    gm->Score = 56780;
    gm->coinTotalGet = 920;
    EndlessModeOverDialog::Show();
  }, 0.8);
}

}  // namespace UI
