#include "client/update/update_manager.hpp"

namespace VelPlugin::Update {

namespace {
engine::Ref<UpdateManager>& Instance() {
  static engine::Ref<UpdateManager> instance;
  return instance;
}
}  // namespace

UpdateManager* UpdateManager::Ins() {
  if (UpdateManager* live = Instance().Get()) return live;
  engine::GameObject* object = engine::GameObject::Create(OBJECT_NAME);
  if (!object) return nullptr;
  engine::DontDestroyOnLoad(object);
  UpdateManager* manager = object->AddComponent<UpdateManager>();
  Instance() = manager;
  return manager;
}

void UpdateManager::Init(std::int32_t versionCode) { versionCode_ = versionCode; }

void UpdateManager::OnDestroy() {
  if (Instance().Get() == this) Instance().Reset();
}

}  // namespace VelPlugin::Update
