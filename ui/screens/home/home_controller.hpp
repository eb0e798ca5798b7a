#pragma once
// HomeController: the home page. What stands here is how the home page starts a battle
// (PlayGame); the page itself comes with the home page's screens.

#include "game/battle/game_state.hpp"

namespace UI {

class HomeController {
 public:
  // Counts the achievement PlayGame, saves the profile, loads the scene "Play" through
  // LoadingBehaviour.LoadingScene and, once it has loaded, GameManager.InitGame(mode). False
  // (logged) when there is no loader; nothing is counted or saved then.
  static bool PlayGame(GameMode mode);
};

}  // namespace UI
