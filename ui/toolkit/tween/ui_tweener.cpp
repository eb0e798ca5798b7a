/*
 * Turns elapsed time into a factor, which Sample eases and hands to the member; a Once run that
 * ends goes on through Finish to its callbacks. Direction is the sign of mAmountPerDelta, so
 * playing, toggling and ping-ponging change only that sign. Its magnitude follows duration lazily,
 * so callers go through amountPerDelta() before they set the sign. The static current_ is shared
 * by all tweeners and lets one finish list run at a time.
 */
#include "ui/toolkit/tween/ui_tweener.hpp"

#include <cmath>

#include "engine/math/mathf.hpp"
#include "ui/toolkit/tween/real_time.hpp"

namespace VelUI {

UITweener* UITweener::current_ = nullptr;

namespace {

// A duration that runs: above 0 and finite.
bool Runs(float duration) { return duration > 0.0f && std::isfinite(duration); }

}  // namespace

void UITweener::SetTweenFactor(float factor) { mFactor = std::isnan(factor) ? 0.0f : engine::Mathf::Clamp01(factor); }

float UITweener::amountPerDelta() {
  // A duration that is not a number counts as unchanged once taken.
  if (!(duration == mDuration || (std::isnan(duration) && std::isnan(mDuration)))) {
    mDuration = duration;
    const float magnitude = Runs(duration) ? 1.0f / duration : 1000.0f;
    // Keeps the direction when the duration changes: at -2 (0.5 s in reverse), a new duration of 4
    // gives -0.25.
    mAmountPerDelta = mAmountPerDelta < 0.0f ? -magnitude : magnitude;
  }
  return mAmountPerDelta;
}

void UITweener::Start() { Step(); }

void UITweener::Update() { Step(); }

// Factor and direction survive, so a tween enabled again goes on from where it stopped.
void UITweener::OnDisable() { mStarted = false; }

void UITweener::Step() {
  const float delta = ignoreTimeScale ? RealTime::deltaTime() : engine::Time::deltaTime();
  const float time = ignoreTimeScale ? RealTime::time() : static_cast<float>(engine::Time::time());

  if (!mStarted) {
    mStarted = true;
    mStartTime = time + (delay > 0.0f && std::isfinite(delay) ? delay : 0.0f);
  }
  if (time < mStartTime) return;

  // The call also refreshes mAmountPerDelta, which the branches below read directly.
  mFactor += delta * amountPerDelta();

  if (style == Style::Loop) {
    if (mFactor > 1.0f) mFactor -= std::floor(mFactor);
  } else if (style == Style::PingPong) {
    if (mFactor > 1.0f) {
      // Reflects the overshoot: 1.25 becomes 0.75, now falling. The floor keeps a long frame in
      // range, so 2.25 also gives 0.75.
      mFactor = 1.0f - (mFactor - std::floor(mFactor));
      mAmountPerDelta = -mAmountPerDelta;
    } else if (mFactor < 0.0f) {
      mFactor = -mFactor;
      mFactor -= std::floor(mFactor);
      mAmountPerDelta = -mAmountPerDelta;
    }
  }

  if (style == Style::Once && (!Runs(duration) || mFactor > 1.0f || mFactor < 0.0f)) {
    mFactor = engine::Mathf::Clamp01(mFactor);
    Sample(mFactor, true);
    // Disabling comes before Finish, so a callback that plays this tween again is not undone.
    if (!Runs(duration) || (mFactor == 1.0f && mAmountPerDelta > 0.0f) || (mFactor == 0.0f && mAmountPerDelta < 0.0f))
      SetEnabled(false);
    Finish();
  } else {
    Sample(mFactor, false);
  }
}

void UITweener::Finish() {
  // Another tweener's callbacks are running: this one's wait for its next end.
  if (current_) return;
  current_ = this;
  // Callbacks may add to onFinished while the moved list is being executed.
  mTemp = std::move(onFinished);
  onFinished = EventDelegate::List();
  // What survives of the list that ran joins what the callbacks put in the new one.
  auto merge = [this] {
    for (const auto& entry : mTemp)
      if (entry) EventDelegate::Add(&onFinished, *entry, entry->oneShot);
    mTemp.clear();
    current_ = nullptr;
  };
  try {
    EventDelegate::Execute(mTemp);
  } catch (...) {
    // Without this, current_ would stay set after an exception and block every later Finish.
    merge();
    throw;
  }
  merge();
}

void UITweener::Play(bool forward) {
  const float magnitude = std::fabs(amountPerDelta());
  mAmountPerDelta = forward ? magnitude : -magnitude;
  SetEnabled(true);
  Step();
}

void UITweener::Toggle() {
  if (mFactor > 0.0f)
    mAmountPerDelta = -amountPerDelta();
  else
    mAmountPerDelta = std::fabs(amountPerDelta());
  SetEnabled(true);
}

void UITweener::ResetToBeginning() {
  mStarted = false;
  // A reverse run begins at 1.
  mFactor = amountPerDelta() < 0.0f ? 1.0f : 0.0f;
  Sample(mFactor, false);
}

void UITweener::Sample(float factor, bool isFinished) {
  const float t = engine::Mathf::Clamp01(factor);
  float eased = EaseManager::EasingFromType(0.0f, 1.0f, t, easeType);
  if (animationCurve) eased = animationCurve->Evaluate(eased);
  OnUpdate(eased, isFinished);
}

void UITweener::SetOnFinished(EventDelegate::Callback call) { EventDelegate::Set(&onFinished, std::move(call)); }

void UITweener::SetOnFinished(std::shared_ptr<EventDelegate> del) { EventDelegate::Set(&onFinished, std::move(del)); }

void UITweener::AddOnFinished(EventDelegate::Callback call) { EventDelegate::Add(&onFinished, std::move(call)); }

void UITweener::AddOnFinished(const EventDelegate& del) { EventDelegate::Add(&onFinished, del); }

void UITweener::RemoveOnFinished(const EventDelegate& del) {
  EventDelegate::Remove(&onFinished, del);
  // Otherwise an entry removed by a running callback would return with the merge.
  EventDelegate::Remove(&mTemp, del);
}

void UITweener::ResetForBegin(float newDuration) {
  mStarted = false;
  duration = newDuration;
  mFactor = 0.0f;
  // Needs the new duration assigned first. Delay, easing and finish list carry over from a reused
  // tween.
  mAmountPerDelta = std::fabs(amountPerDelta());
  style = Style::Once;
  animationCurve = engine::AnimationCurve::Default();
  SetEnabled(true);
}

}  // namespace VelUI
