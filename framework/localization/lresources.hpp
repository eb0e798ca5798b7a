#pragma once
// LResources: loads an asset from the current language's folder first and from its plain path
// when there is no localized copy. The localized path is Localization::ConvertAssetPath(path)
// ("en/UI/BaseDialog" under English), taken when the operation is called; under unkonwn it is
// the path itself, so both tries read the same path. Every load goes through UResources, so a
// downloaded patch of either copy comes before the shipped one.
//
// Main thread only; asynchronous loads answer on the main thread through the resource manager.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>

#include "framework/localization/localization.hpp"
#include "framework/resources/uresources.hpp"

namespace VelPlugin::Localization {

class LResources {
 public:
  using ResObject = Update::ResObject;
  using ResType = Update::ResType;

  // The localized copy, else the plain one, else none. A null type asks for any type.
  static ResObject Load(std::string_view path, const ResType* type);
  static ResObject Load(std::string_view path) { return Load(path, nullptr); }
  // As T (null for none; const unless Update::ResAccess says otherwise); an object of another
  // type raises ResCastError.
  template <class T>
  static Update::ResPtr<T> Load(std::string_view path) {
    if (auto localized = Update::UResources::Load<T>(Localization::ConvertAssetPath(path))) return localized;
    return Update::UResources::Load<T>(path);
  }

  // `onDone` is called exactly once: with the localized copy, else with the plain copy or none.
  static void LoadAsync(std::string_view path, const ResType* type, Update::LoadCallback onDone);
  static void LoadAsync(std::string_view path, Update::LoadCallback onDone) { LoadAsync(path, nullptr, std::move(onDone)); }
  // An unregistered T raises ResCastError, as UResources does.
  template <class T>
  static void LoadAsync(std::string_view path, Update::LoadCallback onDone) {
    const ResType* type = Update::ResTypes::Of<T>();
    if (!type) throw Update::ResCastError(std::string("No resource type is registered for ") + typeid(T).name());
    LoadAsync(path, type, std::move(onDone));
  }

  // The finished read of the localized streaming asset; when it has an error (or there is no
  // read), the read of the plain one with its own error.
  static engine::WebRequestPtr LoadStreamingAsset(std::string_view path);
  // `onDone` gets the localized read when it has no error, else the plain path's read.
  static void LoadStreamingAssetAsync(std::string_view path, Update::WebCallback onDone);

  // The downloaded file of the localized name, else of the plain name, else none.
  static std::optional<Update::FileInfo> ReqFile(std::string_view path);
};

}  // namespace VelPlugin::Localization
