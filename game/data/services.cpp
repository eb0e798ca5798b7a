/*
 * Creates the services on first use, hands out pointers to them and saves them when the
 * application pauses or quits. Every public accessor goes through SetUp, which fills one shared
 * Registry and afterwards just returns it. The Registry owns the services, while the component on
 * the host object runs routines and receives the engine's pause and quit calls. The host can
 * therefore be lost and made again without touching any service.
 */
#include "game/data/services.hpp"

#include <exception>
#include <string>
#include <typeinfo>

#include "framework/json/json_token.hpp"
#include "framework/security/player_prefs_aes.hpp"
#include "game/data/common_service.hpp"
#include "game/data/driver_service.hpp"
#include "game/data/drop_items_service.hpp"
#include "game/data/game_config_loader.hpp"
#include "game/data/leaderboard_service.hpp"
#include "game/data/package_service.hpp"
#include "game/data/record_reader.hpp"
#include "ui/screens/guide/guide_service.hpp"

namespace UI {

struct Services::Registry {
  bool setUp = false;
  // The engine may remove the object behind this, so Ins can return null after set-up, until
  // LoadServices makes the host again.
  engine::Ref<Services> ins;
  // Holds every service made, including one whose Init raised and its empty replacement; list
  // holds just those whose Init returned. With seven services and one failure, owned has eight
  // entries and list six.
  std::vector<std::unique_ptr<IService>> owned;
  std::vector<IService*> list;
  CommonService* common = nullptr;
  DriverService* driver = nullptr;
  PackageService* package = nullptr;
  LeaderBoardService* leaderBoard = nullptr;
  ::DropItemsService* dropItems = nullptr;
  ::GameConfigLoader* gameConfigLoader = nullptr;
  GuideService* guide = nullptr;
};

Services::Registry& Services::State() {
  // Built on the first call, so static initialisers elsewhere can use the registry whatever their
  // order.
  static Registry registry;
  return registry;
}

void Services::Keep(std::unique_ptr<IService> service) { State().owned.push_back(std::move(service)); }

void Services::Append(IService* service) { State().list.push_back(service); }

Services::Registry& Services::SetUp() {
  Registry& r = State();
  // A use from inside the set-up (a service's Init) sees what is made so far.
  if (r.setUp) return r;
  // Set before any service is made: an Init that calls an accessor comes back into SetUp and would
  // otherwise start the whole sequence again.
  r.setUp = true;
  game::data::GuardAgainstForeignKey();
  MakeHost();
  AddService(r.common);
  AddService(r.driver);
  AddService(r.package);
  AddService(r.leaderBoard);
  AddService(r.dropItems);
  AddService(r.gameConfigLoader);
  // Needs Common in place first. The pointer is not null even after a failed Init, because
  // AddService then stores an empty service. With the guide done, r.guide stays null.
  if (!r.common->IsGuideDone()) AddService(r.guide);
  return r;
}

void Services::MakeHost() {
  Registry& r = State();
  if (engine::GameObject* object = engine::GameObject::Create(OBJECT_NAME)) {
    engine::DontDestroyOnLoad(object);
    r.ins = object->AddComponent<Services>();
  }
}

void Services::LoadServices() {
  Registry& r = SetUp();
  // A restart of the game removes every object, this one too; the start-up brings it back so
  // the services are saved on pause and quit again.
  if (!r.ins) MakeHost();
}

void Services::SaveServices() {
  // A copy: a Save may reach the registry again.
  const std::vector<IService*> list = SetUp().list;
  for (IService* service : list) {
    try {
      service->Save();
    } catch (const std::exception& error) {
      engine::Log::Exception(std::string("A service failed to save: ") + error.what());
    }
  }
}

engine::RoutineHandle Services::StartCoroutineByThis(engine::Routine routine) {
  Services* host = Ins();
  if (!host) {
    engine::Log::Error("Services: no registry object to run the routine on");
    return {};
  }
  return host->StartRoutine(std::move(routine));
}

void Services::Stop(const engine::RoutineHandle& handle) {
  if (!handle) return;
  if (Services* host = Ins()) host->StopRoutine(handle);
}

Services* Services::Ins() { return SetUp().ins.Get(); }
CommonService* Services::Common() { return SetUp().common; }
DriverService* Services::Driver() { return SetUp().driver; }
PackageService* Services::Package() { return SetUp().package; }
LeaderBoardService* Services::LeaderBoard() { return SetUp().leaderBoard; }
::DropItemsService* Services::DropItems() { return SetUp().dropItems; }
::GameConfigLoader* Services::GameConfigLoader() { return SetUp().gameConfigLoader; }
GuideService* Services::Guide() { return SetUp().guide; }
const std::vector<IService*>& Services::ServiceList() { return SetUp().list; }

void Services::Reset() {
  Registry& r = State();
  if (Services* host = r.ins.Get()) engine::DestroyImmediate(host->gameObject());
  // Destroys the owned services, so pointers obtained earlier from the accessors dangle. The host
  // is removed first because this assignment also drops the registry's reference to it.
  r = Registry{};
}

void Services::OnApplicationPause(bool paused) {
  if (!paused) return;
  SaveServices();
  // What the services wrote must reach the disk while the application is in the background.
  VelPlugin::Security::PlayerPrefsAES::Flush();
}

void Services::OnApplicationQuit() { SaveServices(); }

}  // namespace UI
