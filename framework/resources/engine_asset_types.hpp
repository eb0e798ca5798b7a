#pragma once
// The engine's asset types that load by resource path (module-private): sprites, textures,
// sprite atlases, fonts and audio clips, from the shipped resources and from bundles; and the
// framework's own sprite-atlas data asset.

#include <functional>
#include <string>
#include <typeindex>

#include "framework/resources/res_object.hpp"

namespace VelPlugin::Update::detail {

using AddResType = std::function<void(std::string name, std::type_index cppType, ResType::ShippedLoader shipped,
                                       ResType::BundleLoader bundle)>;

// Hands each engine asset type to `add`, in the order an untyped load tries them.
void AddEngineAssetTypes(const AddResType& add);

// Hands the sprite-atlas data asset type "Atlas" (framework/resources/atlas.hpp) to `add`.
void AddAtlasType(const AddResType& add);

}  // namespace VelPlugin::Update::detail
