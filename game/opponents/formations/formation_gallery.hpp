#pragma once
// The gallery's picture of formations in a battle: the entry boots "Main", starts level 1 with
// its waves held back, makes its formations once play begins, and stops the battle's clock when
// they are as old as the entry says, so that the picture shows that moment.

namespace Game {

class FormationGallery {
 public:
  // Adds the entry "Play_Formations" to the screen gallery.
  static void RegisterEntries();
};

}  // namespace Game
