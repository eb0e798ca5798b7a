// Scenes (registered builders, single-mode loads over frames) and object templates.
#include <algorithm>
#include <array>
#include <map>

#include "engine/core/engine_state.hpp"

namespace engine {

namespace {

// The static is built on first call, so registration also works from static initialisers in other
// files. std::less<> lets a string_view be looked up without building a string.
std::map<std::string, SceneBuilder, std::less<>>& SceneRegistry() {
  static std::map<std::string, SceneBuilder, std::less<>> registry;
  return registry;
}

struct TemplateEntry {
  std::string path;
  TemplateBuilder builder;
};

// Keyed by the lower-cased path, so each lookup must fold its argument first. "UI/Button" and
// "ui/button" reach the same entry.
std::map<std::string, TemplateEntry, std::less<>>& TemplateRegistry() {
  static std::map<std::string, TemplateEntry, std::less<>> registry;
  return registry;
}

// Folds only ASCII A to Z, whatever the locale; other bytes, such as those of UTF-8 letters, pass
// through unchanged.
std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

}  // namespace

// ------------------------------------------------------------------ Scene

namespace {
// Resolves a handle afresh on each use, so a Scene kept after its unload yields null instead of
// stale data. Handle 0, that of a default-constructed Scene, is rejected before the lookup.
const detail::SceneData* SceneByHandle(int handle) {
  Engine* e = Engine::Current();
  if (!e || handle == 0) return nullptr;
  return e->state().FindScene(handle);
}
}  // namespace

bool Scene::IsValid() const { return SceneByHandle(handle_) != nullptr; }
bool Scene::isLoaded() const { return IsValid(); }

// The reference points into the engine's scene entry, or to a shared empty string for an invalid
// scene. Copy the name to keep it across a load, since the entry is erased when its scene is
// replaced.
const std::string& Scene::name() const {
  static const std::string empty;
  const detail::SceneData* data = SceneByHandle(handle_);
  return data ? data->name : empty;
}

int Scene::rootCount() const {
  const detail::SceneData* data = SceneByHandle(handle_);
  return data ? static_cast<int>(data->roots.size()) : 0;
}

// Returns a copy, so the caller may create or destroy objects while iterating. Roots that are no
// longer alive are skipped, so the result can be shorter than rootCount().
std::vector<GameObject*> Scene::GetRootGameObjects() const {
  const detail::SceneData* data = SceneByHandle(handle_);
  if (!data) return {};
  std::vector<GameObject*> out;
  out.reserve(data->roots.size());
  for (GameObject* go : data->roots)
    if (go->IsAlive()) out.push_back(go);
  return out;
}

Scene GameObject::scene() const { return Scene(sceneId_); }

bool AsyncOperation::isDone() const { return load_ && load_->done; }
float AsyncOperation::progress() const { return load_ ? load_->progress : 0.0f; }

// ------------------------------------------------------------------ SceneManager

void SceneManager::RegisterScene(std::string name, SceneBuilder builder) {
  auto& registry = SceneRegistry();
  // Both the test and the message need the name, so they come before the next statement moves it
  // into the registry.
  if (registry.count(name)) Log::Warning("RegisterScene: scene \"" + name + "\" registered again; the new builder replaces it");
  registry[std::move(name)] = std::move(builder);
}

bool SceneManager::UnregisterScene(std::string_view name) {
  auto& registry = SceneRegistry();
  auto it = registry.find(name);
  if (it == registry.end()) return false;
  registry.erase(it);
  return true;
}

bool SceneManager::IsRegistered(std::string_view name) { return SceneRegistry().count(name) > 0; }

namespace {
// Shared by both load calls: it checks the engine and the name, then queues a request. Nothing is
// destroyed or built here; AdvanceSceneLoads does that later.
std::shared_ptr<detail::SceneLoad> QueueLoad(std::string_view name, int frames, const char* what) {
  Engine::State* s = detail::StateOrLog(what);
  if (!s) return nullptr;
  auto& registry = SceneRegistry();
  auto it = registry.find(name);
  if (it == registry.end()) {
    Log::Error(std::string(what) + ": scene \"" + std::string(name) + "\" is not registered");
    return nullptr;
  }
  auto load = std::make_shared<detail::SceneLoad>();
  load->name = std::string(name);
  // The builder is copied, so unregistering or replacing the scene before activation does not
  // affect a load already queued.
  load->builder = it->second;
  // At least one frame, so a request for 0 counts as 1. Both fields start equal; progress is
  // worked out from their difference.
  load->totalFrames = load->framesLeft = std::max(1, frames);
  s->loads.push_back(load);
  return load;
}
}  // namespace

AsyncOperation SceneManager::LoadSceneAsync(std::string_view name) {
  Engine::State* s = detail::StateOrLog("LoadSceneAsync");
  if (!s) return {};
  return AsyncOperation(QueueLoad(name, s->loadFrames, "LoadSceneAsync"));
}

// With one frame, the load activates at the next AdvanceSceneLoads, not inside this call.
bool SceneManager::LoadScene(std::string_view name) { return QueueLoad(name, 1, "LoadScene") != nullptr; }

Scene SceneManager::GetActiveScene() {
  Engine* e = Engine::Current();
  return e ? Scene(e->state().activeScene) : Scene();
}

int SceneManager::sceneCount() {
  Engine* e = Engine::Current();
  // Entry 0 is the persistent scene and is not counted: three entries give 2.
  return e ? static_cast<int>(e->state().scenes.size()) - 1 : 0;
}

Scene SceneManager::GetSceneAt(int index) {
  Engine* e = Engine::Current();
  if (!e || index < 0 || index >= sceneCount()) {
    Log::Error("GetSceneAt: index " + std::to_string(index) + " out of range");
    return {};
  }
  // Public indices skip the persistent scene, so index 0 maps to entry 1.
  return Scene(e->state().scenes[static_cast<std::size_t>(index) + 1].handle);
}

// The match is case-sensitive, unlike template paths, and the first loaded scene with the name
// wins. The search starts at 1, so the persistent scene is never found by name.
Scene SceneManager::GetSceneByName(std::string_view name) {
  Engine* e = Engine::Current();
  if (!e) return {};
  for (std::size_t i = 1; i < e->state().scenes.size(); ++i)
    if (e->state().scenes[i].name == name) return Scene(e->state().scenes[i].handle);
  return {};
}

int SceneManager::AddSceneLoaded(std::function<void(Scene)> listener) {
  Engine::State* s = detail::StateOrLog("AddSceneLoaded");
  if (!s) return 0;
  const int id = s->nextSceneListenerId++;
  s->sceneLoadedListeners.emplace_back(id, std::move(listener));
  return id;
}

bool SceneManager::RemoveSceneLoaded(int id) {
  Engine* e = Engine::Current();
  if (!e) return false;
  auto& listeners = e->state().sceneLoadedListeners;
  auto it = std::find_if(listeners.begin(), listeners.end(), [&](const auto& entry) { return entry.first == id; });
  if (it == listeners.end()) return false;
  listeners.erase(it);
  return true;
}

Scene SceneManager::PersistentScene() {
  Engine* e = Engine::Current();
  return e ? Scene(e->state().scenes[0].handle) : Scene();
}

void SceneManager::SetLoadFrames(int frames) {
  // Affects later LoadSceneAsync calls only; queued loads keep the count they were given.
  if (Engine::State* s = detail::StateOrLog("SetLoadFrames")) s->loadFrames = std::max(1, frames);
}

// Counts each queued load down by one and activates those that reach zero. If two are due in the
// same call, both activate in queue order, and the second replaces the scene the first has just
// built.
void Engine::State::AdvanceSceneLoads() {
  if (loads.empty()) return;
  // The queue is taken out before the loop because builders, hooks and listeners may request
  // loads. Those land in the fresh list and wait for the next call, rather than growing the vector
  // being iterated.
  std::vector<std::shared_ptr<detail::SceneLoad>> pending = std::move(loads);
  loads.clear();
  for (auto& load : pending) {
    if (--load->framesLeft <= 0) {
      ActivateScene(*load);
    } else {
      // Stays below 0.9 until activation sets 1. With totalFrames 3 it reads 0.3, then 0.6, then
      // 1.
      load->progress = 0.9f * static_cast<float>(load->totalFrames - load->framesLeft) / static_cast<float>(load->totalFrames);
      loads.push_back(load);
    }
  }
}

void Engine::State::ActivateScene(detail::SceneLoad& load) {
  DispatchScope scope(*this);
  // Single mode: every loaded scene goes, with all its roots; persistent objects stay.
  std::vector<int> old;
  for (std::size_t i = 1; i < scenes.size(); ++i) old.push_back(scenes[i].handle);
  for (int handle : old) {
    // Destroying roots can run hooks that create new roots in the same scene, so passes repeat
    // until it is empty. The limit of 100 stops a hook that always creates another object from
    // hanging the load.
    for (int guard = 0; guard < 100; ++guard) {
      detail::SceneData* data = FindScene(handle);
      if (!data || data->roots.empty()) break;
      // Iterates over a copy, as destruction changes the scene's own list. The check on each Ref
      // skips a root that an earlier destruction in this pass already took.
      std::vector<Ref<GameObject>> roots(data->roots.begin(), data->roots.end());
      for (auto& root : roots)
        if (root) DestroyObjectNow(root.Get());
    }
  }
  const int handle = nextSceneHandle++;
  // Added only after the teardown, and last, so scenes.back() below is the new scene.
  scenes.push_back({handle, load.name, {}});
  // An object created by an OnDestroy above may still sit in an old scene: it moves to the new one.
  for (int h : old) {
    detail::SceneData* data = FindScene(h);
    if (!data) continue;
    std::vector<GameObject*> left = data->roots;
    for (GameObject* go : left) {
      SetSceneRecursive(go, handle);
      scenes.back().roots.push_back(go);
    }
  }
  // Starts at entry 1 to keep the persistent scene in place, as other code relies on it being
  // entry 0.
  scenes.erase(std::remove_if(scenes.begin() + 1, scenes.end(),
                              [&](const detail::SceneData& d) { return std::find(old.begin(), old.end(), d.handle) != old.end(); }),
               scenes.end());
  activeScene = handle;
  BeginBuild(handle);
  try {
    if (load.builder) load.builder();
  } catch (const std::exception& e) {
    // A failed build is logged but not rolled back: objects already created stay, EndBuild still
    // runs, and the load still finishes as done.
    Log::Exception("Scene \"" + load.name + "\" failed to build: " + e.what());
  } catch (...) {
    Log::Exception("Scene \"" + load.name + "\" failed to build");
  }
  EndBuild();
  load.done = true;
  load.progress = 1.0f;
  // A copy, so listeners may add or remove entries during the loop without invalidating it.
  const auto listeners = sceneLoadedListeners;
  for (const auto& [id, listener] : listeners) {
    try {
      listener(Scene(handle));
    } catch (const std::exception& e) {
      Log::Exception("A scene-loaded listener of \"" + load.name + "\" failed: " + e.what());
    } catch (...) {
      Log::Exception("A scene-loaded listener of \"" + load.name + "\" failed");
    }
  }
}

// ------------------------------------------------------------------ Templates

void Templates::Register(std::string path, TemplateBuilder builder) {
  auto& registry = TemplateRegistry();
  // Folded before path is moved into the entry below.
  std::string key = Lower(path);
  if (registry.count(key)) Log::Warning("Templates: \"" + path + "\" registered again; the new builder replaces it");
  registry[std::move(key)] = TemplateEntry{std::move(path), std::move(builder)};
}

bool Templates::Unregister(std::string_view path) {
  auto& registry = TemplateRegistry();
  auto it = registry.find(Lower(path));
  if (it == registry.end()) return false;
  registry.erase(it);
  return true;
}

bool Templates::Contains(std::string_view path) {
  // Short paths are folded on the stack: asking allocates nothing.
  std::array<char, 256> folded;
  // Paths of up to 256 bytes fit the buffer; longer ones fall back to an allocated string.
  if (path.size() > folded.size()) return TemplateRegistry().count(Lower(path)) > 0;
  for (std::size_t i = 0; i < path.size(); ++i) {
    const char c = path[i];
    folded[i] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return TemplateRegistry().find(std::string_view(folded.data(), path.size())) != TemplateRegistry().end();
}

std::string Templates::CanonicalPath(std::string_view path) {
  auto& registry = TemplateRegistry();
  auto it = registry.find(Lower(path));
  return it == registry.end() ? std::string() : it->second.path;
}

// Paths come out in the order of their lower-cased keys, but spelled as registered.
std::vector<std::string> Templates::Paths() {
  std::vector<std::string> out;
  for (auto& [key, entry] : TemplateRegistry()) out.push_back(entry.path);
  return out;
}

namespace {

// The pose, when given, is the root's world position and rotation; it is set after the
// template is built and before any hook of the tree runs.
GameObject* InstantiateWithPose(std::string_view path, Transform* parent, const Vector3* position,
                                const Quaternion* rotation) {
  Engine::State* s = detail::StateOrLog("Instantiate");
  if (!s) return nullptr;
  auto& registry = TemplateRegistry();
  auto it = registry.find(Lower(path));
  if (it == registry.end()) {
    Log::Error("Instantiate: no template is registered under \"" + std::string(path) + "\"");
    return nullptr;
  }
  if (parent && (!parent->IsAlive() || parent->gameObject()->IsDestroying())) {
    Log::Error("Instantiate \"" + std::string(path) + "\": the parent is destroyed or being destroyed");
    return nullptr;
  }
  // Copy the builder: a builder may register templates itself.
  TemplateBuilder builder = it->second.builder;
  const std::string& canonical = it->second.path;
  const auto slash = canonical.rfind('/');
  // The root is named after the last segment of the registered path, not the path asked for:
  // "UI/Button" gives "Button" even when requested as "ui/button".
  std::string name = slash == std::string::npos ? canonical : canonical.substr(slash + 1);
  DispatchScope scope(*s);
  s->BeginBuild(0);
  GameObject* root = s->CreateObject(std::move(name), parent);
  bool failed = false;
  try {
    builder(*root);
  } catch (const std::exception& e) {
    Log::Exception("Instantiate \"" + std::string(path) + "\": the template failed to build: " + e.what());
    failed = true;
  } catch (...) {
    Log::Exception("Instantiate \"" + std::string(path) + "\": the template failed to build");
    failed = true;
  }
  // A half-built tree is destroyed before EndBuild, and the caller then gets null.
  if (failed && root->IsAlive()) s->DestroyObjectNow(root);
  if (!failed && root->IsAlive()) {
    if (position) root->transform()->SetPosition(*position);
    if (rotation) root->transform()->SetRotation(*rotation);
  }
  s->EndBuild();
  // Checked again because the builder or a hook may have destroyed the root; callers must expect
  // null even when the template built without error.
  return root->IsAlive() ? root : nullptr;
}

}  // namespace

GameObject* Instantiate(std::string_view path, Transform* parent) {
  return InstantiateWithPose(path, parent, nullptr, nullptr);
}

GameObject* Instantiate(std::string_view path, Vector3 position, Quaternion rotation, Transform* parent) {
  return InstantiateWithPose(path, parent, &position, &rotation);
}

}  // namespace engine
