#include "ui/screens/explore/explore_dialog.hpp"

#include "engine/core/engine.hpp"
#include "framework/localization/localized_util.hpp"
#include "game/data/game_data.hpp"
#include "ui/screens/home/home_controller.hpp"
#include "ui/screens/tips/common_tip.hpp"

namespace UI {

void ExploreDialog::Show(int /*chapter*/) {
  engine::Log::Info("ExploreDialog: the level map is not available yet; starting the next level");
  GameData* profile = GameData::Ins();
  if (!profile) {
    engine::Log::Error("ExploreDialog: no profile to start a level from");
    return;
  }
  if (profile->RestStrength() < ExploreCost) {
    CommonTip::Show(VelPlugin::Localization::LocalizedUtil::T("NoEnoughEnergy"));
    return;
  }
  profile->SetRestStrength(profile->RestStrength() - ExploreCost);
  GameData::PlayLevel = profile->UnlockLevel();
  HomeController::PlayGame(GameMode::Level);
}

}  // namespace UI
