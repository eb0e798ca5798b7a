#pragma once
// Services: the registry of the game's services. Every member is static; the first use of any
// of them runs the registry's set-up once:
//   1. the persistent object "Services[auto]" with the Services component on it (Ins), the
//      host of the services' routines and timers;
//   2. the services, each made, stored in its member (before its Init runs, so Init and what
//      it calls can reach it and every earlier service), initialised and appended to
//      ServiceList, in this fixed order: Common, Driver, Package, LeaderBoard, DropItems,
//      GameConfigLoader, then Guide while the basic tutorial is not done.
// A service whose Init raises is logged, and its member then holds a new, empty service of its
// kind that is never initialised and reads as not Available: nothing half-read stays reachable.
// Neither is in ServiceList (so nothing is saved over the stored state that failed to read),
// and the services after it are still made.
//
// The registry saves every service, in ServiceList order, when the application pauses (and
// then commits the encrypted store to disk) and when it quits; resuming saves nothing.
// Main thread only.

#include <exception>
#include <functional>
#include <string>
#include <typeinfo>
#include <memory>
#include <vector>

#include "engine/core/engine.hpp"
#include "framework/json/json_token.hpp"
#include "game/data/service.hpp"

class GameConfigLoader;
class DropItemsService;
namespace UI {
class CommonService;
class DriverService;
class LeaderBoardService;
class PackageService;
class GuideService;
}  // namespace UI

namespace UI {

class Services : public engine::Behaviour {
 public:
  static constexpr const char* OBJECT_NAME = "Services[auto]";

  // Runs the set-up when it has not run yet; after a restart of the game that removed the
  // registry's object, makes that object again (the services stay as they are).
  static void LoadServices();
  // Calls Save on every service of ServiceList in order; a Save that raises is logged and the
  // later services are still saved.
  static void SaveServices();
  // Starts a routine on the registry's object (an empty handle when that object is gone).
  static engine::RoutineHandle StartCoroutineByThis(engine::Routine routine);
  // Stops a routine started there; an empty handle is ignored.
  static void Stop(const engine::RoutineHandle& handle);

  // The registry's component, the host of the services' routines and timers.
  static Services* Ins();
  static CommonService* Common();
  static DriverService* Driver();
  static PackageService* Package();
  static LeaderBoardService* LeaderBoard();
  static ::DropItemsService* DropItems();
  static ::GameConfigLoader* GameConfigLoader();
  // None when the basic tutorial was already done at start-up.
  static GuideService* Guide();
  // Every service made, in creation order.
  static const std::vector<IService*>& ServiceList();

  // Makes a T, stores it in `field`, runs its Init and appends it to ServiceList (see above).
  template <class T>
  static void AddService(T*& field);

  // Forgets the services and the registry's object, so the next use sets up again (tests; a
  // fresh engine).
  static void Reset();

 protected:
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 private:
  struct Registry;
  static Registry& State();
  static Registry& SetUp();
  static void MakeHost();
  static void Keep(std::unique_ptr<IService> service);
  static void Append(IService* service);
};

template <class T>
void Services::AddService(T*& field) {
  auto service = std::make_unique<T>();
  field = service.get();
  Keep(std::move(service));
  try {
    field->Init();
  } catch (const std::exception& error) {
    engine::Log::Exception("A service failed to start (" + VelPlugin::Data::Json::detail::TypeName(typeid(T)) +
                           "): " + error.what());
    // The half-made service stays owned (what its Init handed out keeps pointing at a live
    // object) but is no longer reachable through the registry.
    auto empty = std::make_unique<T>();
    empty->MarkUnavailable();
    field = empty.get();
    Keep(std::move(empty));
    return;
  }
  Append(field);
}

}  // namespace UI
