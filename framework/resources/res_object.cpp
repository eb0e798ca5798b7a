/*
 * Keeps the process-wide table of loadable asset types and runs their loaders. A type is found by
 * its C++ type or taken in table order; its loader then gets that type as first argument and wraps
 * what it finds in a ResObject pointing back at it. An empty ResObject means nothing was found, at
 * every step. The table is built on first access, so the built-in types are entered before any
 * registration from outside.
 */
#include "framework/resources/res_object.hpp"

#include <map>

#include "engine/core/log.hpp"
#include "engine/core/templates.hpp"
#include "framework/resources/engine_asset_types.hpp"

namespace VelPlugin::Update {

std::string_view ResObject::typeName() const { return type_ ? std::string_view(type_->name()) : "none"; }

// As calls this only for a non-empty object of another type. The target is the compiler's own type
// name, so the message may show it in mangled form.
void ResObject::ThrowCast(const char* target) const {
  throw ResCastError("Cannot cast the loaded " + std::string(typeName()) + " to " + target);
}

// The test is needed because calling an empty std::function throws std::bad_function_call; a type
// without a loader simply finds nothing.
ResObject ResType::LoadShipped(std::string_view path) const { return shipped_ ? shipped_(*this, path) : ResObject(); }

ResObject ResType::LoadFromBundle(const engine::Bundle& bundle, std::string_view name) const {
  return bundle_ ? bundle_(*this, bundle, name) : ResObject();
}

engine::GameObject* ObjectTemplate::Instantiate(engine::Transform* parent) const {
  return engine::Instantiate(path_, parent);
}

namespace {

std::string LastComponent(std::string_view path) {
  // "Atlas/ItemIcon" gives "ItemIcon"; a path without a slash is returned whole.
  const auto slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

struct Registry {
  // Stable addresses: types are handed out by reference.
  std::vector<std::unique_ptr<ResType>> types;

  Registry() {
    Add("ObjectTemplate", typeid(ObjectTemplate),
        [](const ResType& self, std::string_view path) {
          std::string canonical = engine::Templates::CanonicalPath(path);
          if (canonical.empty()) return ResObject();
          return ResObject(std::make_shared<const ObjectTemplate>(std::move(canonical)), &self);
        },
        nullptr);
    Add("TextAsset", typeid(TextAsset),
        [](const ResType& self, std::string_view path) {
          auto text = engine::Resources::LoadText(path);
          if (!text) return ResObject();
          return ResObject(std::make_shared<const TextAsset>(LastComponent(path), std::move(*text)), &self);
        },
        [](const ResType& self, const engine::Bundle& bundle, std::string_view name) {
          auto text = bundle.LoadText(name);
          if (!text) return ResObject();
          return ResObject(std::make_shared<const TextAsset>(std::string(name), std::move(*text)), &self);
        });
    Add("Image", typeid(engine::Image),
        [](const ResType& self, std::string_view path) {
          auto image = engine::Resources::LoadImage(path);
          if (!image) return ResObject();
          return ResObject(std::make_shared<const engine::Image>(std::move(*image)), &self);
        },
        [](const ResType& self, const engine::Bundle& bundle, std::string_view name) {
          auto image = bundle.LoadImage(name);
          if (!image) return ResObject();
          return ResObject(std::make_shared<const engine::Image>(std::move(*image)), &self);
        });
    // These helpers must add through this callback: ResTypes::Register would call Get again while
    // its static registry is still being constructed, which is undefined behaviour.
    const detail::AddResType add = [this](std::string name, std::type_index cppType, ResType::ShippedLoader shipped,
                                          ResType::BundleLoader bundle) {
      Add(std::move(name), cppType, std::move(shipped), std::move(bundle));
    };
    detail::AddEngineAssetTypes(add);
    detail::AddAtlasType(add);
  }

  const ResType& Add(std::string name, std::type_index cppType, ResType::ShippedLoader shipped,
                     ResType::BundleLoader bundle) {
    for (auto& type : types) {
      // The C++ type is the key, not the name. Assigning into the existing entry keeps its place
      // in the order and its address, so pointers held by loaded objects stay valid.
      if (type->cppType() == cppType) {
        // The warning has to come before the assignment, which moves the name away.
        engine::Log::Warning("ResTypes: the type " + name + " was registered again; the new loaders replace it");
        *type = ResType(std::move(name), cppType, std::move(shipped), std::move(bundle));
        return *type;
      }
    }
    types.push_back(std::make_unique<ResType>(std::move(name), cppType, std::move(shipped), std::move(bundle)));
    return *types.back();
  }

  static Registry& Get() {
    static Registry registry;
    return registry;
  }
};

}  // namespace

const ResType& ResTypes::Register(std::string name, std::type_index cppType, ResType::ShippedLoader shipped,
                                  ResType::BundleLoader bundle) {
  return Registry::Get().Add(std::move(name), cppType, std::move(shipped), std::move(bundle));
}

const ResType* ResTypes::Find(std::type_index cppType) {
  for (auto& type : Registry::Get().types)
    if (type->cppType() == cppType) return type.get();
  return nullptr;
}

std::vector<const ResType*> ResTypes::All() {
  // The list is a snapshot: its pointers stay valid, but types registered later are not in it.
  std::vector<const ResType*> out;
  for (auto& type : Registry::Get().types) out.push_back(type.get());
  return out;
}

}  // namespace VelPlugin::Update
