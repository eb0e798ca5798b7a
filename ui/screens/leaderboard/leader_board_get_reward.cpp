#include "ui/screens/leaderboard/leader_board_get_reward.hpp"

#include <string>

#include "engine/core/engine.hpp"
#include "game/data/game_data.hpp"

namespace UI {

namespace {
int shows = 0;
}

void LeaderBoardGetReward::Show(std::vector<Item> items) {
  ++shows;
  GameData* profile = GameData::Ins();
  if (!profile) {
    engine::Log::Error("LeaderBoardGetReward: no profile to grant the rewards to");
    return;
  }
  for (const Item& item : items) {
    profile->ChangeItemAmount(item, true);
    engine::Log::Info("LeaderBoardGetReward: granted item " + std::to_string(item.ItemId) + " x" +
                      std::to_string(item.Amount) + " (the dialog is not available yet)");
  }
}

int LeaderBoardGetReward::ShowCount() { return shows; }

}  // namespace UI
