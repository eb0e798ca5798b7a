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
  RecordRef awaited;         // the routine this one waits on
  bool ownsAwaited = false;  // started by `co_await Routine`: stopped with this one
  std::vector<RoutineRecord*> waiters;
  bool running = false;
  bool finished = false;
  std::exception_ptr error;

  // Bookkeeping of the scheduler and the record pool.
  std::uint32_t refs = 0;
  std::uint64_t seq = 0;        // start order
  std::uint64_t passMark = 0;   // the step pass that last took it up
  std::uint64_t waitStamp = 0;  // names its live queue entry; 0 when in no queue
  int queue = -1;               // the wait queue holding it, or -1
  std::size_t ownerSlot = 0;    // its place in the owner's list
};

// A waiting routine's entry. Entries are left behind when a routine stops waiting early
// (their stamp no longer matches) and dropped when met; each holds a reference to its record.
struct WaitEntry {
  double key;
  std::uint64_t seq;
  std::uint64_t stamp;
  RoutineRecord* record;
  bool live() const { return record->waitStamp == stamp; }
};

// Waits that come due in the order they are queued (next frame, next fixed step, end of
// frame, a condition, ready) sit in a first-in first-out list; waits that do not (seconds,
// several frames) in a min-heap on the due key.
class RoutineQueue {
 public:
  explicit RoutineQueue(bool ordered = true) : ordered_(ordered) {}
  void Push(RoutineRecord* r, double key);
  // Takes the live entries whose key is at most `bound` out of the queue, appending their
  // records to `out` marked with `passMark`; stale entries met on the way are dropped.
  void TakeDue(double bound, std::uint64_t passMark, std::vector<std::pair<std::uint64_t, RoutineRecord*>>& out);
  void NoteStale();
  void Clear();  // drops every entry (the engine's end)
  std::size_t size() const { return entries_.size() - head_; }

 private:
  void Drop(const WaitEntry& e);
  void Compact();
  bool ordered_;
  std::vector<WaitEntry> entries_;
  std::size_t head_ = 0;  // first entry of a first-in first-out list
  std::size_t stale_ = 0;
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
  std::uint64_t seq = 0;         // scheduling order
  std::size_t queueIndex = 0;    // place in the time-ordered queue
  double queueKey = 0;           // `due`, with a NaN due time ordered first
  Invocation* prevOwned = nullptr;  // the owner's list of pending invocations
  Invocation* nextOwned = nullptr;
};

// The time-ordered queue of pending invocations: a min-heap on (due, scheduling order).
class InvocationQueue {
 public:
  void Push(Invocation* inv);
  void Remove(Invocation* inv);
  void Update(Invocation* inv);  // after its due time changed
  void CollectDue(double bound, std::vector<Invocation*>& out) const;
  const std::vector<Invocation*>& entries() const { return heap_; }

 private:
  static bool Less(const Invocation* a, const Invocation* b) {
    return a->queueKey < b->queueKey || (a->queueKey == b->queueKey && a->seq < b->seq);
  }
  void SiftUp(std::size_t i);
  void SiftDown(std::size_t i);
  void Place(std::size_t i, Invocation* inv) {
    heap_[i] = inv;
    inv->queueIndex = i;
  }
  std::vector<Invocation*> heap_;
};

// One step pass over due routines: they run in start order; a routine that becomes due
// during the pass and started after the one running joins it.
struct RoutinePass {
  enum Kind { Frame, Fixed, EndOfFrame } kind = Frame;
  std::uint64_t mark = 0;
  std::uint64_t current = 0;  // start order of the routine being taken up
  std::uint64_t limit = 0;    // routines started during the pass wait for the next one
  std::vector<std::pair<std::uint64_t, RoutineRecord*>> due;   // by start order
  std::vector<std::size_t> runs;                               // sorted runs within `due`
  std::vector<std::pair<std::uint64_t, RoutineRecord*>> late;  // joined during the pass (a heap)
  std::vector<std::pair<std::uint64_t, RoutineRecord*>> merged;  // scratch of merging `due`, kept warm
  void Offer(RoutineRecord* r);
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
  std::vector<std::uint8_t> behaviourHooks;  // beside behaviours: the hooks each one overrides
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
  // Wait queues, one per kind of wait; a routine sits in at most one.
  enum RoutineQueueId { kReadyQueue, kNextFrameQueue, kFramesQueue, kScaledQueue, kRealQueue, kConditionQueue,
                        kFixedQueue, kEndOfFrameQueue, kRoutineQueueCount };
  std::array<detail::RoutineQueue, kRoutineQueueCount> routineQueues{
      detail::RoutineQueue(true),  detail::RoutineQueue(true), detail::RoutineQueue(false),
      detail::RoutineQueue(false), detail::RoutineQueue(false), detail::RoutineQueue(true),
      detail::RoutineQueue(true),  detail::RoutineQueue(true)};
  std::uint64_t nextWaitStamp = 1;
  std::uint64_t nextRoutineSeq = 1;
  std::uint64_t nextPassMark = 1;
  std::size_t liveRoutines = 0;
  detail::RoutinePass* pass = nullptr;  // the pass running now, if any
  std::deque<detail::RoutinePass> passPool;  // by nesting depth; entries keep their address
  std::size_t passDepth = 0;
  // Finished routines keep the engine's reference until the end of the frame.
  std::vector<detail::RoutineRecord*> finishedRecords;
  std::size_t finishedRoutines = 0;
  // Scratch lists for code that must copy a list before running what may change it.
  std::deque<std::vector<detail::RoutineRecord*>> recordScratch;
  std::size_t recordScratchDepth = 0;

  detail::InvocationQueue invocationQueue;
  std::uint64_t nextInvocationSeq = 1;
  std::size_t pendingInvocations = 0;
  std::vector<detail::Invocation*> retiredInvocations;  // ended; recycled at the end of the frame
  std::vector<detail::Invocation*> freeInvocations;
  std::vector<detail::Invocation*> dueInvocations;
  bool runningInvocations = false;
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
  void CancelInvocations(Behaviour* owner, const std::string_view* name);
  void CompactRoutines();
  void ReleaseRoutinesAndInvocations();  // the engine's end
  void EnqueueWait(detail::RoutineRecord* r);
  void DequeueWait(detail::RoutineRecord* r);
  void RetireInvocation(detail::Invocation* inv);
  void RunPass(detail::RoutinePass& pass);
  void TakeDue(detail::RoutinePass& pass, detail::RoutineQueue& queue, double bound);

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
