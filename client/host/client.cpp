#include "client/host/client.hpp"

#include <string>
#include <utility>

#include "client/services/service_hosts.hpp"
#include "engine/tween/tween.hpp"
#include "framework/util/extensions.hpp"

namespace GameClient {

engine::GameObject* Client::CreateObject() {
  engine::GameObject* object = engine::GameObject::Create(OBJECT_NAME);
  if (object) engine::DontDestroyOnLoad(object);
  return object;
}

bool Client::IsInited() {
  Client* client = Ins();
  return client && client->Inited;
}

void Client::Awake() {
  Singleton::Awake();
  Config = ClientConfig::Load();
}

void Client::AddModules() {
  AddModule(Native);
  AddModule(Event);
  AddModule(Ads);
  AddModule(Analytcs);
  AddModule(Login);
  AddModule(Notification);
}

void Client::Init(std::function<void()> cb) {
  if (initStarted_) {
    engine::Log::Error("Client.Init: the client host is already initialised");
    return;
  }
  initStarted_ = true;
  engine::Log::Info("客户端开始初始化");
  ServiceHosts::LoadOverrides();
  AddModules();

  // The chain can outlive the host (a module may answer after a restart): every step checks
  // that the host still lives.
  engine::Ref<Client> self(this);
  AsyncExt::ForEachAsync(
      modList_,
      [self](BaseModule* module, AsyncExt::Continuation next) {
        if (self) module->Init(std::move(next));
      },
      [self, cb = std::move(cb)] {
        if (!self) return;
        const std::vector<BaseModule*> modules = self->modList_;
        for (BaseModule* module : modules) module->Ready();
        engine::Log::Info("客户端初始化结束");
        if (cb) cb();
        if (Client* client = self.Get()) client->Inited = true;
      });
}

void Client::Destroy() { engine::Destroy(gameObject()); }

void Client::OnApplicationPause(bool paused) {
  if (!IsInited() || Ins() != this || !Notification) return;
  if (paused)
    Notification->Register();
  else
    Notification->Clean();
}

void Client::OnDestroy() {
  // Whatever happens in the modules' destroy steps, nothing reaches this host's
  // configuration any more once it is gone.
  struct ReleaseConfig {
    Client* host;
    ~ReleaseConfig() { host->Config.reset(); }
  } releaseConfig{this};
  const std::vector<BaseModule*> modules = modList_;
  for (BaseModule* module : modules) module->Destroy();
  Singleton::OnDestroy();
}

void Client::RestartGame() {
  for (int i = 0; i < engine::SceneManager::sceneCount(); ++i) {
    for (engine::GameObject* root : engine::SceneManager::GetSceneAt(i).GetRootGameObjects()) {
      engine::Log::Info(root->name());
      engine::Destroy(root);
    }
  }
  // Tweens of the objects just given up would otherwise run on into the next scene.
  engine::Tweens::Clear();
  for (engine::GameObject* root : engine::SceneManager::PersistentScene().GetRootGameObjects()) {
    engine::Log::Info(root->name());
    engine::Destroy(root);
  }
  engine::SceneManager::LoadScene(MAIN_SCENE);
}

}  // namespace GameClient
