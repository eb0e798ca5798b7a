#pragma once
// The screen shell of a scene: what every scene that shows screens holds besides its own
// content. Built into the scene being built, in this order: the canvases of the 720 x 1280
// portrait reference (a screen-space canvas through the main camera, scaled to keep the whole
// reference visible), the equipment sprite catalogue (PlaneSprite, before anything asks for an
// icon), the music and sound players, the tip stack "ModTip", the busy indicator,
// in "Main" the UI event system, "UpCanvas" and the previews' bullet pool, and last the screen
// stack "ModMenu" (which makes the start-up object when none lives and, in "Main", opens the
// home page).

#include <string_view>

#include "engine/core/engine.hpp"

namespace UI {

class ScreenShell {
 public:
  static constexpr const char* kStartUpTemplate = "GameMaster";

  // The content of the scene "Main" (`main`) or of a battle scene.
  static void Build(bool main);
  // Registers the shell's and the screens' templates. Safe to call again.
  static void RegisterTemplates();
  // The music clips of Music.MainMusicType, the button click and the six other sounds.
  static constexpr const char* kMusicClips[] = {"Audio/Music/MainMusic", "Audio/Music/AbyssTrail"};
  static constexpr const char* kButtonClips[] = {"Audio/Sound/Button_Default"};
  static constexpr const char* kOtherClips[] = {"Audio/Sound/Goal", "Audio/Sound/Merge",    "Audio/Sound/Unswap",
                                                "Audio/Sound/Buy",  "Audio/Sound/MergeNew", "Audio/Sound/LevelUp"};
};

}  // namespace UI
