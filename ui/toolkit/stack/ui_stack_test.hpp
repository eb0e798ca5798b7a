#pragma once
// The screen stack of the stack test scene, with the templates its demonstration opens. Test
// scenes only.

#include <string>

#include "ui/toolkit/stack/ui_stack.hpp"

namespace VelUI {

class UIStackTest : public UIStack {
 public:
  // Template paths, set by the scene.
  std::string TopPanel;
  std::string MainBoard;
  std::string Black;   // a dark backdrop
  std::string Dialog;  // the demonstration dialog
  std::string OtherBoard;
  UIGroup* MainBoardGroup = nullptr;  // the main board's group once it is open

  // The stack test component of the loaded scenes, or none.
  static UIStackTest* Find();
};

}  // namespace VelUI
