/*
 * Builds the two scenes in code and hands their builders to the engine's scene manager. Both
 * builders run BuildCommon first, so the camera and UIRoot exist before the screen shell or the
 * battle's content. That content sits in a function-local static shared by SetPlayContent and
 * BuildPlay; each build of the scene reads whatever was set last.
 */
#include "game/data/scenes.hpp"

#include <functional>
#include <string>
#include <utility>

#include "engine/camera/camera.hpp"
#include "engine/core/engine.hpp"
#include "game/data/loading_behaviour.hpp"
#include "ui/screens/daily/daily_sign.hpp"
#include "ui/screens/kit/screen_shell.hpp"

namespace game::scenes {

namespace {

void BuildCommon() {
  engine::GameObject* camera = engine::GameObject::Create("Main Camera");
  camera->SetTag("MainCamera");
  camera->AddComponent<engine::Camera>()->SetOrthographic(true);
  engine::GameObject::Create("UIRoot");
}

void BuildMain() {
  BuildCommon();
  if (!LoadingBehaviour::Ins()) {
    engine::GameObject* loader = engine::GameObject::Create("LoadingBehaviour");
    engine::DontDestroyOnLoad(loader);
    loader->AddComponent<LoadingBehaviour>();
  }
  // The screens; the screen stack makes the start-up object when none lives.
  UI::ScreenShell::Build(true);
  engine::GameObject::Create("DailySign")->AddComponent<UI::DailySign>();
}

std::function<void()>& PlayContent() {
  static std::function<void()> content;
  return content;
}

void BuildPlay() {
  BuildCommon();
  // Calling an empty std::function throws, so unset content is skipped and the shell is still
  // built.
  if (PlayContent()) PlayContent()();
  UI::ScreenShell::Build(false);
}

}  // namespace

void SetPlayContent(std::function<void()> content) { PlayContent() = std::move(content); }

void RegisterGameScenes() {
  UI::ScreenShell::RegisterTemplates();
  // A name already registered keeps its first builder.
  if (!engine::SceneManager::IsRegistered(kMain)) engine::SceneManager::RegisterScene(std::string(kMain), BuildMain);
  if (!engine::SceneManager::IsRegistered(kPlay)) engine::SceneManager::RegisterScene(std::string(kPlay), BuildPlay);
}

}  // namespace game::scenes
