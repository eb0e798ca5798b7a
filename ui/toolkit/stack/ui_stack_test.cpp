#include "ui/toolkit/stack/ui_stack_test.hpp"

namespace VelUI {

UIStackTest* UIStackTest::Find() {
  for (int i = 0; i < engine::SceneManager::sceneCount(); ++i)
    for (engine::GameObject* root : engine::SceneManager::GetSceneAt(i).GetRootGameObjects())
      if (auto* stack = root->GetComponentInChildren<UIStackTest>()) return stack;
  for (engine::GameObject* root : engine::SceneManager::PersistentScene().GetRootGameObjects())
    if (auto* stack = root->GetComponentInChildren<UIStackTest>()) return stack;
  return nullptr;
}

}  // namespace VelUI
