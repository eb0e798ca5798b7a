#pragma once
// CommonTip: the short tip that shows every message to the player; WaitTip: the busy
// indicator. What stands here so far: the tip's text goes to the log as an info line
// ("[CommonTip] " and the text) and the busy indicator keeps whether it is shown; the tip and
// indicator templates come with the screens.

#include <string_view>

namespace UI {

class CommonTip {
 public:
  static void Show(std::string_view text);
};

class WaitTip {
 public:
  static void Show();
  static void Hide();
  static bool IsShown();
};

}  // namespace UI
