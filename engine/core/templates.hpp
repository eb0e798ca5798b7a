#pragma once
// Object templates: builder functions registered under a path ("UI/BaseDialog",
// "Bullets/Bullet_1"); lookup ignores letter case. Instantiate builds the whole tree first and
// then runs Awake and OnEnable across it (parents before children, components in order) before
// it returns.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/quaternion.hpp"
#include "engine/math/vector.hpp"

namespace engine {

class GameObject;
class Transform;

// Fills `root` (already created, named after the last part of the path): components,
// children, tags. Hooks do not run during the build: an object created or instantiated inside a
// builder (a nested template too) wakes with the outer tree when the outermost build ends.
//
// Registering from a static TemplateRegistration works only when the object file is linked in;
// a module in a static library registers its templates from a function that its start-up calls.
using TemplateBuilder = std::function<void(GameObject& root)>;

class Templates {
 public:
  // Shared by every engine of the process. Registering a path again replaces the builder
  // (with a warning).
  static void Register(std::string path, TemplateBuilder builder);
  static bool Unregister(std::string_view path);
  static bool Contains(std::string_view path);
  // The path as registered, or empty.
  static std::string CanonicalPath(std::string_view path);
  static std::vector<std::string> Paths();
};

// Registers a template at static initialisation: `static engine::TemplateRegistration r{...};`
struct TemplateRegistration {
  TemplateRegistration(std::string path, TemplateBuilder builder) { Templates::Register(std::move(path), std::move(builder)); }
};

// A new object tree from the template at `path`, under `parent` when given (else at the root
// of the active scene). An unregistered path: an error line and nullptr.
GameObject* Instantiate(std::string_view path, Transform* parent = nullptr);
// The same with the root placed at a world position and rotation before its hooks run (the
// template's own scale is kept).
GameObject* Instantiate(std::string_view path, Vector3 position, Quaternion rotation,
                        Transform* parent = nullptr);

}  // namespace engine
