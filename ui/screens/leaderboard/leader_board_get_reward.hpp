#pragma once
// LeaderBoardGetReward: the leaderboard reward dialog "UI/LeaderBoardGetReward", which grants the
// week's rank rewards and shows them. Until the dialog itself is built, Show hands them to the
// common reward popup, which grants and shows them.

#include <vector>

#include "game/data/item.hpp"

namespace UI {

class LeaderBoardGetReward {
 public:
  static constexpr const char* kTemplate = "UI/LeaderBoardGetReward";
  static void Show(std::vector<Item> items);
  // How many times Show was called in this process.
  static int ShowCount();
};

}  // namespace UI
