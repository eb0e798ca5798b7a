#pragma once
// ModMenu: the root screen module, the game's main screen stack. What stands here so far is
// the entry the client services open their dialogs through: Ins() is the live stack (none
// until the root screen module is put in the scene), and Overlay opens the named templates
// above the current screen with the arguments of the screen's show hook, and Back closes
// the top group. The stack itself,
// its pool and its screens come with the UI toolkit.

#include <any>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"

namespace UI {

class UIGroup;

class ModMenu : public engine::Behaviour {
 public:
  using Args = std::vector<std::any>;

  static ModMenu* Ins();

  // Opens the templates, in order, as one group above the current screen; the group, or none
  // when it could not be opened.
  virtual UIGroup* Overlay(const std::vector<std::string>& names, Args args);
  // Closes the top group (destroying its instances when `destroy`).
  virtual void Back(bool destroy);

 protected:
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace UI
