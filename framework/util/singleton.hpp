#pragma once
// Singleton<T>: a scene component of which one live instance is reached through T::Ins().
//
//   class GameManager : public Singleton<GameManager> {
//    protected:
//     void Awake() override {
//       Singleton::Awake();  // first: store the instance
//       ...                  // then the component's own set-up
//     }
//   };
//
// The instance is stored when a component comes to life (Awake), unconditionally: of two
// live components the one that woke last is reached. It is cleared only when that same
// component is destroyed; an older one that still lives is not brought back. Nothing ever
// creates an instance on demand: Ins() is nullptr until a scene, a template or code adds one.
// A subclass that overrides OnDestroy calls Singleton::OnDestroy too; even if it does not,
// Ins() never yields a destroyed component, since the instance is held through a weak Ref.

#include "engine/core/engine.hpp"

template <typename T>
class Singleton : public engine::Behaviour {
 public:
  // The stored live instance, or nullptr.
  static T* Ins() { return instance_.Get(); }

 protected:
  Singleton() = default;

  void Awake() override { instance_ = engine::Ref<T>(static_cast<T*>(this)); }
  void OnDestroy() override {
    if (instance_.Get() == static_cast<T*>(this)) instance_.Reset();
  }

 private:
  inline static engine::Ref<T> instance_;
};
