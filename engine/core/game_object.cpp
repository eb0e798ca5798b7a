// Objects, components and their lifecycle: creation, activation, enabling, destruction.
#include <algorithm>
#include <cxxabi.h>
#include <typeinfo>

#include "engine/core/engine_state.hpp"

namespace engine {

namespace {

// Asks the C++ ABI for a readable class name and falls back to the raw `type.name()` when
// demangling fails, then keeps only the part after the last outermost "::".
std::string TypeName(const std::type_info& type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string out = (status == 0 && demangled) ? demangled : type.name();
  // `__cxa_demangle` returns a malloc'ed buffer that the caller must release; freeing null after a
  // failure does nothing.
  std::free(demangled);
  // Drop the namespaces and enclosing scopes: "game::Weapon" reads "Weapon".
  std::size_t start = 0;
  // Depth counts open template and parameter brackets, so scopes inside them are left alone:
  // "game::Box<game::Item>" moves `start` to 6 and reads "Box<game::Item>".
  int depth = 0;
  // Written as `i + 1 < size` so that `out[i + 1]` stays in range and an empty name skips the
  // loop.
  for (std::size_t i = 0; i + 1 < out.size(); ++i) {
    const char c = out[i];
    if (c == '<' || c == '(') ++depth;
    else if (c == '>' || c == ')') --depth;
    else if (depth == 0 && c == ':' && out[i + 1] == ':') start = i + 2;
  }
  return out.substr(start);
}

// Lists the tree parent first. DestroyObjectNow relies on this order: walking the list backwards
// meets descendants before their ancestors.
void CollectSubtree(GameObject* go, std::vector<GameObject*>& out) {
  out.push_back(go);
  for (Transform* child : go->transform()->children()) CollectSubtree(child->gameObject(), out);
}

}  // namespace

// ------------------------------------------------------------------ Component / Behaviour

Component::~Component() = default;

const std::string& Component::name() const {
  // The method returns a reference, so a component without an object needs a string that outlives
  // the call.
  static const std::string empty;
  return gameObject_ ? gameObject_->name() : empty;
}

const std::string& Component::tag() const {
  static const std::string empty;
  return gameObject_ ? gameObject_->tag() : empty;
}

bool Component::CompareTag(std::string_view tag) const { return gameObject_ && gameObject_->CompareTag(tag); }

std::string Component::ToString() const { return name() + " (" + TypeName(typeid(*this)) + ")"; }

Behaviour::~Behaviour() = default;

// `awoken_` is set just before the Awake hook runs, so this can already be true inside Awake.
bool Behaviour::isActiveAndEnabled() const {
  return enabled_ && awoken_ && IsAlive() && gameObject() && gameObject()->activeInHierarchy();
}

// The flag is stored even when no hook can run now; WakeBehaviour reads it later, when the
// behaviour first wakes or its object becomes active. Disabling this way runs OnDisable but leaves
// routines going, unlike deactivating the object.
void Behaviour::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  Engine::State* s = Engine::Current() ? &Engine::Current()->state() : nullptr;
  if (!s || !IsAlive() || IsDestroying() || !awoken_ || !gameObject()->activeInHierarchy()) return;
  DispatchScope scope(*s);
  if (enabled)
    s->WakeBehaviour(this);
  else
    s->DisableBehaviour(this);
}

// ------------------------------------------------------------------ GameObject

GameObject::GameObject(std::string name) : name_(std::move(name)) {}
GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name) { return Create(std::move(name), nullptr); }

GameObject* GameObject::Create(std::string name, Transform* parent) {
  Engine::State* s = detail::StateOrLog("GameObject::Create");
  if (!s) return nullptr;
  return s->CreateObject(std::move(name), parent);
}

// Finds only objects active in the hierarchy, going through the ordinary scenes first and the
// persistent one last. A name containing '/' is matched as a path from a root, any other name
// against whole subtrees.
GameObject* GameObject::Find(std::string_view nameOrPath) {
  Engine::State* s = detail::StateOrLog("GameObject::Find");
  if (!s || nameOrPath.empty()) return nullptr;
  const bool isPath = nameOrPath.find('/') != std::string_view::npos;
  auto searchScene = [&](const detail::SceneData& scene) -> GameObject* {
    for (GameObject* root : scene.roots) {
      if (!root->IsAlive()) continue;
      if (isPath) {
        // For "/A/B/C" the leading slash goes, "A" must equal the root's name, and "B/C" is left
        // for Transform::Find. With no further slash the root itself is the target.
        std::string_view rest = nameOrPath;
        if (rest.front() == '/') rest.remove_prefix(1);
        const auto slash = rest.find('/');
        if (rest.substr(0, slash) != root->name()) continue;
        if (slash == std::string_view::npos) {
          if (root->activeInHierarchy()) return root;
          continue;
        }
        Transform* t = root->transform()->Find(rest.substr(slash + 1));
        if (t && t->gameObject()->activeInHierarchy()) return t->gameObject();
      } else {
        std::vector<GameObject*> all;
        CollectSubtree(root, all);
        for (GameObject* go : all)
          if (go->IsAlive() && go->activeInHierarchy() && go->name() == nameOrPath) return go;
      }
    }
    return nullptr;
  };
  for (std::size_t i = 1; i < s->scenes.size(); ++i)
    if (GameObject* go = searchScene(s->scenes[i])) return go;
  return s->scenes.empty() ? nullptr : searchScene(s->scenes[0]);
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  if (!IsAlive() || IsDestroying()) {
    Log::Warning("SetActive: " + ToString() + " is being destroyed");
    return;
  }
  // Must be stored before RefreshActive, which works out the effective state from it. Without a
  // running engine only this flag changes and no hook runs.
  activeSelf_ = active;
  Engine::State* s = Engine::Current() ? &Engine::Current()->state() : nullptr;
  if (s) s->RefreshActive(this);
}

std::string GameObject::ToString() const { return name_ + " (GameObject)"; }

namespace {

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpmf-conversions"
// A behaviour of no class of its own: its hooks are the empty defaults. Made once, outside any
// engine (it takes one instance id).
class PlainBehaviour final : public Behaviour {};

Behaviour* Plain() {
  static PlainBehaviour* const plain = new PlainBehaviour;  // kept for the process
  return plain;
}

// The function a virtual call of `hook` on `b` reaches, against the empty default.
template <typename... Args>
bool Overrides(Behaviour* b, void (Behaviour::*hook)(Args...)) {
  using Raw = void (*)(Behaviour*, Args...);
  // Binding the member pointer to an object looks it up in that object's vtable, so the two
  // addresses differ when the class of `b` overrides the hook. `b` must be fully constructed, or
  // its final overrides would not be seen.
  Behaviour* plain = Plain();
  return reinterpret_cast<const void*>((Raw)(b->*hook)) != reinterpret_cast<const void*>((Raw)(plain->*hook));
}
#pragma GCC diagnostic pop

std::uint8_t OverriddenHooks(Behaviour* b) {
  std::uint8_t hooks = 0;
  if (Overrides(b, &Behaviour::FixedUpdate)) hooks |= Behaviour::kFixedUpdateHook;
  if (Overrides(b, &Behaviour::Update)) hooks |= Behaviour::kUpdateHook;
  if (Overrides(b, &Behaviour::LateUpdate)) hooks |= Behaviour::kLateUpdateHook;
  // The six contact hooks are reported together: overriding any one of them is enough.
  if (Overrides(b, &Behaviour::OnTriggerEnter2D) || Overrides(b, &Behaviour::OnTriggerStay2D) ||
      Overrides(b, &Behaviour::OnTriggerExit2D) || Overrides(b, &Behaviour::OnCollisionEnter2D) ||
      Overrides(b, &Behaviour::OnCollisionStay2D) || Overrides(b, &Behaviour::OnCollisionExit2D))
    hooks |= Behaviour::kContactHooks;
  return hooks;
}
#else
// Without the GCC conversion there is nothing to compare, so every bit is set: no override is
// missed, at the price of also reporting hooks left empty.
std::uint8_t OverriddenHooks(Behaviour*) { return 0xFF; }
#endif

}  // namespace

// Takes ownership of the component and, if the object is active and not being built, wakes it
// before returning. The early failures free the component with the parameter; null also comes back
// when its own hooks destroyed it, so callers must check the result.
Component* GameObject::Attach(std::unique_ptr<Component> component) {
  if (!IsAlive() || IsDestroying()) {
    Log::Error("AddComponent: " + ToString() + " is destroyed or being destroyed");
    return nullptr;
  }
  Engine::State* s = detail::StateOrLog("AddComponent");
  if (!s) return nullptr;
  Component* c = component.get();
  c->gameObject_ = this;
  components_.push_back(std::move(component));
  ++componentsVersion_;
  if (auto* b = dynamic_cast<Behaviour*>(c)) {
    b->hooks_ = OverriddenHooks(b);
    // The slot indexes both `behaviours` and `behaviourHooks`, which must grow, shrink and be
    // reordered together.
    b->updateSlot_ = s->behaviours.size();
    s->behaviours.push_back(b);
    s->behaviourHooks.push_back(b->hooks_);
    // Objects under construction are skipped here; EndBuild wakes their behaviours once the whole
    // build is in place.
    if (!building_ && activeInHierarchy_) {
      bool alive = true;
      {
        DispatchScope scope(*s);
        s->WakeBehaviour(b);
        alive = b->IsAlive();  // read before the scope may free a component destroyed by its own hooks
      }
      if (!alive) return nullptr;
    }
  }
  return c;
}

// ------------------------------------------------------------------ lifecycle

void Engine::State::HookFailed(const Component* c, const char* hook, std::exception_ptr error) {
  std::string what = "unknown exception";
  try {
    // Rethrowing is the way to look inside an exception_ptr; anything not derived from
    // std::exception keeps the default text.
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  Log::Exception((c ? c->ToString() : std::string("?")) + " " + hook + ": " + what);
}

// Returns null for a handle whose scene is gone. The pointer goes into the `scenes` vector, so it
// must not be held across a change to that vector.
detail::SceneData* Engine::State::FindScene(int handle) {
  for (auto& scene : scenes)
    if (scene.handle == handle) return &scene;
  return nullptr;
}

void Engine::State::RemoveRoot(GameObject* go) {
  detail::SceneData* scene = FindScene(go->sceneId_);
  if (!scene) return;
  auto& roots = scene->roots;
  // Searches from the back, where recently added roots are, and keeps the order of the others.
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
    if (*it == go) {
      // A reverse iterator's `base()` is one element further on, so stepping once more before
      // taking it yields the element just matched.
      roots.erase(std::next(it).base());
      return;
    }
  }
}

// Files the object under the scene its `sceneId_` names, so that id must be set first.
void Engine::State::AddRoot(GameObject* go) {
  detail::SceneData* scene = FindScene(go->sceneId_);
  if (!scene) {
    // Its scene was unloaded meanwhile: the object joins the active scene.
    SetSceneRecursive(go, activeScene);
    scene = FindScene(activeScene);
  }
  scene->roots.push_back(go);
}

void Engine::State::SetSceneRecursive(GameObject* go, int handle) {
  go->sceneId_ = handle;
  for (Transform* child : go->transform()->children()) SetSceneRecursive(child->gameObject(), handle);
}

// Builds the object with its Transform, registers it with the engine and a scene, and only then
// parents it, so SetParent receives a fully registered object.
GameObject* Engine::State::CreateObject(std::string name, Transform* parent) {
  auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
  GameObject* go = owned.get();
  go->components_.reserve(4);
  auto transform = std::make_unique<Transform>();
  transform->gameObject_ = go;
  go->transform_ = transform.get();
  // The component list owns the Transform; `transform_` is a plain pointer to it, which is why
  // destroying a Transform alone is refused.
  go->components_.push_back(std::move(transform));
  // During a build the scene being built wins over the active one; a build handle of 0 means the
  // active scene.
  go->sceneId_ = buildDepth > 0 && buildSceneHandle ? buildSceneHandle : activeScene;
  // Lets DestroyObjectNow take the object out of `objects` without a search.
  go->engineSlot_ = objects.size();
  objects.push_back(std::move(owned));
  AddRoot(go);
  // Marked objects get no hooks until EndBuild, so Awake does not run on a half-built tree.
  if (buildDepth > 0) {
    go->building_ = true;
    built.push_back(go);
  }
  if (parent) go->transform_->SetParent(parent, false);
  return go;
}

void Engine::State::QueueStart(Behaviour* b) {
  // A behaviour is queued at most once, however often it is disabled and enabled again.
  if (b->started_ || b->startQueued_) return;
  b->startQueued_ = true;
  // Remembered so that KillComponent can blank the entry directly.
  b->startSlot_ = startQueue.size();
  startQueue.push_back(b);
}

// Brings a behaviour as far as its state allows: Awake once in its life, OnEnable if not already
// in force, then a place in the start queue. Calling it again is harmless because each step checks
// its own flag.
void Engine::State::WakeBehaviour(Behaviour* b) {
  GameObject* go = b->gameObject();
  if (!b->IsAlive() || b->IsDestroying() || !go->activeInHierarchy_ || go->building_) return;
  if (!b->awoken_) {
    // Set before the hook, so a nested call from within Awake does not run it again, nor is it
    // retried after an exception.
    b->awoken_ = true;
    ENGINE_HOOK(b, "Awake", b->Awake());
    // Awake may have destroyed the behaviour or deactivated its object; OnEnable must then not
    // follow.
    if (!b->IsAlive() || b->IsDestroying() || !go->activeInHierarchy_) return;
  }
  if (b->enabled_ && !b->enableCalled_) {
    b->enableCalled_ = true;
    ENGINE_HOOK(b, "OnEnable", b->OnEnable());
    // If OnEnable disabled the behaviour again, `enableCalled_` is already false and nothing is
    // queued.
    if (b->IsAlive() && b->enableCalled_) QueueStart(b);
  }
}

void Engine::State::DisableBehaviour(Behaviour* b) {
  // OnDisable runs only to match an earlier OnEnable, so a behaviour that never woke, or is
  // already disabled, gets none.
  if (!b->enableCalled_) return;
  b->enableCalled_ = false;
  ENGINE_HOOK(b, "OnDisable", b->OnDisable());
}

// Recomputes whether an object is active in the hierarchy and carries a change down its subtree.
// An object switched on under an inactive parent stays inactive, so no hook runs.
void Engine::State::RefreshActive(GameObject* go) {
  Transform* parent = go->transform_->parent();
  const bool now = go->activeSelf_ && (!parent || parent->gameObject()->activeInHierarchy_);
  if (now == go->activeInHierarchy_) return;
  // Set the flags of the whole affected subtree first, then run the hooks in tree order.
  if (activityDepth == activityScratch.size()) activityScratch.emplace_back();
  // A reference is enough: appending to a deque, as a nested call may do, leaves existing elements
  // where they are.
  std::vector<GameObject*>& changed = activityScratch[activityDepth];
  changed.clear();
  // Raises the depth so that a SetActive made by a hook uses the next list rather than overwriting
  // this one, and lowers it on every way out.
  struct DepthGuard {
    std::size_t& depth;
    explicit DepthGuard(std::size_t& d) : depth(d) { ++depth; }
    ~DepthGuard() { --depth; }
  } depthGuard(activityDepth);
  // Stops at children that are switched off themselves: they and everything below were inactive
  // before and remain so.
  auto mark = [&](auto&& self, GameObject* o) -> void {
    o->activeInHierarchy_ = now;
    changed.push_back(o);
    for (Transform* child : o->transform_->children())
      if (child->gameObject()->activeSelf_) self(self, child->gameObject());
  };
  mark(mark, go);
  DispatchScope scope(*this);
  for (GameObject* o : changed) {
    // An earlier hook may have destroyed this object or flipped it back; in the latter case the
    // nested call has already dealt with it.
    if (!o->IsAlive() || o->building_ || o->activeInHierarchy_ != now) continue;
    // Indexed, with the size read each time, because hooks may attach components and reallocate
    // the vector.
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      auto* b = dynamic_cast<Behaviour*>(o->components_[i].get());
      if (!b || !b->IsAlive()) continue;
      if (now) {
        WakeBehaviour(b);
      } else {
        DisableBehaviour(b);
        // Runs for disabled behaviours too, since their routines survive disabling.
        b->StopAllRoutines();
      }
      if (!o->IsAlive() || o->activeInHierarchy_ != now) break;
    }
  }
}

// Cuts a component off from the scheduler and the engine's lists and marks it dead. It runs
// neither OnDisable nor OnDestroy; callers do that first. The memory is released later.
void Engine::State::KillComponent(Component* c) {
  if (auto* b = dynamic_cast<Behaviour*>(c)) {
    b->StopAllRoutines();
    CancelInvocations(b, nullptr);
    if (b->updateSlot_ < behaviours.size() && behaviours[b->updateSlot_] == b) {
      // Blanked rather than erased, so the slots of other behaviours and any index loop in
      // progress stay valid.
      behaviours[b->updateSlot_] = nullptr;
      behaviourHooks[b->updateSlot_] = 0;
      ++deadBehaviourSlots;
    }
    // The largest index fails the range check above, so killing the component a second time cannot
    // clear or count a slot again.
    b->updateSlot_ = static_cast<std::size_t>(-1);
    if (b->startQueued_) {
      if (b->startSlot_ < startQueue.size() && startQueue[b->startSlot_] == b) startQueue[b->startSlot_] = nullptr;
      b->startQueued_ = false;
    }
  }
  c->MarkDead();
  if (c->gameObject_) ++c->gameObject_->componentsVersion_;
}

bool Engine::State::DestroyComponentNow(Component* c) {
  if (dynamic_cast<Transform*>(c)) {
    Log::Error("Destroy: the Transform of " + c->gameObject()->ToString() +
               " cannot be destroyed; destroy the GameObject instead");
    return false;
  }
  GameObject* go = c->gameObject();
  // A repeated request, for example from the component's own OnDestroy, counts as success without
  // running hooks twice.
  if (c->destroying_ || go->destroying_) return true;
  DispatchScope scope(*this);
  c->destroying_ = true;
  if (auto* b = dynamic_cast<Behaviour*>(c)) {
    DisableBehaviour(b);
    // OnDestroy is kept for behaviours that had their Awake.
    if (b->awoken_) ENGINE_HOOK(b, "OnDestroy", b->OnDestroy());
  }
  KillComponent(c);
  // The component stays in its object's list until Flush erases it, so loops over that list are
  // not disturbed.
  objectsWithDeadComponents.push_back(go);
  return true;
}

// Destroys a whole subtree in phases: flag everything, run each OnDisable, run each OnDestroy,
// detach, then kill. Hooks therefore still see the tree connected and its objects alive.
bool Engine::State::DestroyObjectNow(GameObject* go) {
  if (go->destroying_) return true;
  DispatchScope scope(*this);
  std::vector<GameObject*> list;
  CollectSubtree(go, list);
  // All are flagged before the first hook, so a hook that destroys any of them again returns at
  // once.
  for (GameObject* o : list) o->destroying_ = true;
  for (GameObject* o : list)
    for (std::size_t i = 0; i < o->components_.size(); ++i)
      if (auto* b = dynamic_cast<Behaviour*>(o->components_[i].get()); b && b->IsAlive()) DisableBehaviour(b);
  for (GameObject* o : list)
    for (std::size_t i = 0; i < o->components_.size(); ++i)
      if (auto* b = dynamic_cast<Behaviour*>(o->components_[i].get()); b && b->IsAlive() && b->awoken_ && !b->destroying_) {
        b->destroying_ = true;
        ENGINE_HOOK(b, "OnDestroy", b->OnDestroy());
      }
  // Detach the subtree from its parent or its scene.
  if (Transform* parent = go->transform_->parent()) {
    auto& siblings = parent->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), go->transform_), siblings.end());
    go->transform_->parent_ = nullptr;
    go->transform_->MarkBasisStale();
  } else {
    RemoveRoot(go);
  }
  // Backwards through a parent-first list, so children are marked dead before their parents.
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    GameObject* o = *it;
    for (auto& c : o->components_) KillComponent(c.get());
    o->MarkDead();
    if (o->building_) {
      o->building_ = false;
      built.erase(std::remove(built.begin(), built.end(), o), built.end());
    }
    const std::size_t slot = o->engineSlot_;
    std::unique_ptr<GameObject> owned = std::move(objects[slot]);
    // The last object fills the gap: with five objects and slot 1, object 4 moves to slot 1 and
    // learns its new place. For the last slot this must be skipped, as that entry is already null
    // after the move.
    if (slot + 1 != objects.size()) {
      objects[slot] = std::move(objects.back());
      objects[slot]->engineSlot_ = slot;
    }
    objects.pop_back();
    // Ownership is parked here so that raw pointers held by running code stay valid until the
    // outermost DispatchScope ends.
    zombieObjects.push_back(std::move(owned));
  }
  return true;
}

void Engine::State::DestroyAll() {
  DispatchScope scope(*this);
  // OnDestroy hooks may create new objects, so the roots are gathered again each round; the limit
  // ends the loop if that never stops.
  for (int guard = 0; !objects.empty() && guard < 1000; ++guard) {
    // Destroying one root may destroy another through its hooks; a Ref then tests false where a
    // raw pointer would not.
    std::vector<Ref<GameObject>> roots;
    for (auto& o : objects)
      if (!o->transform_->parent()) roots.emplace_back(o.get());
    for (auto& root : roots)
      if (root) DestroyObjectNow(root.Get());
  }
}

void Engine::State::CompactBehaviours() {
  // A depth above 1 means a nested call, whose callers may be walking `behaviours` by index, so
  // nothing may move.
  if (deadBehaviourSlots == 0 || dispatchDepth > 1) return;
  std::size_t out = 0;
  for (std::size_t i = 0; i < behaviours.size(); ++i) {
    if (Behaviour* b = behaviours[i]) {
      b->updateSlot_ = out;
      behaviourHooks[out] = behaviourHooks[i];
      // Closes gaps while keeping update order: [A, null, B] becomes [A, B], B's slot changes from
      // 2 to 1, and its hook byte moves along.
      behaviours[out++] = b;
    }
  }
  behaviours.resize(out);
  behaviourHooks.resize(out);
  deadBehaviourSlots = 0;
}

void Engine::State::Flush() {
  // This has to come before the zombies are freed, because the list may name objects that are
  // among them.
  for (GameObject* go : objectsWithDeadComponents) {
    if (!go->IsAlive()) continue;
    auto& comps = go->components_;
    comps.erase(std::remove_if(comps.begin(), comps.end(), [](const auto& c) { return !c->IsAlive(); }), comps.end());
  }
  objectsWithDeadComponents.clear();
  // Compacts only when over 256 slots are dead and they outnumber the live ones: 300 of 500
  // qualifies, 300 of 700 does not. This keeps the copying rare.
  if (deadBehaviourSlots > 256 && deadBehaviourSlots * 2 > behaviours.size()) CompactBehaviours();
  if (finishedRoutines + doneInvocations > 256) CompactRoutines();
  // Freeing may run destructors of user components; they must not re-enter the engine's lists.
  auto zombies = std::move(zombieObjects);
  // Anything destroyed by those destructors goes into this emptied list and waits for a later
  // Flush.
  zombieObjects.clear();
  zombies.clear();
}

void Engine::State::BeginBuild(int sceneHandle) {
  // Nested builds keep the outermost scene handle; each call needs a matching EndBuild.
  if (buildDepth++ == 0) buildSceneHandle = sceneHandle;
}

void Engine::State::WakeSubtree(GameObject* go) {
  if (!go->building_) return;
  // Cleared first, because WakeBehaviour ignores objects still being built. Inactive objects lose
  // the mark too, so a later activation can wake them.
  go->building_ = false;
  if (go->IsAlive() && go->activeInHierarchy_) {
    for (std::size_t i = 0; i < go->components_.size(); ++i) {
      if (auto* b = dynamic_cast<Behaviour*>(go->components_[i].get()); b && b->IsAlive()) WakeBehaviour(b);
      if (!go->IsAlive() || !go->activeInHierarchy_) break;
    }
  }
  if (!go->IsAlive()) return;
  // Copied because the hooks of one child may reparent or destroy its siblings.
  std::vector<Transform*> children = go->transform_->children();
  for (Transform* child : children)
    if (child->IsAlive()) WakeSubtree(child->gameObject());
}

void Engine::State::EndBuild() {
  // Only the outermost EndBuild wakes anything. The depth is already 0 by then, so objects created
  // by those hooks are not treated as part of the build.
  if (--buildDepth > 0) return;
  buildSceneHandle = 0;
  DispatchScope scope(*this);
  // Taken out of the member so that a build started by a hook fills a list of its own.
  std::vector<GameObject*> list = std::move(built);
  built.clear();
  for (GameObject* go : list) {
    if (!go->IsAlive() || !go->building_) continue;
    Transform* parent = go->transform_->parent();
    // Starts only at the tops of built trees; WakeSubtree reaches the rest, so parents wake before
    // their children.
    if (!parent || !parent->gameObject()->building_) WakeSubtree(go);
  }
  // Anything left (a child of a build root that was destroyed meanwhile, or reparented).
  for (GameObject* go : list)
    if (go->IsAlive() && go->building_) WakeSubtree(go);
}

// ------------------------------------------------------------------ Destroy

namespace {

bool CheckDestroyTarget(const Object* object, const char* what) {
  if (!object) {
    Log::Error(std::string(what) + ": the object is null or already destroyed");
    return false;
  }
  if (!object->IsAlive()) {
    Log::Error(std::string(what) + ": the object was already destroyed");
    return false;
  }
  return true;
}

}  // namespace

// Only queues the object: its hooks run when ProcessDestroyQueue reaches it, and until then it
// stays alive. DestroyImmediate runs them within the call.
bool Destroy(GameObject* object) {
  if (!CheckDestroyTarget(object, "Destroy")) return false;
  Engine::State* s = detail::StateOrLog("Destroy");
  return s && s->QueueDestroy(object, true);
}

bool Destroy(Component* component) {
  if (!CheckDestroyTarget(component, "Destroy")) return false;
  Engine::State* s = detail::StateOrLog("Destroy");
  if (!s) return false;
  if (dynamic_cast<Transform*>(component)) return s->DestroyComponentNow(component);  // logs the refusal
  return s->QueueDestroy(component, false);
}

bool DestroyImmediate(GameObject* object) {
  if (!CheckDestroyTarget(object, "DestroyImmediate")) return false;
  Engine::State* s = detail::StateOrLog("DestroyImmediate");
  return s && s->DestroyObjectNow(object);
}

bool DestroyImmediate(Component* component) {
  if (!CheckDestroyTarget(component, "DestroyImmediate")) return false;
  Engine::State* s = detail::StateOrLog("DestroyImmediate");
  return s && s->DestroyComponentNow(component);
}

void DontDestroyOnLoad(GameObject* object) {
  if (!CheckDestroyTarget(object, "DontDestroyOnLoad")) return;
  if (Engine::State* s = detail::StateOrLog("DontDestroyOnLoad")) s->MakePersistent(object);
}

bool Engine::State::QueueDestroy(Object* object, bool isGameObject) {
  // A second request is accepted but adds no entry.
  if (object->destroyPending_ || object->destroying_) return true;
  object->destroyPending_ = true;
  // The life token is stored beside the pointer so that the entry can be checked even after the
  // object's memory is gone.
  destroyQueue.push_back({object->LifeToken(), object, isGameObject});
  return true;
}

void Engine::State::ProcessDestroyQueue() {
  // Hooks may queue further objects, which are handled in another round. After 100 rounds whatever
  // is left stays queued for the next call.
  for (int round = 0; !destroyQueue.empty() && round < 100; ++round) {
    std::vector<detail::PendingDestroy> queue = std::move(destroyQueue);
    destroyQueue.clear();
    for (auto& entry : queue) {
      // Looks at the token, not the object, which may have been destroyed along with its parent
      // and freed since.
      if (!entry.life->alive) continue;
      if (entry.isGameObject)
        DestroyObjectNow(static_cast<GameObject*>(entry.object));
      else
        DestroyComponentNow(static_cast<Component*>(entry.object));
    }
  }
}

void Engine::State::MakePersistent(GameObject* object) {
  if (object->transform()->parent()) {
    Log::Warning("DontDestroyOnLoad only works for root objects: " + object->ToString());
    return;
  }
  const int persistent = scenes[0].handle;
  if (object->sceneId_ == persistent) return;
  // The order matters: RemoveRoot finds the old scene through `sceneId_`, so it must run before
  // the id changes, and AddRoot finds the new one after.
  RemoveRoot(object);
  SetSceneRecursive(object, persistent);
  AddRoot(object);
}

}  // namespace engine
