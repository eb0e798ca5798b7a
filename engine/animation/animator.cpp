#include "engine/animation/animator.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"

namespace engine {

// ---------------------------------------------------------------- AnimationClip

AnimationClip::AnimationClip(std::string name, float length, bool loop, Sampler sampler)
    : name_(std::move(name)), length_(std::isfinite(length) && length > 0 ? length : 0), loop_(loop),
      sampler_(std::move(sampler)) {
  if (!(std::isfinite(length) && length >= 0))
    Log::Warning("AnimationClip \"" + name_ + "\": the length must be a number >= 0; 0 is used");
}

std::shared_ptr<AnimationClip> AnimationClip::FlipBook(std::string name, int frameCount, float secondsPerFrame,
                                                       bool loop,
                                                       std::function<void(GameObject& object, int frame)> show) {
  if (frameCount < 1) {
    Log::Warning("AnimationClip \"" + name + "\": a flip-book needs at least one frame");
    frameCount = 0;
  }
  if (!(std::isfinite(secondsPerFrame) && secondsPerFrame > 0)) {
    Log::Warning("AnimationClip \"" + name + "\": the seconds per frame must be above 0; 0.1 is used");
    secondsPerFrame = 0.1f;
  }
  const float length = static_cast<float>(frameCount) * secondsPerFrame;
  Sampler sampler;
  if (show && frameCount > 0) {
    sampler = [frameCount, secondsPerFrame, show = std::move(show)](GameObject& object, float time) {
      const int frame = std::clamp(static_cast<int>(std::floor(time / secondsPerFrame)), 0, frameCount - 1);
      show(object, frame);
    };
  }
  return std::make_shared<AnimationClip>(std::move(name), length, loop, std::move(sampler));
}

void AnimationClip::Sample(GameObject& object, float time) const {
  if (sampler_) sampler_(object, std::clamp(time, 0.0f, length_));
}

// ---------------------------------------------------------------- AnimatorController

void AnimatorController::AddBool(std::string name, bool defaultValue) {
  const int hash = Animator::StringToHash(name);
  if (FindParameter(hash) >= 0) {
    Log::Warning("AnimatorController: the parameter \"" + name + "\" exists already");
    return;
  }
  parameters_.push_back(Parameter{std::move(name), hash, defaultValue});
}

bool AnimatorController::AddState(std::string name, std::shared_ptr<AnimationClip> clip, float speed) {
  if (FindState(name) >= 0) {
    Log::Warning("AnimatorController: the state \"" + name + "\" exists already");
    return false;
  }
  if (!std::isfinite(speed)) speed = 1;
  const int hash = Animator::StringToHash(name);
  states_.push_back(State{std::move(name), hash, std::move(clip), speed});
  return true;
}

bool AnimatorController::AddTransition(std::string_view from, std::string_view to,
                                       std::vector<AnimatorCondition> conditions, std::optional<float> exitTime) {
  Transition t;
  t.from = from.empty() ? -1 : FindState(from);
  t.to = FindState(to);
  if ((!from.empty() && t.from < 0) || t.to < 0) {
    Log::Warning("AnimatorController: a transition between unknown states \"" + std::string(from) + "\" and \"" +
                 std::string(to) + "\" is ignored");
    return false;
  }
  for (const AnimatorCondition& c : conditions) {
    const int p = FindParameter(Animator::StringToHash(c.parameter));
    if (p < 0) {
      Log::Warning("AnimatorController: a transition on the unknown parameter \"" + c.parameter + "\" is ignored");
      return false;
    }
    t.conditions.emplace_back(p, c.value);
  }
  t.exitTime = exitTime;
  transitions_.push_back(std::move(t));
  return true;
}

int AnimatorController::FindState(std::string_view name) const {
  for (std::size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindParameter(int nameHash) const {
  for (std::size_t i = 0; i < parameters_.size(); ++i)
    if (parameters_[i].nameHash == nameHash) return static_cast<int>(i);
  return -1;
}

// ---------------------------------------------------------------- Animator

bool AnimatorStateInfo::IsName(std::string_view name) const { return Animator::StringToHash(name) == nameHash; }

int Animator::StringToHash(std::string_view name) {
  // FNV-1a over the bytes: stable across runs and builds.
  std::uint32_t h = 2166136261u;
  for (unsigned char c : name) {
    h ^= c;
    h *= 16777619u;
  }
  return static_cast<int>(h);
}

void Animator::SetController(std::shared_ptr<AnimatorController> controller) {
  controller_ = std::move(controller);
  values_.clear();
  state_ = -1;
  stateTime_ = 0;
  warnedNoController_ = false;
  if (!controller_) return;
  for (const auto& p : controller_->parameters()) values_.push_back(p.defaultValue);
  if (!controller_->states().empty()) Enter(0, 0);
}

bool Animator::Ready(const char* what) const {
  if (controller_) return true;
  if (!warnedNoController_) {
    Log::Warning(std::string("Animator on \"") + (gameObject() ? name() : std::string()) + "\": " + what +
                 " without a controller does nothing");
    warnedNoController_ = true;
  }
  return false;
}

bool Animator::SetIndex(int index, bool value, std::string_view shown) {
  if (index < 0) {
    Log::Warning("Animator: no bool parameter \"" + std::string(shown) + "\"");
    return false;
  }
  values_[static_cast<std::size_t>(index)] = value;
  return true;
}

void Animator::SetBool(std::string_view name, bool value) {
  if (!Ready("SetBool")) return;
  SetIndex(controller_->FindParameter(StringToHash(name)), value, name);
}

void Animator::SetBool(int id, bool value) {
  if (!Ready("SetBool")) return;
  SetIndex(controller_->FindParameter(id), value, "#" + std::to_string(id));
}

bool Animator::GetBool(std::string_view name) const {
  if (!Ready("GetBool")) return false;
  const int i = controller_->FindParameter(StringToHash(name));
  if (i < 0) {
    Log::Warning("Animator: no bool parameter \"" + std::string(name) + "\"");
    return false;
  }
  return values_[static_cast<std::size_t>(i)];
}

bool Animator::GetBool(int id) const {
  if (!Ready("GetBool")) return false;
  const int i = controller_->FindParameter(id);
  if (i < 0) {
    Log::Warning("Animator: no bool parameter #" + std::to_string(id));
    return false;
  }
  return values_[static_cast<std::size_t>(i)];
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
  if (!Ready("Play")) return;
  if (layer != 0) {
    Log::Warning("Animator: only layer 0 exists; Play on layer " + std::to_string(layer) + " is ignored");
    return;
  }
  const int s = controller_->FindState(stateName);
  if (s < 0) {
    Log::Warning("Animator: no state \"" + std::string(stateName) + "\" to play");
    return;
  }
  Enter(s, std::isfinite(normalizedTime) ? std::max(0.0f, normalizedTime) : 0.0f);
  SampleCurrent();
}

void Animator::Enter(int state, float normalizedTime) {
  state_ = state;
  const auto& clip = controller_->states()[static_cast<std::size_t>(state)].clip;
  stateTime_ = clip ? normalizedTime * clip->length() : 0;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  AnimatorStateInfo info;
  if (layer != 0 || !controller_ || state_ < 0) return info;
  const auto& s = controller_->states()[static_cast<std::size_t>(state_)];
  info.nameHash = s.nameHash;
  info.speed = s.speed;
  if (s.clip) {
    info.length = s.clip->length();
    info.loop = s.clip->isLooping();
    info.normalizedTime = info.length > 0 ? stateTime_ / info.length : 1.0f;
  } else {
    info.normalizedTime = 1;
  }
  return info;
}

std::vector<AnimatorClipInfo> Animator::GetCurrentAnimatorClipInfo(int layer) const {
  if (layer != 0 || !controller_ || state_ < 0) return {};
  const auto& clip = controller_->states()[static_cast<std::size_t>(state_)].clip;
  if (!clip) return {};
  return {AnimatorClipInfo{clip, 1}};
}

void Animator::SetSpeed(float speed) {
  if (!std::isfinite(speed)) {
    Log::Warning("Animator: the speed must be a number; it stays " + std::to_string(speed_));
    return;
  }
  speed_ = speed;
}

void Animator::Advance(float seconds) {
  if (!controller_ || state_ < 0) return;
  const auto& states = controller_->states();
  stateTime_ += seconds * speed_ * states[static_cast<std::size_t>(state_)].speed;
  if (stateTime_ < 0) stateTime_ = 0;
  const float normalized = GetCurrentAnimatorStateInfo(0).normalizedTime;
  for (int pass = 0; pass < 2; ++pass) {
    for (const auto& t : controller_->transitions()) {
      const bool fromHere = pass == 0 ? t.from == state_ : (t.from < 0 && t.to != state_);
      if (!fromHere) continue;
      if (t.exitTime && normalized < *t.exitTime) continue;
      const bool hold = std::all_of(t.conditions.begin(), t.conditions.end(), [&](const auto& c) {
        return values_[static_cast<std::size_t>(c.first)] == c.second;
      });
      if (!hold) continue;
      Enter(t.to, 0);
      SampleCurrent();
      return;
    }
  }
  SampleCurrent();
}

void Animator::SampleCurrent() {
  if (!controller_ || state_ < 0 || !gameObject()) return;
  const auto& clip = controller_->states()[static_cast<std::size_t>(state_)].clip;
  if (!clip) return;
  float t = stateTime_;
  if (clip->length() > 0 && clip->isLooping()) t = std::fmod(stateTime_, clip->length());
  clip->Sample(*gameObject(), t);
}

void Animator::Update() {
  Advance(updateMode_ == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

}  // namespace engine
