#pragma once
// UResources: the static facade of the resource manager (ResManager::Ins()); see
// res_manager.hpp for what each operation does. Without a running engine there is no manager:
// the loads give none, the asynchronous forms call back at once with none (or false), and the
// web reads give none.

#include <memory>
#include <optional>
#include <string_view>

#include "framework/resources/res_manager.hpp"

namespace VelPlugin::Update {

class UResources {
 public:
  static ResObject Load(std::string_view path) { return Load(path, nullptr); }
  static ResObject Load(std::string_view path, const ResType* type);
  // The object as T (const unless ResAccess says otherwise): null when there is none;
  // ResCastError when the object found has another type (only a cached object can, since the
  // cache is keyed by path alone).
  template <class T>
  static ResPtr<T> Load(std::string_view path) {
    return Load(path, TypeOf<T>()).template As<T>();
  }

  static void LoadAsync(std::string_view path, LoadCallback onDone) { LoadAsync(path, nullptr, std::move(onDone)); }
  static void LoadAsync(std::string_view path, const ResType* type, LoadCallback onDone);
  // Fixes the type asked for; the callback still takes the loaded object.
  template <class T>
  static void LoadAsync(std::string_view path, LoadCallback onDone) {
    LoadAsync(path, TypeOf<T>(), std::move(onDone));
  }

  static bool ReqScene(std::string_view path);
  static void ReqSceneAsync(std::string_view path, SceneCallback onDone);
  static std::optional<FileInfo> ReqFile(std::string_view path);

  static engine::WebRequestPtr LoadStreamingAsset(std::string_view path);
  static void LoadStreamingAssetAsync(std::string_view path, WebCallback onDone);

  static engine::WebRequestPtr LoadAsset(std::string_view dir, std::string_view url);
  static void LoadAssetAsync(std::string_view dir, std::string_view url, WebCallback onDone);
  static bool SaveAsset(std::string_view dir, std::string_view url, const engine::WebRequestPtr& www);
  static bool RemoveAsset(std::string_view dir, std::string_view url);

 private:
  // The registered type of T; ResCastError for a type nobody registered.
  template <class T>
  static const ResType* TypeOf() {
    const ResType* type = ResTypes::Of<T>();
    if (!type) ThrowUnregistered(typeid(T).name());
    return type;
  }
  [[noreturn]] static void ThrowUnregistered(const char* name);
};

}  // namespace VelPlugin::Update
