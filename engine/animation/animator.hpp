#pragma once
// Animators: small state machines that play animation clips on an object, reduced to what the
// game uses.
//
//   auto controller = std::make_shared<AnimatorController>();
//   controller->AddBool("Rage");
//   controller->AddState("Idle", idleClip);
//   controller->AddState("Rage", rageClip);
//   controller->AddTransition("Idle", "Rage", {{"Rage", true}});
//   controller->AddTransition("Rage", "Idle", {{"Rage", false}});
//   animator->SetController(controller);
//   animator->SetBool("Rage", true);     // the next update moves to "Rage"
//
// Clips. A clip has a name, a length in seconds, a loop flag and an optional sampler that
// poses the object for a time within the clip (a flip-book picks a frame, a curve moves a
// value). Templates build their clips in code.
//
// Playing. An enabled animator advances once per frame, in its Update, by the scaled frame
// time (or the unscaled one with AnimatorUpdateMode::UnscaledTime) times its speed and the
// state's speed. The normalized time of the current state is the time spent in it divided by
// its clip's length; it keeps growing past 1 (for a looping clip the whole part counts the
// loops played; a clip that does not loop holds its last pose). A clip of length 0 reads as
// normalized time 1 from its first update. After advancing, the transitions out of the
// current state are tried in the order they were added, then those from any state; the first
// whose conditions all hold (and whose exit time, when it has one, is reached) switches to its
// state at once, at normalized time 0 (no blending). Then the clip's sampler runs.
//
// Parameters are bools, looked up by name or by the id StringToHash(name) gives. A name the
// controller does not have is a caller's error: a warning, and false when read. Play(state)
// switches at once to a state by name, at a normalized time; an unknown state is logged and
// changes nothing. Without a controller every call logs a warning once and does nothing.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/component.hpp"

namespace engine {

class GameObject;

class AnimationClip {
 public:
  // Poses the object at `time` seconds into the clip (0..length).
  using Sampler = std::function<void(GameObject& object, float time)>;

  AnimationClip(std::string name, float length, bool loop, Sampler sampler = nullptr);

  // A flip-book clip of `frameCount` frames of `secondsPerFrame` each: the sampler is given
  // the index of the frame to show.
  static std::shared_ptr<AnimationClip> FlipBook(std::string name, int frameCount, float secondsPerFrame, bool loop,
                                                 std::function<void(GameObject& object, int frame)> show);

  const std::string& name() const { return name_; }
  float length() const { return length_; }
  bool isLooping() const { return loop_; }
  void Sample(GameObject& object, float time) const;

 private:
  std::string name_;
  float length_;
  bool loop_;
  Sampler sampler_;
};

struct AnimatorCondition {
  std::string parameter;
  bool value = true;
};

class AnimatorController {
 public:
  void AddBool(std::string name, bool defaultValue = false);
  // The first state added is the default state. A name used twice is refused (false, logged).
  bool AddState(std::string name, std::shared_ptr<AnimationClip> clip, float speed = 1);
  // From `from` (or, with from empty, from any state other than `to`) to `to` when every
  // condition holds and, when exitTime is set, the current state's normalized time has reached
  // it. Unknown states or parameters are refused (false, logged).
  bool AddTransition(std::string_view from, std::string_view to, std::vector<AnimatorCondition> conditions,
                     std::optional<float> exitTime = std::nullopt);

  struct State {
    std::string name;
    int nameHash = 0;
    std::shared_ptr<AnimationClip> clip;
    float speed = 1;
  };
  struct Transition {
    int from = -1;  // -1: any state
    int to = 0;
    std::vector<std::pair<int, bool>> conditions;  // parameter index, value
    std::optional<float> exitTime;
  };
  struct Parameter {
    std::string name;
    int nameHash = 0;
    bool defaultValue = false;
  };

  const std::vector<State>& states() const { return states_; }
  const std::vector<Transition>& transitions() const { return transitions_; }
  const std::vector<Parameter>& parameters() const { return parameters_; }
  int FindState(std::string_view name) const;
  int FindParameter(int nameHash) const;

 private:
  std::vector<State> states_;
  std::vector<Transition> transitions_;
  std::vector<Parameter> parameters_;
};

struct AnimatorStateInfo {
  int nameHash = 0;
  float normalizedTime = 0;
  float length = 0;
  bool loop = false;
  float speed = 1;
  bool IsName(std::string_view name) const;
};

struct AnimatorClipInfo {
  std::shared_ptr<AnimationClip> clip;
  float weight = 1;
};

enum class AnimatorUpdateMode { Normal, UnscaledTime };

class Animator : public Behaviour {
 public:
  // The id of a parameter or state name (a stable 32-bit hash of its text).
  static int StringToHash(std::string_view name);

  void SetController(std::shared_ptr<AnimatorController> controller);
  const std::shared_ptr<AnimatorController>& controller() const { return controller_; }

  void SetBool(std::string_view name, bool value);
  void SetBool(int id, bool value);
  bool GetBool(std::string_view name) const;
  bool GetBool(int id) const;

  // Switches to a state at once. Only layer 0 exists; other layers are refused (logged).
  void Play(std::string_view stateName, int layer = 0, float normalizedTime = 0);
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  // The clip playing on the layer (none without a controller or state).
  std::vector<AnimatorClipInfo> GetCurrentAnimatorClipInfo(int layer) const;

  float speed() const { return speed_; }
  void SetSpeed(float speed);
  AnimatorUpdateMode updateMode() const { return updateMode_; }
  void SetUpdateMode(AnimatorUpdateMode mode) { updateMode_ = mode; }

  // Advances by `seconds` of animation time (Update calls it with the frame's time).
  void Advance(float seconds);

  void Update() override;

 private:
  bool Ready(const char* what) const;
  void Enter(int state, float normalizedTime);
  void SampleCurrent();
  bool SetIndex(int index, bool value, std::string_view shown);

  std::shared_ptr<AnimatorController> controller_;
  std::vector<bool> values_;
  int state_ = -1;
  float stateTime_ = 0;  // seconds in the current state
  float speed_ = 1;
  AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;
  mutable bool warnedNoController_ = false;
};

}  // namespace engine
