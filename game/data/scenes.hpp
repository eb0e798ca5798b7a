#pragma once
// The game's two scenes: "Main" (home page and menus) and "Play" (the battle).
//
// Each scene holds its camera ("Main Camera") and the root object of its screen stack
// ("UIRoot") and the screen shell (UI::ScreenShell: stacks, tips, music and sound). Loading
// "Main" also makes, once per run, the persistent object that carries LoadingBehaviour; the
// screen stack makes the start-up object from the template "GameMaster" when no instance lives
// yet.

#include <functional>
#include <string_view>

namespace game::scenes {

inline constexpr std::string_view kMain = "Main";
inline constexpr std::string_view kPlay = "Play";
inline constexpr std::string_view kGameMasterTemplate = "GameMaster";

// Registers both scenes and the template "GameMaster" with the engine. Safe to call again.
void RegisterGameScenes();

// What the scene "Play" holds besides its camera and screen stack root: the battle sets it
// (none leaves the scene empty). Runs inside the scene's build.
void SetPlayContent(std::function<void()> content);

}  // namespace game::scenes
