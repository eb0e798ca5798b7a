#pragma once
// CommonTip: the short tip that shows every message to the player, on the template
// "UI/CommonTip" spawned once by the tip stack and reused; WaitTip: the busy indicator, one
// per scene. Both run on real time, so they work while a dialog holds the time scale at 0.
//
// A tip fades in over 0.2 s while rising one unit to the centre in 0.4 s, stays 1.2 s and fades
// out over 0.6 s (2.0 s in all); a new tip restarts the showing at once. Every tip's text also
// goes to the log as an info line ("[CommonTip] " and the text); without a tip stack in the
// scene that line is all, and nothing fails. The busy
// indicator becomes visible only when it stays shown for more than a second.

#include <string>
#include <string_view>

#include "engine/tween/tween.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/text.hpp"
#include "framework/util/singleton.hpp"

namespace UI {

class CommonTip : public Singleton<CommonTip> {
 public:
  static constexpr const char* kTemplate = "UI/CommonTip";
  static constexpr float Duration = 2.0f;

  engine::Ref<engine::ui::CanvasGroup> canvasGroup;
  engine::Ref<engine::ui::Text> content;

  static void Show(std::string_view text);
  void OnShow(std::string_view text);

 protected:
  void OnDestroy() override;

 private:
  engine::Sequence se_;
};

class WaitTip : public Singleton<WaitTip> {
 public:
  engine::Ref<engine::ui::CanvasGroup> CanvasGroup;

  static void Show();
  static void Hide();
  // The live indicator's object is active (it may still be waiting, at opacity 0).
  static bool IsShown();

  void onShow();
  void onHide();

 protected:
  void Awake() override;
  void OnDisable() override;
};

}  // namespace UI
