#include "ui/screens/home/home_controller.hpp"

#include "game/battle/game_manager.hpp"
#include "game/data/daily_task.hpp"
#include "game/data/game_data.hpp"
#include "game/data/loading_behaviour.hpp"
#include "game/data/scenes.hpp"

namespace UI {

bool HomeController::PlayGame(GameMode mode) {
  LoadingBehaviour* loader = LoadingBehaviour::Ins();
  if (!loader) {
    engine::Log::Error("HomeController: no scene loader to start a battle with");
    return false;
  }
  if (DailyTask* tasks = DailyTask::Ins()) tasks->AddAchievement(TaskType::PlayGame);
  if (GameData* profile = GameData::Ins()) profile->SaveGame();
  loader->LoadingScene(game::scenes::kPlay, nullptr, [mode] {
    if (Game::GameManager* game = Game::GameManager::Ins()) {
      game->InitGame(mode);
    } else {
      engine::Log::Error("HomeController: the scene \"Play\" holds no GameManager");
    }
  });
  return true;
}

}  // namespace UI
