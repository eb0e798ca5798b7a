#include "game/battle/hud/battle_hud.hpp"

namespace Game {

void UITopScore::SetSliderProgress(float progress, int wave) {
  progress_ = progress;
  wave_ = wave;
  history_.push_back(progress);
}

}  // namespace Game
