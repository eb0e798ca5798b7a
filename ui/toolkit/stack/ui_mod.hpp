#pragma once
// UIMod: a screen stack that addresses its templates by resource name, loaded through LResources
// (the current language's folder first, then the plain path). UIMod<T>: a concrete stack with
// one static instance, T::Ins(), from the moment its object comes to life until it is
// destroyed. The game's two stacks derive from it (the screens' and the tips').
//
// UIMod<> (UIMod<void>) is the untyped stack every UIMod<T> derives from.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/resources/res_object.hpp"
#include "ui/toolkit/stack/ui_stack.hpp"

namespace VelUI {

template <typename T = void>
class UIMod;

template <>
class UIMod<void> : public UIStack {
 public:
  using Template = std::shared_ptr<const VelPlugin::Update::ObjectTemplate>;

  // The template of a name (language folder first, then the plain path), or none.
  static Template GetPrefab(std::string_view name);

  // Loads every name in order and overlays the templates found; a name without a template is
  // left out with an error line.
  virtual UIGroup* Overlay(const std::vector<std::string>& names, UIArgs args = {});
  // The same, as a new page covering the top one. `destroyBefore` has no effect.
  virtual UIGroup* Cover(const std::vector<std::string>& names, bool destroyBefore = false, UIArgs args = {});
  // An active instance of the named template from the pool, not put on the stack; the caller
  // owns it (and may return it with Despawn). None, with an error line, without a template.
  virtual engine::GameObject* Spawn(const std::string& name);

 private:
  std::vector<std::string> Load(const std::vector<std::string>& names) const;
};

template <typename T>
class UIMod : public UIMod<void> {
 public:
  // The stack of type T, or none.
  static T* Ins() { return ins_.Get(); }

 protected:
  void Awake() override {
    UIMod<void>::Awake();
    ins_ = engine::Ref<T>(static_cast<T*>(this));
  }
  void OnDestroy() override {
    if (ins_.Get() == static_cast<T*>(this)) ins_.Reset();
  }

 private:
  inline static engine::Ref<T> ins_;
};

}  // namespace VelUI
