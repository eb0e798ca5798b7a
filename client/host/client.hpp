#pragma once
// Client: the persistent host of the client services. It owns the client configuration and
// six modules, made in this fixed order: Native, Event, Ads, Analytcs, Login, Notification.
//
//   Client::Create();                       // object "Client", kept across scene loads;
//                                           // the configuration is loaded inside this call
//   Client::Ins()->Init([] { ... });        // modules' Init one after another, then every
//                                           // Ready, then the callback, then Inited
//
// Init writes "客户端开始初始化", makes the modules and chains their Init: a module's onDone
// starts the next module's Init from inside that call, so a module that never calls it
// stops the chain for good. When the last module is done, Ready runs on every module in
// order, "客户端初始化结束" is written, the callback runs (Client::IsInited() is still false
// while it does) and Inited is set.
//
// After Init, the application going to the background schedules the notification module's
// repeating notifications and coming back clears them; before, both are ignored. Destroying
// the host object calls every module's Destroy in order and empties Ins. The host also hosts
// the client's timers and routines (Timer::Schedule(Client::Ins(), ...)).

#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "client/host/ads_module.hpp"
#include "client/host/analytcs_module.hpp"
#include "client/host/base_module.hpp"
#include "client/host/client_config.hpp"
#include "client/host/event_module.hpp"
#include "client/host/login_module.hpp"
#include "client/host/native_module.hpp"
#include "client/host/notification_module.hpp"
#include "engine/core/engine.hpp"
#include "framework/util/singleton.hpp"

namespace GameClient {

class Client : public Singleton<Client> {
 public:
  static constexpr const char* OBJECT_NAME = "Client";
  static constexpr const char* MAIN_SCENE = "Main";

  // Makes the persistent object "Client" with the host on it; the host is Ins() from then on.
  // Null (logged) when no engine runs. T is Client or a host derived from it.
  template <class T = Client>
  static T* Create() {
    static_assert(std::is_base_of_v<Client, T>);
    engine::GameObject* object = CreateObject();
    return object ? object->AddComponent<T>() : nullptr;
  }

  // True when a live host exists and has finished Init.
  static bool IsInited();

  // Makes and initialises the modules; `cb` may be empty. A host initialises once: a second
  // call is refused with an error line.
  void Init(std::function<void()> cb);

  // Destroys the host's object at the end of the frame (the destroy steps run then).
  void Destroy();

  // Tears down every scene object, the persistent ones included, and loads the scene "Main",
  // whose start-up object makes a new host.
  void RestartGame();

  bool Inited = false;
  std::unique_ptr<ClientConfig> Config;
  NativeModule* Native = nullptr;
  EventModule* Event = nullptr;
  AdsModule* Ads = nullptr;
  AnalytcsModule* Analytcs = nullptr;
  LoginModule* Login = nullptr;
  NotificationModule* Notification = nullptr;

  // The modules in creation order.
  const std::vector<BaseModule*>& modList() const { return modList_; }

 protected:
  void Awake() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

  // Makes the modules in their fixed order. A derived host may make other module types in
  // their place (tests do).
  virtual void AddModules();

  // Makes one module of type T, stores it in `field` and appends it to the module list. A
  // module that is a component is added to the host's object; any other is owned by the host.
  template <class T, class F>
  void AddModule(F*& field) {
    static_assert(std::is_base_of_v<F, T> && std::is_base_of_v<BaseModule, T>);
    T* module = nullptr;
    if constexpr (std::is_base_of_v<engine::Component, T>) {
      module = gameObject()->AddComponent<T>();
    } else {
      auto owned = std::make_unique<T>();
      module = owned.get();
      ownedModules_.push_back(std::move(owned));
    }
    field = module;
    if (module) modList_.push_back(module);
  }
  template <class F>
  void AddModule(F*& field) {
    AddModule<F, F>(field);
  }

 private:
  static engine::GameObject* CreateObject();

  bool initStarted_ = false;
  std::vector<BaseModule*> modList_;
  std::vector<std::unique_ptr<BaseModule>> ownedModules_;
};

}  // namespace GameClient
