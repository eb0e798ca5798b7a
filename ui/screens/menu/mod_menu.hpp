#pragma once
// The game's two screen stacks: ModMenu for screens and dialogs, ModTip for tips. Each is a
// UIMod with one static instance, ModMenu::Ins() and ModTip::Ins(), none until its object
// comes to life in the scene. What each does beyond the stack (start-up, the home page, the
// update check) belongs to the root screen modules.

#include "ui/toolkit/stack/ui_mod.hpp"

namespace UI {

class ModMenu : public VelUI::UIMod<ModMenu> {
 public:
  static constexpr const char* kHomePage = "UI/BaseDialog";

  // The language switch's rebuild: destroys every instance of the main stack's pool, shown or
  // idle, then covers the stack with a fresh home page. Pages left below keep their items,
  // whose instances are gone. Without a main stack: a warning, nothing rebuilt.
  static void RebuildScreens();
};

class ModTip : public VelUI::UIMod<ModTip> {};

}  // namespace UI
