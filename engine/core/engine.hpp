#pragma once
// The engine core: objects, components, hooks, routines, invocations, scenes, templates,
// clocks and random streams, driven one frame at a time by Engine.
//
// ============================ The frame, in this exact order ============================
//  1. Input           FramePhase::Input systems (the input module polls devices).
//  2. Fixed steps     zero or more, while the fixed clock lags the scaled clock by a whole
//                     fixedDeltaTime; each step runs, in order:
//                       a. FixedUpdate of every started, enabled, active behaviour;
//                       b. FramePhase::Physics systems (simulation, then trigger and
//                          collision callbacks);
//                       c. routines waiting on Wait::FixedStep.
//  3. Start           Start, once, of every behaviour enabled since the last frame (and of
//                     those a Start enables). Fixed steps come before it, so a behaviour's
//                     first FixedUpdate is in the frame after its Start.
//  4. Update          Update of every started, enabled, active behaviour.
//  5. Routines        routines waiting on frames, scaled or real seconds, a condition or
//                     another routine that was stopped.
//  6. Invocations     timed invocations that are due.
//  7. LateUpdate      LateUpdate of every started, enabled, active behaviour.
//  8. Tweens          FramePhase::Tweens systems.
//  9. Rendering       FramePhase::Render systems (drawing and visibility callbacks).
// 10. End of frame    routines waiting on Wait::EndOfFrame.
// 11. Destruction     objects and components given to Destroy this frame are destroyed
//                     (OnDisable, OnDestroy), then pending scene loads advance, and a load
//                     that is ready activates (old roots destroyed, new scene built and woken).
// ========================================================================================
//
// Behaviours are visited in the order they were added; systems in the order they were
// registered. Work added during a step (a behaviour added in Update, a routine started in a
// routine) joins from the next frame, except that a routine always runs synchronously up to
// its first wait when started.
//
// One Engine is current at a time (the last one constructed); the facades (Time, Random,
// SceneManager, Application, GameObject::Create, Instantiate, Destroy) act on it.
//
// Memory: an object destroyed inside a hook is gone for every Ref at once, but its memory is
// kept until the outermost engine call returns, so a raw pointer held by running code stays
// safe to test with IsAlive() until then. Never keep a raw pointer across frames; keep a Ref.
//
// The headless frame step is independent of the target frame rate; pacing a window to the
// target frame rate is the window loop's work.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/application.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/random.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/templates.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"

namespace engine {

enum class FramePhase { Input, Physics, Tweens, Render };

enum class ClockMode {
  Headless,   // every clock advances by the fixed frame step
  WallClock,  // unscaled and real time follow the real-time source
};

struct EngineConfig {
  ClockMode clockMode = ClockMode::Headless;
  double frameStep = 1.0 / 60.0;  // headless frame step in seconds
  std::uint64_t seed = 1;         // gameplay stream; the cosmetic stream derives its own
  std::string persistentDataPath;
};

class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  // Destroys every object that is left (OnDisable, OnDestroy) without the quit broadcast.
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine* Current();

  // Runs one whole frame (the order above).
  void Frame();
  // Runs up to `frames` frames, stopping early after a frame in which Quit was requested.
  // Returns the number of frames run.
  std::uint64_t RunFrames(std::uint64_t frames);
  // Broadcasts OnApplicationQuit, then destroys every object. Called once; later calls do
  // nothing.
  void Shutdown();

  // A module's per-frame work, run at `phase` in registration order. A name already used in
  // that phase is refused (false, logged).
  bool AddSystem(FramePhase phase, std::string name, std::function<void()> system);
  bool RemoveSystem(FramePhase phase, std::string_view name);

  void SetClockMode(ClockMode mode);
  ClockMode clockMode() const;
  // The source of real seconds for the wall clock (any origin; only differences count).
  void SetRealTimeSource(std::function<double()> secondsNow);
  void SetHeadlessFrameStep(double seconds);

  // Live counts, for tests and diagnostics.
  std::size_t objectCount() const;
  std::size_t routineCount() const;
  std::size_t invocationCount() const;

  struct State;
  State& state() { return *state_; }

 private:
  std::unique_ptr<State> state_;
  Engine* previous_ = nullptr;
};

}  // namespace engine
