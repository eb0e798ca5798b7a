#pragma once
// The components the Back, Menu and Home keys click, and the ones shown only with or without
// navigation. The handlers are in the manager's lists while they are enabled, whether it is
// switched on or not, so the handler enabled last (the dialog opened last) answers its key and
// a dialog that closes gives the key back to the one below it.
//
// FocusCancelItem        Back: the release clicks it while clicks are enabled.
// FocusShieldCancelItem  while one is enabled, Back reaches only a handler of the top root.
// FocusMenuItem          Menu clicks it, whether clicks are enabled or not.
// FocusHomeItem          Home clicks it, whether clicks are enabled or not.
// EnableOnFocusable      when enabled, shows its object only while navigation is switched on
//                        (so with it off the object hides at once).
// DisableOnFocusable     the opposite.

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "ui/toolkit/focus/focus_item.hpp"

namespace VelPlugin::Focus {

class FocusCancelItem : public engine::Behaviour {
 public:
  engine::Ref<FocusRoot> Root;

  virtual void OnBackDown() {}
  virtual void OnBackUp();
  // The nearest root at or above the object, only when Root is not set.
  virtual void FindRoot();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine FindRootLater();
};

class FocusShieldCancelItem : public engine::Behaviour {
 protected:
  void OnDisable() override;
  void OnEnable() override;
};

class FocusMenuItem : public engine::Behaviour {
 public:
  virtual void OnMenu();

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

class FocusHomeItem : public engine::Behaviour {
 public:
  virtual void OnHome();

 protected:
  void OnDisable() override;
  void OnEnable() override;
};

class EnableOnFocusable : public engine::Behaviour {
 protected:
  void OnEnable() override;
};

class DisableOnFocusable : public engine::Behaviour {
 protected:
  void OnEnable() override;
};

}  // namespace VelPlugin::Focus
