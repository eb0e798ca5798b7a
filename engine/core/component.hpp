#pragma once
// Component: anything attached to a GameObject. Behaviour: a component with an enabled flag,
// the lifecycle hooks, routines and timed invocations.
//
// Hook order (see engine.hpp for where each runs in the frame):
//   Awake       once, inside the call that adds the component (AddComponent, Instantiate, a
//               scene build) when its object is active in the hierarchy; else at the first
//               activation. Runs even when the behaviour is disabled.
//   OnEnable    after Awake, and whenever the behaviour becomes enabled on an active object.
//   Start       once, in the frame's start step, before the first FixedUpdate/Update/LateUpdate.
//   FixedUpdate, Update, LateUpdate   while started, enabled and active.
//   OnDisable   when disabled, deactivated, or before OnDestroy.
//   OnDestroy   once, when the object or component is destroyed (only if Awake ran).
//   OnApplicationPause/Focus/Quit     to every live behaviour that has woken.
//
// Routines end when the owner's object is deactivated or the owner is destroyed. Disabling a
// behaviour (SetEnabled(false)) only stops its update hooks: its routines and invocations go on.
// Timed invocations end only when cancelled or when the owner is destroyed; deactivation and
// stopping routines leave them running.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"

namespace engine {

class GameObject;
class Transform;
class Engine;
namespace detail {
struct RoutineOps;
struct Invocation;
}
// Delivered by the physics module.
class Collider2D;
class Collision2D;

class Component : public Object {
 public:
  ~Component() override;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  const std::string& name() const;
  const std::string& tag() const;
  bool CompareTag(std::string_view tag) const;

  // Lookups on the owning object (see GameObject).
  template <typename T> T* GetComponent() const;
  template <typename T> std::vector<T*> GetComponents() const;
  template <typename T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <typename T> T* GetComponentInParent(bool includeInactive = false) const;

  // "name (TypeName)" for log lines.
  virtual std::string ToString() const;

 protected:
  Component() = default;

 private:
  friend class Engine;
  friend class GameObject;
  friend class Transform;  // hands an object's place over to a RectTransform
  GameObject* gameObject_ = nullptr;
};

class Behaviour : public Component {
 public:
  ~Behaviour() override;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, on an object active in the hierarchy, and woken.
  bool isActiveAndEnabled() const;

  // ---- Routines ----
  // Starts `routine`, running it synchronously to its first wait. On an inactive object (or a
  // destroyed one) nothing starts: a warning is logged and the handle is empty.
  RoutineHandle StartRoutine(Routine routine);
  // The same, under a name that StopRoutine(name) can stop.
  RoutineHandle StartRoutine(std::string_view name, Routine routine);
  // Starts the routine registered under `name` with RegisterRoutine (logs when none is).
  RoutineHandle StartRoutine(std::string_view name);
  void RegisterRoutine(std::string name, std::function<Routine()> factory);
  // Stops one routine. An empty handle, a routine that already ended or was stopped, or one
  // owned by another behaviour: a warning, and false.
  bool StopRoutine(const RoutineHandle& handle);
  // Stops every running routine started under `name`; returns how many were stopped.
  int StopRoutine(std::string_view name);
  void StopAllRoutines();
  int RunningRoutineCount() const { return runningRoutines_; }

  // ---- Timed invocations (scaled time, never in the frame they were scheduled) ----
  // Due invocations run in the order they were scheduled. Scheduling and cancelling allocate
  // nothing once warm when the action fits std::function's inline storage.
  void Invoke(std::string_view name, double delay, std::function<void()> action);
  // First after `delay`, then every `period` seconds; a period under 0.00001 s is refused.
  void InvokeRepeating(std::string_view name, double delay, double period, std::function<void()> action);
  void CancelInvoke(std::string_view name);
  void CancelInvoke();
  bool IsInvoking(std::string_view name) const;
  bool IsInvoking() const;

  // ---- Hooks: called by the engine; override them, don't call them. ----
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool paused) { (void)paused; }
  virtual void OnApplicationFocus(bool focused) { (void)focused; }
  virtual void OnApplicationQuit() {}
  // Delivered by the physics module inside fixed steps.
  virtual void OnTriggerEnter2D(Collider2D& other) { (void)other; }
  virtual void OnTriggerStay2D(Collider2D& other) { (void)other; }
  virtual void OnTriggerExit2D(Collider2D& other) { (void)other; }
  virtual void OnCollisionEnter2D(Collision2D& collision) { (void)collision; }
  virtual void OnCollisionStay2D(Collision2D& collision) { (void)collision; }
  virtual void OnCollisionExit2D(Collision2D& collision) { (void)collision; }
  // Delivered by the visibility pass (engine/camera/visibility.hpp) in the render phase.
  virtual void OnBecameVisible() {}
  virtual void OnBecameInvisible() {}

  bool awoken() const { return awoken_; }
  bool started() const { return started_; }

  // Which hooks the behaviour's class overrides, worked out when it is added: the engine
  // leaves out calls that would reach only the empty defaults (where the compiler cannot tell,
  // every hook counts as overridden).
  enum HookBits : std::uint8_t { kFixedUpdateHook = 1, kUpdateHook = 2, kLateUpdateHook = 4, kContactHooks = 8 };
  bool overrides(HookBits hooks) const { return (hooks_ & hooks) != 0; }

 protected:
  Behaviour() = default;

 private:
  friend class Engine;
  friend struct detail::RoutineOps;
  friend class GameObject;
  RoutineHandle Launch(std::string_view name, Routine routine);

  std::uint8_t hooks_ = 0xFF;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enableCalled_ = false;  // OnEnable ran without a matching OnDisable
  bool started_ = false;
  bool startQueued_ = false;
  std::size_t updateSlot_ = static_cast<std::size_t>(-1);
  std::size_t startSlot_ = 0;
  int pendingInvokes_ = 0;
  detail::Invocation* invocations_ = nullptr;  // this behaviour's pending invocations
  std::vector<detail::RoutineRecord*> routines_;  // in start order; nullptr where one ended
  int runningRoutines_ = 0;
  std::vector<std::pair<std::string, std::function<Routine()>>> routineFactories_;
};

}  // namespace engine

// The hierarchy and the object complete these declarations.
#include "engine/core/transform.hpp"
