#pragma once
// The battle's states and modes.
//
// GameState: Wait 0 (scene loaded, plane not flying in yet), Fly 1 (fly-in running), Play 2,
// Pause 3 (declared, never assigned: pausing is the time scale's and the dialogs' work),
// PrepareWin 4 (boss dead or waves over, the end being prepared), Over 5 (ended, also while
// the revival dialog is open).
// GameMode: Level 1, DailyCombat 2, AbyssTrail 3, EndlessMode 4; there is no 0.

#include <string_view>

enum class GameState : int { Wait = 0, Fly = 1, Play = 2, Pause = 3, PrepareWin = 4, Over = 5 };

enum class GameMode : int { Level = 1, DailyCombat = 2, AbyssTrail = 3, EndlessMode = 4 };

constexpr bool IsGameMode(int value) { return value >= 1 && value <= 4; }

constexpr std::string_view ToString(GameState state) {
  switch (state) {
    case GameState::Wait: return "Wait";
    case GameState::Fly: return "Fly";
    case GameState::Play: return "Play";
    case GameState::Pause: return "Pause";
    case GameState::PrepareWin: return "PrepareWin";
    case GameState::Over: return "Over";
  }
  return "?";
}
