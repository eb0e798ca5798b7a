#pragma once
// The gallery entries of the battle dialogs: each is drawn over the scene "Play" with a battle
// standing still (no fly-in, no waves), its tallies set by the entry.

namespace UI {

void RegisterBattleDialogGallery();

}  // namespace UI
