#pragma once
// LeaderBoard: the leaderboard "UI/LeaderBoard". Until the screen itself is built, opening it only logs that it was asked for.

namespace UI {

class LeaderBoard {
 public:
  static constexpr const char* kTemplate = "UI/LeaderBoard";
  static void Show();
  // How many times Show was called in this process.
  static int ShowCount();
};

}  // namespace UI
