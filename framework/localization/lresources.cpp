/*
 * Runs each request against the current language's path and repeats it with the plain path when
 * the first try brings nothing usable. The synchronous calls do this in sequence; the asynchronous
 * ones start the second load from the callback of the first. For assets and files an empty result
 * triggers the second try, for streaming reads a missing read or an error text does.
 */
#include "framework/localization/lresources.hpp"

#include <utility>

namespace VelPlugin::Localization {

using Update::UResources;

LResources::ResObject LResources::Load(std::string_view path, const ResType* type) {
  if (ResObject localized = UResources::Load(Localization::ConvertAssetPath(path), type)) return localized;
  return UResources::Load(path, type);
}

void LResources::LoadAsync(std::string_view path, const ResType* type, Update::LoadCallback onDone) {
  // The callback owns a copy of the path, because the caller's view may be gone when it runs.
  // `type` is kept as a bare pointer and must stay valid until then.
  UResources::LoadAsync(Localization::ConvertAssetPath(path), type,
                        [plain = std::string(path), type, onDone = std::move(onDone)](ResObject result) mutable {
                          if (result) {
                            if (onDone) onDone(std::move(result));
                            return;
                          }
                          // Only one branch is reached per load, so onDone can be moved away in
                          // either.
                          UResources::LoadAsync(plain, type, std::move(onDone));
                        });
}

namespace {
// The null test comes first, so a missing read counts as a failed one and is not dereferenced.
bool ReadOk(const engine::WebRequestPtr& read) { return read && read->Error().empty(); }
}  // namespace

engine::WebRequestPtr LResources::LoadStreamingAsset(std::string_view path) {
  engine::WebRequestPtr localized = UResources::LoadStreamingAsset(Localization::ConvertAssetPath(path));
  if (ReadOk(localized)) return localized;
  return UResources::LoadStreamingAsset(path);
}

void LResources::LoadStreamingAssetAsync(std::string_view path, Update::WebCallback onDone) {
  UResources::LoadStreamingAssetAsync(
      Localization::ConvertAssetPath(path),
      [plain = std::string(path), onDone = std::move(onDone)](engine::WebRequestPtr read) mutable {
        if (ReadOk(read)) {
          if (onDone) onDone(std::move(read));
          return;
        }
        UResources::LoadStreamingAssetAsync(plain, std::move(onDone));
      });
}

std::optional<Update::FileInfo> LResources::ReqFile(std::string_view path) {
  if (auto localized = UResources::ReqFile(Localization::ConvertAssetPath(path))) return localized;
  return UResources::ReqFile(path);
}

}  // namespace VelPlugin::Localization
