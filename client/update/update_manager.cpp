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

UpdateManager* UpdateManager::Live() { return Instance().Get(); }

void UpdateManager::Init(std::int32_t versionCode) { versionCode_ = versionCode; }

void UpdateManager::CheckUpdate(const std::string& url, VelPlugin::Data::Json::JObjectPtr customData,
                                IUpdateListener* listener) {
  Init(versionCode_);
  checkUpdateUrl_ = url;
  customData_ = std::move(customData);
  listener_ = listener;
  if (listener_) listener_->OnError("no update service is reachable: " + (url.empty() ? std::string("no address") : url));
}

void UpdateManager::GotoPatchUpdate() { engine::Log::Info("UpdateManager: no patches to download"); }

void UpdateManager::GoToMainUpdate() { engine::Log::Info("UpdateManager: no full package to open"); }

void UpdateManager::Withdraw(const IUpdateListener* listener) {
  if (listener && listener_ == listener) listener_ = nullptr;
}

void UpdateManager::OnDestroy() {
  if (Instance().Get() == this) Instance().Reset();
}

}  // namespace VelPlugin::Update
