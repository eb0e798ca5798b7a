// The engine: the frame driver, clocks, systems, application events and the facades.
#include "engine/core/engine.hpp"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "engine/core/engine_state.hpp"

namespace engine {

namespace {

// Engines nest like a stack: the constructor saves this pointer in previous_ and the destructor
// puts it back, so they must be destroyed in reverse order of construction.
Engine* current = nullptr;

// The steady clock doesn't jump when the system time is changed. Its origin is arbitrary, so the
// engine only uses differences between readings.
double SteadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

constexpr std::uint64_t kCosmeticSalt = 0xC0FFEE5EED5A17ull;
// Indexed by the value of FramePhase, so the order must match that enum.
const char* kPhaseNames[] = {"Input", "Physics", "Tweens", "Render"};

// The list may change while it is walked. Its size is read anew each turn, so a system added to
// this phase by another one still runs in this pass, and the entries are held by pointer, so
// growth doesn't move the running one. A system that throws is logged and the rest still run.
void RunSystems(Engine::State& s, FramePhase phase) {
  auto& list = s.systems[static_cast<std::size_t>(phase)];
  const char* phaseName = kPhaseNames[static_cast<std::size_t>(phase)];
  for (std::size_t i = 0; i < list.size(); ++i) {
    Engine::State::System* system = list[i].get();
    if (system->removed) continue;
    try {
      system->run();
    } catch (const std::exception& e) {
      Log::Exception(std::string(phaseName) + " system \"" + system->name + "\": " + e.what());
    } catch (...) {
      Log::Exception(std::string(phaseName) + " system \"" + system->name + "\" failed");
    }
  }
}

enum class UpdateKind { Fixed, Normal, Late };

template <UpdateKind kind>
void RunUpdates(Engine::State& s) {
  constexpr Behaviour::HookBits hook = kind == UpdateKind::Fixed    ? Behaviour::kFixedUpdateHook
                                       : kind == UpdateKind::Normal ? Behaviour::kUpdateHook
                                                                    : Behaviour::kLateUpdateHook;
  // One copy of the hook bit per byte: for kUpdateHook, which is 2, this is 0x0202020202020202. It
  // lets eight entries of behaviourHooks be tested with one AND, whatever the byte order.
  constexpr std::uint64_t kHookInEveryByte = 0x0101010101010101ull * hook;
  // Fixed before the loop, so behaviours added by a hook during the pass wait for the next one.
  const std::size_t count = s.behaviours.size();
  for (std::size_t i = 0; i < count; ++i) {
    // A behaviour that keeps the empty default is passed over without touching it, eight at a
    // time where none of eight has the hook (the list may grow during the pass: read it anew).
    if ((i & 7) == 0 && i + 8 <= count) {
      std::uint64_t eight;
      std::memcpy(&eight, s.behaviourHooks.data() + i, sizeof eight);
      if ((eight & kHookInEveryByte) == 0) {
        // The loop's own ++i makes this a step of eight. With 20 behaviours, blocks can be skipped
        // at 0 and 8, while 16 to 19 are tested singly because a full read would pass the count.
        i += 7;
        continue;
      }
    }
    if ((s.behaviourHooks[i] & hook) == 0) continue;
    Behaviour* b = s.behaviours[i];
    // Tested right before each call, because a hook that ran earlier in the pass may have
    // disabled, deactivated or destroyed this behaviour.
    if (!b || !b->started() || !b->enabled() || !b->gameObject()->activeInHierarchy() || !b->IsAlive()) continue;
    if constexpr (kind == UpdateKind::Fixed) ENGINE_HOOK(b, "FixedUpdate", b->FixedUpdate());
    if constexpr (kind == UpdateKind::Normal) ENGINE_HOOK(b, "Update", b->Update());
    if constexpr (kind == UpdateKind::Late) ENGINE_HOOK(b, "LateUpdate", b->LateUpdate());
  }
}

}  // namespace

namespace detail {
// For setters, which have nothing to act on without an engine. The getters of Time use TimeState
// instead and quietly return a default.
Engine::State* StateOrLog(const char* what) {
  if (current) return &current->state();
  Log::Error(std::string(what) + ": no engine is running");
  return nullptr;
}
}  // namespace detail

Engine::Engine(EngineConfig config) : state_(std::make_unique<State>()) {
  State& s = *state_;
  s.self = this;
  s.clockMode = config.clockMode;
  // Zero, negative and NaN steps all fail the comparison and fall back to 1/60.
  s.frameStep = config.frameStep > 0 ? config.frameStep : 1.0 / 60.0;
  s.realSource = SteadySeconds;
  // Both start from one reading, so real time begins at 0 and the first wall-clock frame measures
  // from construction.
  s.realOrigin = s.lastReal = s.realSource();
  s.gameplay.Seed(config.seed);
  // Derived from the same seed, so both streams repeat from run to run, yet drawing cosmetic
  // numbers doesn't shift the gameplay sequence.
  s.cosmetic.Seed(config.seed ^ kCosmeticSalt);
  s.dataPath = std::move(config.persistentDataPath);
  s.scenes.push_back({s.nextSceneHandle++, "DontDestroyOnLoad", {}});
  s.scenes.push_back({s.nextSceneHandle++, "Untitled", {}});
  // The second scene is the active one; "DontDestroyOnLoad" only exists beside it.
  s.activeScene = s.scenes.back().handle;
  previous_ = current;
  current = this;
}

Engine::~Engine() {
  // Runs while this engine is still current, so OnDisable and OnDestroy hooks can use the facades.
  // Only afterwards does the previous engine take over.
  state_->DestroyAll();
  state_->ReleaseRoutinesAndInvocations();
  current = previous_;
}

Engine* Engine::Current() { return current; }

std::size_t Engine::objectCount() const { return state_->objects.size(); }
std::size_t Engine::routineCount() const { return state_->liveRoutines; }
std::size_t Engine::invocationCount() const { return state_->pendingInvocations; }

bool Engine::AddSystem(FramePhase phase, std::string name, std::function<void()> system) {
  auto& list = state_->systems[static_cast<std::size_t>(phase)];
  // Entries marked as removed don't count, so a system can be removed and added again under its
  // name within one frame.
  for (auto& entry : list)
    if (!entry->removed && entry->name == name) {
      Log::Error("AddSystem: a " + std::string(kPhaseNames[static_cast<std::size_t>(phase)]) + " system named \"" + name +
                 "\" is already registered");
      return false;
    }
  if (!system) {
    Log::Error("AddSystem: system \"" + name + "\" has no function");
    return false;
  }
  list.push_back(std::make_unique<State::System>(State::System{std::move(name), std::move(system), false}));
  return true;
}

bool Engine::RemoveSystem(FramePhase phase, std::string_view name) {
  auto& list = state_->systems[static_cast<std::size_t>(phase)];
  for (auto& entry : list)
    if (!entry->removed && entry->name == name) {
      entry->removed = true;
      state_->systemsRemoved = true;
      // During a dispatch the entry is only marked, since RunSystems may be walking this list by
      // index; erasing would shift its neighbours or free the function that is running. Frame
      // compacts later.
      if (state_->dispatchDepth == 0) state_->CompactSystems();
      return true;
    }
  return false;
}

void Engine::State::CompactSystems() {
  if (!systemsRemoved) return;
  for (auto& list : systems)
    list.erase(std::remove_if(list.begin(), list.end(), [](const auto& e) { return e->removed; }), list.end());
  systemsRemoved = false;
}

void Engine::SetClockMode(ClockMode mode) {
  state_->clockMode = mode;
  state_->lastReal = state_->realSource();
  // Moves the origin so that real time goes on without a jump: with realTime 5 and a source
  // reading of 100, the origin becomes 95. Resetting lastReal keeps the time spent in the other
  // mode out of the next wall-clock step.
  state_->realOrigin = state_->lastReal - state_->realTime;
}

ClockMode Engine::clockMode() const { return state_->clockMode; }

void Engine::SetRealTimeSource(std::function<double()> secondsNow) {
  // An empty function restores the steady clock. The new source may have another origin, so both
  // readings are rebased as in SetClockMode.
  if (!secondsNow) secondsNow = SteadySeconds;
  state_->realSource = std::move(secondsNow);
  state_->lastReal = state_->realSource();
  state_->realOrigin = state_->lastReal - state_->realTime;
}

void Engine::SetHeadlessFrameStep(double seconds) {
  if (seconds <= 0) {
    Log::Error("SetHeadlessFrameStep: the step must be positive");
    return;
  }
  state_->frameStep = seconds;
}

void Engine::Frame() {
  State& s = *state_;
  if (s.shutdown) {
    Log::Warning("Engine::Frame: the engine was shut down");
    return;
  }
  DispatchScope scope(s);

  // Clocks.
  ++s.frame;
  double step = s.frameStep;
  if (s.clockMode == ClockMode::WallClock) {
    const double now = s.realSource();
    // A source that runs backwards gives a step of 0 instead of a negative one.
    step = std::max(0.0, now - s.lastReal);
    s.lastReal = now;
    s.realTime = now - s.realOrigin;
  } else {
    s.realTime += step;
  }
  s.unscaledDelta = static_cast<float>(step);
  s.unscaledTime += step;
  // The step is capped before it is scaled: a step of 0.5 with maxDelta 0.25 and timeScale 2 gives
  // 0.5. The unscaled clock above takes the full step. At scale 0 the scaled clock stands still,
  // and with it the fixed steps.
  s.delta = static_cast<float>(std::min<double>(step, s.maxDelta) * s.timeScale);
  s.time += s.delta;

  // 1. Input.
  RunSystems(s, FramePhase::Input);

  // 2. Fixed steps.
  while (s.fixedTime + s.fixedDelta <= s.time + 1e-9) {
    // The fixed clock moves first, so hooks in the step see the time at its end. From 0, with a
    // scaled clock of 0.05 and a step of 0.02, steps run at 0.02 and 0.04 and the remaining 0.01
    // carries over. The 1e-9 in the condition keeps rounding from putting off a step that is due.
    s.fixedTime += s.fixedDelta;
    ++s.fixedStepIndex;
    s.inFixed = true;
    RunUpdates<UpdateKind::Fixed>(s);
    RunSystems(s, FramePhase::Physics);
    s.RunFixedStepRoutines();
    s.inFixed = false;
  }

  // 3. Start (behaviours enabled by a Start join the same pass).
  for (std::size_t i = 0; i < s.startQueue.size(); ++i) {
    Behaviour* b = s.startQueue[i];
    if (!b) continue;
    // Cleared even if Start doesn't run below, so a behaviour disabled since it was queued can be
    // queued again later.
    b->startQueued_ = false;
    s.startQueue[i] = nullptr;
    if (b->started_ || !b->isActiveAndEnabled()) continue;
    // Set before the hook, so nothing that happens inside Start can make it run a second time.
    b->started_ = true;
    ENGINE_HOOK(b, "Start", b->Start());
  }
  s.startQueue.clear();

  // 4. Update. 5. Routines. 6. Invocations. 7. LateUpdate.
  RunUpdates<UpdateKind::Normal>(s);
  s.RunFrameRoutines();
  s.RunInvocations();
  RunUpdates<UpdateKind::Late>(s);

  // 8. Tweens. 9. Rendering.
  RunSystems(s, FramePhase::Tweens);
  RunSystems(s, FramePhase::Render);

  // 10. End of frame.
  s.RunEndOfFrameRoutines();

  // 11. Destruction, then scene loads.
  s.ProcessDestroyQueue();
  s.AdvanceSceneLoads();
  // Activating a scene can run hooks that call Destroy; this second pass handles those objects in
  // the same frame.
  s.ProcessDestroyQueue();
  s.CompactBehaviours();
  s.CompactRoutines();
  // Depth 1 is this frame's own scope. Any deeper, a system further up the stack may still be
  // walking the lists.
  if (s.dispatchDepth == 1) s.CompactSystems();
}

std::uint64_t Engine::RunFrames(std::uint64_t frames) {
  std::uint64_t run = 0;
  // Tested before each frame, so the frame in which Quit was called finishes and is counted, and a
  // call made after that returns 0.
  while (run < frames && !state_->quit && !state_->shutdown) {
    Frame();
    ++run;
  }
  return run;
}

void Engine::Shutdown() {
  State& s = *state_;
  if (s.shutdown) return;
  {
    DispatchScope scope(s);
    const std::size_t count = s.behaviours.size();
    for (std::size_t i = 0; i < count; ++i) {
      Behaviour* b = s.behaviours[i];
      if (b && b->IsAlive() && b->awoken()) ENGINE_HOOK(b, "OnApplicationQuit", b->OnApplicationQuit());
    }
  }
  s.DestroyAll();
  // Set last, so hooks run by DestroyAll still see isPlaying() as true.
  s.shutdown = true;
}

// ------------------------------------------------------------------ Time

namespace {
Engine::State* TimeState() { return current ? &current->state() : nullptr; }
}  // namespace

// Inside a fixed step this gives the fixed clock, as deltaTime() gives the fixed step, so the same
// movement code works in FixedUpdate and Update.
double Time::time() {
  auto* s = TimeState();
  return s ? (s->inFixed ? s->fixedTime : s->time) : 0.0;
}
float Time::deltaTime() {
  auto* s = TimeState();
  return s ? (s->inFixed ? s->fixedDelta : s->delta) : 0.0f;
}
double Time::unscaledTime() { return TimeState() ? TimeState()->unscaledTime : 0.0; }
float Time::unscaledDeltaTime() { return TimeState() ? TimeState()->unscaledDelta : 0.0f; }
double Time::realtimeSinceStartup() {
  auto* s = TimeState();
  if (!s) return 0.0;
  // Reads the source at the moment of the call, so the value moves on within a frame; in headless
  // mode it changes only from frame to frame.
  if (s->clockMode == ClockMode::WallClock) return s->realSource() - s->realOrigin;
  return s->realTime;
}
double Time::fixedTime() { return TimeState() ? TimeState()->fixedTime : 0.0; }
float Time::timeScale() { return TimeState() ? TimeState()->timeScale : 1.0f; }
void Time::SetTimeScale(float scale) {
  auto* s = detail::StateOrLog("Time::SetTimeScale");
  if (!s) return;
  // Written as a negation so that NaN is refused too. The setters below do the same, but refuse 0
  // as well.
  if (!(scale >= 0)) {
    Log::Error("Time::SetTimeScale: the scale must be 0 or more, not " + std::to_string(scale));
    return;
  }
  s->timeScale = scale;
}
float Time::fixedDeltaTime() { return TimeState() ? TimeState()->fixedDelta : 0.02f; }
void Time::SetFixedDeltaTime(float step) {
  auto* s = detail::StateOrLog("Time::SetFixedDeltaTime");
  if (!s) return;
  if (!(step > 0)) {
    Log::Error("Time::SetFixedDeltaTime: the step must be positive");
    return;
  }
  s->fixedDelta = step;
}
float Time::maximumDeltaTime() { return TimeState() ? TimeState()->maxDelta : 1.0f / 3.0f; }
void Time::SetMaximumDeltaTime(float seconds) {
  auto* s = detail::StateOrLog("Time::SetMaximumDeltaTime");
  if (!s) return;
  if (!(seconds > 0)) {
    Log::Error("Time::SetMaximumDeltaTime: the value must be positive");
    return;
  }
  s->maxDelta = seconds;
}
std::int64_t Time::frameCount() { return TimeState() ? TimeState()->frame : 0; }
bool Time::inFixedTimeStep() { return TimeState() && TimeState()->inFixed; }
int Time::targetFrameRate() { return TimeState() ? TimeState()->targetFps : -1; }
void Time::SetTargetFrameRate(int fps) {
  // Zero and negative rates are all stored as -1, the value targetFrameRate() also gives without
  // an engine.
  if (auto* s = detail::StateOrLog("SetTargetFrameRate")) s->targetFps = fps <= 0 ? -1 : fps;
}

// ------------------------------------------------------------------ Application

namespace {
// Also reaches disabled behaviours and those on inactive objects, as long as they have woken. The
// count is fixed first, so a behaviour added by a hook doesn't hear this broadcast.
template <typename Hook>
void Broadcast(Engine::State& s, const char* name, Hook hook) {
  DispatchScope scope(s);
  const std::size_t count = s.behaviours.size();
  for (std::size_t i = 0; i < count; ++i) {
    Behaviour* b = s.behaviours[i];
    if (b && b->IsAlive() && b->awoken()) ENGINE_HOOK(b, name, hook(b));
  }
}
}  // namespace

void Application::SetPaused(bool paused) {
  auto* s = detail::StateOrLog("Application::SetPaused");
  if (!s || s->paused == paused) return;
  // Stored before the broadcast, so hooks asking isPaused() get the new value, and one that calls
  // SetPaused with the same value returns at once instead of recursing.
  s->paused = paused;
  Broadcast(*s, "OnApplicationPause", [paused](Behaviour* b) { b->OnApplicationPause(paused); });
}

void Application::SetFocused(bool focused) {
  auto* s = detail::StateOrLog("Application::SetFocused");
  if (!s || s->focused == focused) return;
  s->focused = focused;
  Broadcast(*s, "OnApplicationFocus", [focused](Behaviour* b) { b->OnApplicationFocus(focused); });
}

bool Application::isPaused() { return current && current->state().paused; }
bool Application::isFocused() { return !current || current->state().focused; }
void Application::Quit() {
  // The handler runs before the engine's own flag is set: during it QuitRequested() is already
  // true, while quitRequested() may still be false. Without an engine, the handler is all that
  // runs.
  detail::NoteQuitRequest();
  if (current) current->state().quit = true;
}
bool Application::quitRequested() { return current && current->state().quit; }
bool Application::isPlaying() { return current != nullptr && !current->state().shutdown; }
bool Application::isHeadless() { return !current || current->state().clockMode == ClockMode::Headless; }
int Application::targetFrameRate() { return Time::targetFrameRate(); }
void Application::SetTargetFrameRate(int fps) { Time::SetTargetFrameRate(fps); }
const std::string& Application::persistentDataPath() {
  // The function returns a reference, so the fallback must outlive the call.
  static const std::string empty;
  return current ? current->state().dataPath : empty;
}
void Application::SetPersistentDataPath(std::string path) {
  if (auto* s = detail::StateOrLog("Application::SetPersistentDataPath")) s->dataPath = std::move(path);
}

}  // namespace engine
