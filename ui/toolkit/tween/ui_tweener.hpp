#pragma once
// UITweener: the base of the UI's tween components. While enabled it moves a factor from 0 to
// 1 over `duration` (after `delay`), passes it through the easing curve and the response
// curve, and hands the result to its member (OnUpdate), which writes its value. It runs once,
// loops or ping-pongs, and counts unscaled time by default, so it keeps running while the game
// is paused by a time scale of 0. A run of style Once that reaches its end disables the
// component and runs the finish list.
//
// The step runs in Start (the first activation), in every Update while enabled, and inside
// Play; a new tween therefore advances twice in its first frame. Disabling the component
// forgets its start time, so enabling it again waits out the delay again.
//
// `current` is the tweener whose finish callbacks are running. A tweener that ends while
// another one's callbacks run does not run its own.

#include <optional>
#include <type_traits>

#include "engine/core/engine.hpp"
#include "engine/math/animation_curve.hpp"
#include "ui/toolkit/tween/animation_or_tween.hpp"
#include "ui/toolkit/tween/ease_manager.hpp"
#include "ui/toolkit/tween/event_delegate.hpp"

namespace VelUI {

class UITweener : public engine::Behaviour {
 public:
  enum class Style { Once = 0, Loop = 1, PingPong = 2 };

  // The tweener whose finish callbacks are running, or none.
  static UITweener* current() { return current_; }

  EaseType easeType = EaseType::linear;
  Style style = Style::Once;
  // Applied after the easing; none passes the eased value on as it is. The default is the
  // identity on 0..1, which limits an eased value to 0..1.
  std::optional<engine::AnimationCurve> animationCurve = engine::AnimationCurve::Default();
  bool ignoreTimeScale = true;
  // Seconds before the factor starts moving; below 0 or not finite acts as 0.
  float delay = 0.0f;
  // Seconds of one run; not above 0 or not finite ends a Once run at its first step.
  float duration = 1.0f;
  // Begin<T> reuses only tweens of group 0.
  int tweenGroup = 0;
  EventDelegate::List onFinished;

  // The factor, 0..1 (the setter limits it; not a number is taken as 0).
  float tweenFactor() const { return mFactor; }
  void SetTweenFactor(float factor);
  // The signed change of the factor per second: 1 / duration (1000 for a duration that is not
  // above 0 or not finite), with the sign of the current direction.
  float amountPerDelta();
  AnimationOrTween::Direction direction() { return amountPerDelta() < 0.0f ? AnimationOrTween::Direction::Reverse : AnimationOrTween::Direction::Forward; }

  // Plays forward or in reverse: enables the component and steps once at once.
  void Play(bool forward);
  void PlayForward() { Play(true); }
  void PlayReverse() { Play(false); }
  // Reverses the direction when the factor is above 0, else plays forward; enables the
  // component without a step.
  void Toggle();
  // Forgets the start time and samples the start of the current direction.
  void ResetToBeginning();
  // Limits, eases and curves the factor, then lets the member write its value.
  void Sample(float factor, bool isFinished);

  // The finish list becomes this one entry.
  void SetOnFinished(EventDelegate::Callback call);
  void SetOnFinished(std::shared_ptr<EventDelegate> del);
  // Adds unless an equal entry is there.
  void AddOnFinished(EventDelegate::Callback call);
  void AddOnFinished(const EventDelegate& del);
  // Removes the first equal entry from the finish list and from the list being run.
  void RemoveOnFinished(const EventDelegate& del);

  // `from` or `to` becomes the member's current value (nothing in the base).
  virtual void SetStartToCurrentValue() {}
  virtual void SetEndToCurrentValue() {}

  // Finds (or adds) the T of `object` for a new run of `duration` seconds: the first T, or,
  // when that one belongs to a group other than 0, the first T of group 0. Resets it to a
  // forward Once run from 0 with the default response curve and enables it; a duration not
  // above 0 jumps straight to the end. The members' own Begin then set `from` and `to`.
  template <typename T>
    requires std::is_base_of_v<UITweener, T>
  static T* Begin(engine::GameObject* object, float duration);

  void Start() override;
  void Update() override;
  void OnDisable() override;

 protected:
  UITweener() = default;
  // The member writes its value for the eased factor.
  virtual void OnUpdate(float factor, bool isFinished) = 0;

  bool mStarted = false;
  float mStartTime = 0.0f;
  float mDuration = 0.0f;
  float mAmountPerDelta = 1000.0f;
  float mFactor = 0.0f;
  // The finish list being run; empty otherwise.
  EventDelegate::List mTemp;

 private:
  // One step of the per-frame advance.
  void Step();
  void Finish();
  void ResetForBegin(float newDuration);

  static UITweener* current_;
};

template <typename T>
  requires std::is_base_of_v<UITweener, T>
T* UITweener::Begin(engine::GameObject* object, float duration) {
  if (!object) return nullptr;
  T* comp = object->GetComponent<T>();
  if (comp && comp->tweenGroup != 0) {
    comp = nullptr;
    for (T* candidate : object->GetComponents<T>())
      if (candidate->tweenGroup == 0) {
        comp = candidate;
        break;
      }
  }
  if (!comp) comp = object->AddComponent<T>();
  comp->ResetForBegin(duration);
  if (!(duration > 0.0f)) {
    comp->Sample(1.0f, true);
    comp->SetEnabled(false);
  }
  return comp;
}

}  // namespace VelUI
