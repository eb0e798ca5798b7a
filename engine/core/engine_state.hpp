#pragma once
// Private to engine/core: the running engine's state and the lifecycle steps shared by the
// core's sources.

#include <array>
#include <deque>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"

namespace engine {
namespace detail {

struct RoutineRecord {
  Routine::Handle handle;
  Engine::State* state = nullptr;
  Behaviour* owner = nullptr;
  std::string name;
  Wait wait;
  std::int64_t waitFrame = 0;
  std::int64_t waitFixedStep = 0;
  double waitStart = 0;
  std::shared_ptr<RoutineRecord> awaited;  // the routine this one waits on
  bool ownsAwaited = false;                // started by `co_await Routine`: stopped with this one
  std::vector<RoutineRecord*> waiters;
  bool running = false;
  bool finished = false;
  std::exception_ptr error;
};

struct Invocation {
  Behaviour* owner = nullptr;
  std::string name;
  std::function<void()> action;
  double due = 0;
  double period = 0;
  bool repeating = false;
  std::int64_t frame = 0;  // never fires in the frame it was (re)scheduled
  bool done = false;
};

struct SceneLoad {
  std::string name;
  int framesLeft = 1;
  int totalFrames = 1;
  bool done = false;
  float progress = 0;
  SceneBuilder builder;
};

struct SceneData {
  int handle = 0;
  std::string name;
  std::vector<GameObject*> roots;
};

struct PendingDestroy {
  std::shared_ptr<LifeToken> life;
  Object* object;
  bool isGameObject;
};

}  // namespace detail

struct Engine::State {
  Engine* self = nullptr;

  // ---- clocks ----
  ClockMode clockMode = ClockMode::Headless;
  double frameStep = 1.0 / 60.0;
  std::function<double()> realSource;
  double realOrigin = 0;
  double lastReal = 0;
  double time = 0, unscaledTime = 0, realTime = 0, fixedTime = 0;
  float delta = 0, unscaledDelta = 0, timeScale = 1, fixedDelta = 0.02f, maxDelta = 1.0f / 3.0f;
  std::int64_t frame = 0;
  std::int64_t fixedStepIndex = 0;
  bool inFixed = false;
  int targetFps = -1;

  // ---- objects ----
  std::vector<std::unique_ptr<GameObject>> objects;
  std::vector<Behaviour*> behaviours;  // update order; nullptr where one was destroyed
  std::size_t deadBehaviourSlots = 0;
  std::vector<Behaviour*> startQueue;
  std::vector<detail::PendingDestroy> destroyQueue;
  std::vector<std::unique_ptr<GameObject>> zombieObjects;
  std::vector<GameObject*> objectsWithDeadComponents;
  // Lists of objects whose activity changes, one per nesting level of SetActive (hooks may
  // activate other objects); kept so that toggling objects allocates nothing once warm.
  std::deque<std::vector<GameObject*>> activityScratch;
  std::size_t activityDepth = 0;
  int dispatchDepth = 0;
  int buildDepth = 0;
  int buildSceneHandle = 0;
  std::vector<GameObject*> built;

  // ---- routines and invocations ----
  std::vector<std::shared_ptr<detail::RoutineRecord>> routines;
  std::size_t finishedRoutines = 0;
  std::vector<std::unique_ptr<detail::Invocation>> invocations;
  std::size_t doneInvocations = 0;

  // ---- scenes ----
  std::vector<detail::SceneData> scenes;  // [0] is the persistent scene
  int activeScene = 0;
  int nextSceneHandle = 1;
  std::vector<std::shared_ptr<detail::SceneLoad>> loads;
  int loadFrames = 2;
  // Scene-loaded listeners by id, in the order they were added.
  std::vector<std::pair<int, std::function<void(Scene)>>> sceneLoadedListeners;
  int nextSceneListenerId = 1;

  // ---- systems ----
  struct System {
    std::string name;
    std::function<void()> run;
    bool removed = false;
  };
  // Entries keep their address while a system runs; removed ones go between frames.
  std::array<std::vector<std::unique_ptr<System>>, 4> systems;
  bool systemsRemoved = false;
  void CompactSystems();

  // ---- application ----
  RandomStream gameplay;
  RandomStream cosmetic;
  bool paused = false, focused = true, quit = false, shutdown = false;
  std::string dataPath;

  // ---- lifecycle (game_object.cpp) ----
  GameObject* CreateObject(std::string name, Transform* parent);
  void WakeBehaviour(Behaviour* b);
  void DisableBehaviour(Behaviour* b);
  void QueueStart(Behaviour* b);
  void RefreshActive(GameObject* go);
  bool DestroyObjectNow(GameObject* go);
  bool DestroyComponentNow(Component* c);
  void KillComponent(Component* c);
  void DestroyAll();
  void BeginBuild(int sceneHandle);
  void EndBuild();
  void WakeSubtree(GameObject* go);
  void Flush();  // frees what was destroyed, once no hook is running
  void CompactBehaviours();
  detail::SceneData* FindScene(int handle);
  void RemoveRoot(GameObject* go);
  void AddRoot(GameObject* go);
  void SetSceneRecursive(GameObject* go, int handle);
  bool QueueDestroy(Object* object, bool isGameObject);
  void MakePersistent(GameObject* go);
  void ProcessDestroyQueue();

  // ---- routines (routine.cpp) ----
  void RunFrameRoutines();
  void RunFixedStepRoutines();
  void RunEndOfFrameRoutines();
  void RunInvocations();
  void CancelInvocations(Behaviour* owner, const std::string* name);
  void CompactRoutines();

  // ---- scenes (scene.cpp) ----
  void AdvanceSceneLoads();
  void ActivateScene(detail::SceneLoad& load);

  static void HookFailed(const Component* c, const char* hook, std::exception_ptr error);
};

// Keeps destroyed objects' memory until the outermost engine call returns, so code that holds
// a raw pointer during a hook never touches freed memory.
class DispatchScope {
 public:
  explicit DispatchScope(Engine::State& state) : state_(state) { ++state_.dispatchDepth; }
  ~DispatchScope() {
    if (--state_.dispatchDepth == 0) state_.Flush();
  }
  DispatchScope(const DispatchScope&) = delete;
  DispatchScope& operator=(const DispatchScope&) = delete;

 private:
  Engine::State& state_;
};

namespace detail {
// The running engine's state, or nullptr after logging that `what` needs one.
Engine::State* StateOrLog(const char* what);
void StopRecord(RoutineRecord* record);
void ResumeRecord(RoutineRecord* record);
}  // namespace detail

// Runs a hook, logging an exception that leaves it.
#define ENGINE_HOOK(component, hookName, call)                                        \
  do {                                                                                \
    try {                                                                             \
      call;                                                                           \
    } catch (...) {                                                                   \
      ::engine::Engine::State::HookFailed((component), hookName, std::current_exception()); \
    }                                                                                 \
  } while (0)

}  // namespace engine
