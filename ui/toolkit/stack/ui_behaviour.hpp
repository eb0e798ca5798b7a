#pragma once
// The hooks a screen receives from the screen stack and from the screen instance pool, and
// UIBehaviour, the base component of every screen and dialog.
//
// Hook order over one instance's life on a stack: OnUISpawned (pool), OnUIShow, the typed show
// method, balanced OnUIPause/OnUIResume pairs, OnUIClose, OnUIDespawn (pool).

#include <any>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/engine.hpp"

namespace VelUI {

// The argument array of an opening call, handed unchanged to the show hooks.
using UIArgs = std::vector<std::any>;

// Raised to the caller of an opening call when a screen's typed show method does not take the
// arguments it was opened with.
class UIShowArgsError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

class IUIStackBehaviour {
 public:
  virtual ~IUIStackBehaviour() = default;
  // The instance entered the stack; `args` is the opening call's array (empty when none).
  virtual void OnUIShow(const UIArgs& args) = 0;
  // The instance left the stack.
  virtual void OnUIClose() = 0;
  // A group was laid over this one (cover false) or this page was covered (cover true).
  virtual void OnUIPause(bool cover) = 0;
  // The group above closed (fromCover false) or this page came back on top (fromCover true).
  virtual void OnUIResume(bool fromCover) = 0;
  // The typed show method, called right after OnUIShow with the same array. A screen that has
  // one overrides this with `return CallShowArgs(this, &Screen::OnUIShowArgs, args);`.
  // Throws UIShowArgsError when the arguments do not match its parameters.
  virtual void InvokeShowArgs(const UIArgs& args) { (void)args; }
};

class IUIPoolBehaviour {
 public:
  virtual ~IUIPoolBehaviour() = default;
  // Taken from the pool (already active).
  virtual void OnUISpawned() = 0;
  // Being returned to the pool.
  virtual void OnUIDespawn() = 0;
};

// Subclasses override what they need and call the base hook.
class UIBehaviour : public engine::Behaviour, public IUIStackBehaviour, public IUIPoolBehaviour {
 public:
  void OnUISpawned() override {}
  void OnUIDespawn() override {}
  void OnUIShow(const UIArgs& args) override { (void)args; }
  void OnUIClose() override {}
  void OnUIPause(bool cover) override { (void)cover; }
  void OnUIResume(bool fromCover) override { (void)fromCover; }

 protected:
  // Calls `method` with the elements of `args` as its arguments, in order. The count must
  // match and every element must hold exactly the parameter's type (after removing reference
  // and const); else UIShowArgsError, and the method is not called.
  template <typename Self, typename... P>
  void CallShowArgs(Self* self, void (Self::*method)(P...), const UIArgs& args) {
    if (args.size() != sizeof...(P))
      throw UIShowArgsError(ToString() + ": OnUIShowArgs takes " + std::to_string(sizeof...(P)) +
                            " arguments, the screen was opened with " + std::to_string(args.size()));
    CallShowArgsAt(self, method, args, std::index_sequence_for<P...>{});
  }

 private:
  template <typename Self, typename... P, std::size_t... I>
  void CallShowArgsAt(Self* self, void (Self::*method)(P...), const UIArgs& args, std::index_sequence<I...>) {
    const auto values = std::make_tuple(std::any_cast<std::remove_cvref_t<P>>(&args[I])...);
    (RequireArg(std::get<I>(values) != nullptr, I), ...);
    (self->*method)(*std::get<I>(values)...);
  }
  void RequireArg(bool matches, std::size_t index) const {
    if (!matches)
      throw UIShowArgsError(ToString() + ": OnUIShowArgs argument " + std::to_string(index) +
                            " does not have the parameter's type");
  }
};

}  // namespace VelUI
