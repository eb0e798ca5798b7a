#pragma once
// The screen gallery's battle picture of the plane's guns ("BattleWeapons").

namespace Game {

// Adds the entry to the screen gallery.
void RegisterWeaponsGalleryEntries();

}  // namespace Game
