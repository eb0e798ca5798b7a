#pragma once
// Loaded objects of the resource manager and the types they can have.
//
// A ResObject is one shared, immutable loaded object of a registered ResType (a text asset, an
// image, an object template, or a type a module registers). The built-in types, in the order an
// untyped load tries them: ObjectTemplate, TextAsset, Image, then the engine's assets: Sprite,
// Texture2D, SpriteAtlas, Font (engine/render) and AudioClip (engine/audio), and last the
// framework's sprite-atlas data asset Atlas (framework/resources/atlas.hpp). ObjectTemplate
// comes only from the templates registered in code (engine/core/templates.hpp): downloaded
// bundles carry data, never templates, so it has no bundle loader.
//
// The engine's assets from a bundle: a Sprite or Texture2D is the whole of the image named by
// the asset's name, a SpriteAtlas the image entries "<name>/<sprite>.<ext>" directly inside the
// folder of that name (each a sprite named by its file name; the first of two equal names wins),
// a Font or AudioClip the font or sound file of that name. Shipped, they come from
// the engine's own caches (Sprites, Font::Load, AudioClips), so one path gives one object.
//
// Other modules make their asset types loadable by path by registering them with a loader for
// the shipped resources and one for bundles (ResTypes::Register), for example sprites, atlases,
// fonts and audio clips built from the bytes or images the engine's asset layer reads.

#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/assets/bundle.hpp"
#include "engine/assets/image.hpp"
#include "engine/assets/resources.hpp"

namespace engine {
class Font;
class GameObject;
class Sprite;
class Texture2D;
class Transform;
}  // namespace engine

namespace VelPlugin::Update {

class ResType;

// How a loaded T is handed out. Loaded data is shared and read only (a const T). The engine's
// live objects are handed out as the engine shares them, changeable, so they plug into its
// renderers and texts: a sprite, a texture (its pixels can be set and applied) and a font (its
// glyph atlas grows as texts ask for characters). Their loaders make them as such.
template <class T>
struct ResAccess {
  using type = const T;
};
template <>
struct ResAccess<engine::Sprite> {
  using type = engine::Sprite;
};
template <>
struct ResAccess<engine::Texture2D> {
  using type = engine::Texture2D;
};
template <>
struct ResAccess<engine::Font> {
  using type = engine::Font;
};
template <class T>
using ResPtr = std::shared_ptr<typename ResAccess<T>::type>;

// Raised when a loaded object is asked for as a type it does not have.
class ResCastError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ResObject {
 public:
  ResObject() = default;
  template <class T>
  ResObject(std::shared_ptr<const T> object, const ResType* type)
      : object_(std::move(object)), cppType_(typeid(T)), type_(object_ ? type : nullptr) {
    if (!object_) cppType_ = typeid(void);
  }

  explicit operator bool() const { return static_cast<bool>(object_); }
  // The registered type, or null for none.
  const ResType* type() const { return type_; }
  // The type's name ("TextAsset"), or "none".
  std::string_view typeName() const;
  template <class T>
  bool Is() const {
    return object_ && cppType_ == std::type_index(typeid(T));
  }
  // The object as T (see ResAccess); null for none; ResCastError when it holds another type.
  template <class T>
  ResPtr<T> As() const {
    if (!object_) return nullptr;
    if (!Is<T>()) ThrowCast(typeid(T).name());
    return Cast<T>();
  }
  // The object as T, or null when it is none or of another type.
  template <class T>
  ResPtr<T> TryAs() const {
    return Is<T>() ? Cast<T>() : nullptr;
  }
  // The same object (not merely an equal one).
  friend bool operator==(const ResObject& a, const ResObject& b) { return a.object_ == b.object_; }

 private:
  [[noreturn]] void ThrowCast(const char* target) const;
  // The objects whose access is changeable were made changeable by their loaders
  // (engine_asset_types.cpp), never as const objects, so giving the constness back is sound.
  template <class T>
  ResPtr<T> Cast() const {
    return std::const_pointer_cast<typename ResAccess<T>::type>(std::static_pointer_cast<const T>(object_));
  }
  std::shared_ptr<const void> object_;
  std::type_index cppType_ = typeid(void);
  const ResType* type_ = nullptr;
};

class ResType {
 public:
  using ShippedLoader = std::function<ResObject(const ResType& self, std::string_view path)>;
  // `name` is the asset's name: the last component of the resource path.
  using BundleLoader = std::function<ResObject(const ResType& self, const engine::Bundle& bundle, std::string_view name)>;

  ResType(std::string name, std::type_index cppType, ShippedLoader shipped, BundleLoader bundle)
      : name_(std::move(name)), cppType_(cppType), shipped_(std::move(shipped)), bundle_(std::move(bundle)) {}

  const std::string& name() const { return name_; }
  std::type_index cppType() const { return cppType_; }
  // None when the shipped resources have no such object at `path`.
  ResObject LoadShipped(std::string_view path) const;
  // None when the bundle holds no such asset, or the type never comes from bundles.
  ResObject LoadFromBundle(const engine::Bundle& bundle, std::string_view name) const;

 private:
  std::string name_;
  std::type_index cppType_;
  ShippedLoader shipped_;
  BundleLoader bundle_;
};

// The registry of types (process-wide, main thread). The built-in types are there from the
// first use.
class ResTypes {
 public:
  // Registers a type after those already known; a C++ type registered again replaces its
  // loaders (with a warning). The returned type lives for the process.
  static const ResType& Register(std::string name, std::type_index cppType, ResType::ShippedLoader shipped,
                                 ResType::BundleLoader bundle);
  // The type registered for a C++ type, or null.
  static const ResType* Find(std::type_index cppType);
  template <class T>
  static const ResType* Of() {
    return Find(typeid(T));
  }
  // Every type in the order an untyped load tries them.
  static std::vector<const ResType*> All();
};

// A text asset: a table, a JSON file, any text or bytes.
class TextAsset {
 public:
  TextAsset(std::string name, std::string content) : name_(std::move(name)), content_(std::move(content)) {}
  const std::string& name() const { return name_; }
  // The content as text (its bytes as they stand, normally UTF-8).
  const std::string& text() const { return content_; }
  std::span<const std::uint8_t> bytes() const {
    return {reinterpret_cast<const std::uint8_t*>(content_.data()), content_.size()};
  }

 private:
  std::string name_;
  std::string content_;
};

// An object template registered in code, found by path (letter case ignored).
class ObjectTemplate {
 public:
  explicit ObjectTemplate(std::string path) : path_(std::move(path)) {}
  // The path as registered.
  const std::string& path() const { return path_; }
  // A new object tree from the template (engine::Instantiate).
  engine::GameObject* Instantiate(engine::Transform* parent = nullptr) const;

 private:
  std::string path_;
};

}  // namespace VelPlugin::Update
