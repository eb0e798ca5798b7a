#pragma once
// ExploreDialog: the level map "UI/ExploreDialog". Until the map itself is built, opening it
// starts the player's next level (GameData.UnlockLevel) at once, for the map's price of
// ExploreCost stamina; without enough stamina a tip answers and nothing starts.

namespace UI {

class ExploreDialog {
 public:
  static constexpr const char* kTemplate = "UI/ExploreDialog";
  static constexpr int ExploreCost = 3;
  // `chapter`: the chapter to show, -1 for the one of the next level.
  static void Show(int chapter = -1);
};

}  // namespace UI
