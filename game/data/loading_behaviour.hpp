#pragma once
// LoadingBehaviour: every change of scene goes through it. It loads the new scene
// asynchronously (replacing every loaded scene) with a callback before the load starts and
// another once the load is done; each callback runs at most once. It lives on a persistent
// object, so its routine outlives the change of scene; it is reached through Ins().

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/engine.hpp"
#include "framework/util/singleton.hpp"

class LoadingBehaviour : public Singleton<LoadingBehaviour> {
 public:
  using Callback = std::function<void()>;

  // Stores the callbacks (replacing any stored ones) and starts the loading routine for
  // `sceneLoad` on this component. `onStart` runs inside this call, before the load is asked
  // for; `onFinish` in the first frame in which the load is reported done. An unknown scene is
  // reported by the engine and `onFinish` never runs.
  void LoadingScene(std::string_view sceneLoad, Callback onStart = nullptr, Callback onFinish = nullptr);
  // The loading routine, unstarted.
  engine::Routine LoadingTime(std::string sceneLoad);

  Callback OnStartLoading;
  Callback OnFinishLoading;
};
