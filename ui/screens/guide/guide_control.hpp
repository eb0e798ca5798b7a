#pragma once
// GuideControl: the component of a step overlay "Guide/<step>". Coming to life it plays the
// step in: its pilot icon slides in from the left and its tip from the right, the tip's text
// types in and then pulses, and its mask darkens; every tween ignores the time scale, so the
// overlay plays over a battle that stands still. HideGuide slides them out again and, once
// the tip is out, closes the step through GuideService::HideGuide.

#include <string>

#include "engine/core/engine.hpp"
#include "engine/tween/tween.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "ui/screens/guide/guide_service.hpp"

namespace UI {

class GuideControl : public engine::Behaviour {
 public:
  GuideStep step = GuideStep::None;
  engine::Ref<engine::ui::Image> mask;  // optional
  engine::Ref<engine::Transform> icon, tip;
  engine::Ref<engine::ui::Text> tipText;
  float waitTime = 0.2f;
  bool playOnStart = true;
  float Duration = 0.0f;

  void Play();
  // Once per overlay: slides out, then GuideService::HideGuide(step, nextTime).
  void HideGuide(float nextTime);
  // The time scale back to 1.
  static void ResetTimeScale();
  bool exiting() const { return exit_; }

 protected:
  void Start() override;

 private:
  engine::Routine PlayIn();
  bool exit_ = false;
};

}  // namespace UI
