/*
 * Forwards each static call to the one resource manager, asking for it anew every time and keeping
 * no state here. When there is no manager, each call turns that into its own empty result, so
 * callers need no separate check.
 */
#include "framework/resources/uresources.hpp"

namespace VelPlugin::Update {

void UResources::ThrowUnregistered(const char* name) {
  throw ResCastError(std::string("No resource type is registered for ") + name);
}

// An empty result does not tell a missing manager from a missing asset; the typed Load turns both
// into a null pointer.
ResObject UResources::Load(std::string_view path, const ResType* type) {
  ResManager* manager = ResManager::Ins();
  return manager ? manager->Load(path, type) : ResObject();
}

void UResources::LoadAsync(std::string_view path, const ResType* type, LoadCallback onDone) {
  // The callback is moved only in this branch, so the other one still holds it. There it runs
  // before LoadAsync returns, so whatever it uses must be ready beforehand.
  if (ResManager* manager = ResManager::Ins()) {
    manager->LoadAsync(path, type, std::move(onDone));
  } else if (onDone) {
    onDone(ResObject());
  }
}

bool UResources::ReqScene(std::string_view path) {
  ResManager* manager = ResManager::Ins();
  // The && stops at a null manager, so false covers both cases.
  return manager && manager->ReqScene(path);
}

void UResources::ReqSceneAsync(std::string_view path, SceneCallback onDone) {
  if (ResManager* manager = ResManager::Ins()) {
    manager->ReqSceneAsync(path, std::move(onDone));
  } else if (onDone) {
    onDone(false);
  }
}

std::optional<FileInfo> UResources::ReqFile(std::string_view path) {
  ResManager* manager = ResManager::Ins();
  return manager ? manager->ReqFile(path) : std::nullopt;
}

engine::WebRequestPtr UResources::LoadStreamingAsset(std::string_view path) {
  ResManager* manager = ResManager::Ins();
  // Null here is not a failed read, which comes back as a request with an error text; test the
  // pointer first.
  return manager ? manager->LoadStreamingAsset(path) : nullptr;
}

void UResources::LoadStreamingAssetAsync(std::string_view path, WebCallback onDone) {
  if (ResManager* manager = ResManager::Ins()) {
    manager->LoadStreamingAssetAsync(path, std::move(onDone));
  } else if (onDone) {
    onDone(nullptr);
  }
}

engine::WebRequestPtr UResources::LoadAsset(std::string_view dir, std::string_view url) {
  ResManager* manager = ResManager::Ins();
  return manager ? manager->LoadAsset(dir, url) : nullptr;
}

void UResources::LoadAssetAsync(std::string_view dir, std::string_view url, WebCallback onDone) {
  if (ResManager* manager = ResManager::Ins()) {
    manager->LoadAssetAsync(dir, url, std::move(onDone));
  } else if (onDone) {
    onDone(nullptr);
  }
}

bool UResources::SaveAsset(std::string_view dir, std::string_view url, const engine::WebRequestPtr& www) {
  ResManager* manager = ResManager::Ins();
  return manager && manager->SaveAsset(dir, url, www);
}

bool UResources::RemoveAsset(std::string_view dir, std::string_view url) {
  ResManager* manager = ResManager::Ins();
  return manager && manager->RemoveAsset(dir, url);
}

}  // namespace VelPlugin::Update
