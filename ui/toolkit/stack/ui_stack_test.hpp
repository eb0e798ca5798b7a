#pragma once
// The screen stack of the stack test scene, with the templates its demonstration opens and its
// five buttons. Test scenes only.

#include <memory>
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
  std::weak_ptr<UIGroup> MainBoardGroup;  // the main board's group once it is open

  // The stack test component of the loaded scenes, or none.
  static UIStackTest* Find();

  // What the five buttons do, in their order.
  // "主界面": covers with TopPanel and MainBoard and the arguments ("this is args", 12, 45.0,
  // this stack), and remembers the group.
  void ShowMainBoard();
  // "叠加对话框并传参": the demonstration dialog over Black, with (123, "args", this object).
  void OverlayDialog();
  // "覆盖新界面": covers with TopPanel and OtherBoard.
  void CoverOtherBoard();
  // "回到上一层界面": Back(true).
  void GoBack();
  // "回到主界面": BackTo the main board's group, destroying what it closes.
  void BackToMainBoard();

 protected:
  // The stack's set-up, then the five buttons.
  void Awake() override;
};

}  // namespace VelUI
