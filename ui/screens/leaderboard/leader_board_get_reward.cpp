/*
 * Turns the given reward items into GeneralItem entries of id and amount, passes them to
 * GetItemDialog in a single call, and counts each Show in a file-local counter that ShowCount
 * reads.
 */
#include "ui/screens/leaderboard/leader_board_get_reward.hpp"

#include <string>

#include "engine/core/engine.hpp"
#include "ui/screens/items/item_dialogs.hpp"

namespace UI {

namespace {
int shows = 0;
}

void LeaderBoardGetReward::Show(std::vector<Item> items) {
  ++shows;
  // The common reward popup grants and shows them.
  engine::Log::Info("LeaderBoardGetReward: the dialog is not available yet; the rewards show in the reward popup");
  std::vector<GeneralItem> rewards;
  rewards.reserve(items.size());
  for (const Item& item : items) rewards.emplace_back(item.ItemId, item.Amount);
  GetItemDialog::Show(rewards);
}

int LeaderBoardGetReward::ShowCount() { return shows; }

}  // namespace UI
