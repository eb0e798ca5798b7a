#pragma once
// SingleUiBehaviour<T>: a screen of which the live instance is reached through T::Ins() while
// it is on a stack, covered or not. The handle is weak: a destroyed screen reads as none.

#include "ui/toolkit/stack/ui_behaviour.hpp"

namespace VelUI {

template <typename T>
class SingleUiBehaviour : public UIBehaviour {
 public:
  // The live screen of type T, or none.
  static T* Ins() { return ins_.Get(); }

  // Becomes Ins first, then runs the base hook.
  void OnUIShow(const UIArgs& args) override {
    ins_ = engine::Ref<T>(static_cast<T*>(this));
    UIBehaviour::OnUIShow(args);
  }
  // Runs the base hook, then clears Ins when Ins is this screen.
  void OnUIClose() override {
    UIBehaviour::OnUIClose();
    if (ins_.Get() == static_cast<T*>(this)) ins_.Reset();
  }

 private:
  inline static engine::Ref<T> ins_;
};

}  // namespace VelUI
