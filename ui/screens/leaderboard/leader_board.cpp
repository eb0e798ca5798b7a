#include "ui/screens/leaderboard/leader_board.hpp"

#include "engine/core/engine.hpp"

namespace UI {

namespace {
int shows = 0;
}

void LeaderBoard::Show() {
  ++shows;
  engine::Log::Info("LeaderBoard: the screen is not available yet");
}

int LeaderBoard::ShowCount() { return shows; }

}  // namespace UI
