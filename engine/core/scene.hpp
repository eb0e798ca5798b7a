#pragma once
// Scenes: registered by name with a builder function that creates the scene's objects.
// LoadSceneAsync loads in single mode over frames: when the load activates (see engine.hpp),
// every root object of the loaded scenes is destroyed except the persistent ones
// (DontDestroyOnLoad), the builder runs, the Awake and OnEnable hooks of the whole new scene run,
// and the new scene becomes the active one.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

namespace detail {
struct SceneLoad;
}

// A value handle to a scene; invalid once the scene is unloaded.
class Scene {
 public:
  Scene() = default;
  explicit Scene(int handle) : handle_(handle) {}
  bool IsValid() const;
  int handle() const { return handle_; }
  const std::string& name() const;
  bool isLoaded() const;
  int rootCount() const;
  // Root objects in order (children come with their roots).
  std::vector<GameObject*> GetRootGameObjects() const;
  friend bool operator==(const Scene& a, const Scene& b) { return a.handle_ == b.handle_; }

 private:
  int handle_ = 0;
};

// The progress of an asynchronous scene load. An empty operation (valid() false) stands for a
// load that was refused: it never reports done.
class AsyncOperation {
 public:
  AsyncOperation() = default;
  bool valid() const { return static_cast<bool>(load_); }
  bool isDone() const;
  float progress() const;  // 0 .. 1; 1 once done

 private:
  friend class SceneManager;
  friend class Engine;
  explicit AsyncOperation(std::shared_ptr<detail::SceneLoad> load) : load_(std::move(load)) {}
  std::shared_ptr<detail::SceneLoad> load_;
};

using SceneBuilder = std::function<void()>;

class SceneManager {
 public:
  // Registry shared by every engine of the process. Registering a name again replaces the
  // builder (with a warning).
  static void RegisterScene(std::string name, SceneBuilder builder);
  static bool UnregisterScene(std::string_view name);
  static bool IsRegistered(std::string_view name);

  // Single mode. An unregistered name: an error line and an empty operation.
  static AsyncOperation LoadSceneAsync(std::string_view name);
  // The same, activating at the end of the current frame; false for an unregistered name.
  static bool LoadScene(std::string_view name);

  static Scene GetActiveScene();
  static int sceneCount();  // loaded scenes, without the persistent one
  static Scene GetSceneAt(int index);
  static Scene GetSceneByName(std::string_view name);
  // The scene that holds persistent objects ("DontDestroyOnLoad").
  static Scene PersistentScene();
  // Frames from a LoadSceneAsync call to its activation (default 2; at least 1).
  static void SetLoadFrames(int frames);

  // Scene-loaded listeners of the running engine: called, in the order they were added, each
  // time a load has activated, after the new scene's Awake and OnEnable hooks and before its
  // Start. A listener added or removed during the call takes effect from the next load; an
  // exception from a listener is logged and the others still run. Returns the id that
  // RemoveSceneLoaded takes, or 0 (logged) when no engine runs.
  static int AddSceneLoaded(std::function<void(Scene)> listener);
  // False when no listener has that id.
  static bool RemoveSceneLoaded(int id);
};

}  // namespace engine
