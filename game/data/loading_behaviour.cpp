/*
 * Runs a scene change as a routine that checks the load once a frame, with a stored callback on
 * either side.
 */
#include "game/data/loading_behaviour.hpp"

#include <utility>

void LoadingBehaviour::LoadingScene(std::string_view sceneLoad, Callback onStart, Callback onFinish) {
  OnStartLoading = std::move(onStart);
  OnFinishLoading = std::move(onFinish);
  // The name is copied into a string because the routine outlives this call, and the caller's view
  // may be gone by then.
  StartRoutine(LoadingTime(std::string(sceneLoad)));
}

engine::Routine LoadingBehaviour::LoadingTime(std::string sceneLoad) {
  if (OnStartLoading) {
    // Cleared before it runs, so a callback that starts another load keeps that one's callback.
    Callback start = std::exchange(OnStartLoading, nullptr);
    start();
  }
  const engine::AsyncOperation operation = engine::SceneManager::LoadSceneAsync(sceneLoad);
  while (true) {
    if (operation.isDone()) {
      if (OnFinishLoading) {
        Callback finish = std::exchange(OnFinishLoading, nullptr);
        finish();
      }
      co_return;
    }
    co_await engine::Wait::NextFrame();
  }
}
