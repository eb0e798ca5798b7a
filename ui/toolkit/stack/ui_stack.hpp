#pragma once
// The screen stack: a component on a canvas object that holds pages of groups of screen
// instances. A group is what one opening call made (typically a backdrop and a dialog); a page
// is what the player sees as one screen, its groups lowest first. Overlay lays a group over the
// top page; Back closes the top group and resumes the one below. Each instance gets its own
// canvas, sorted above the previous one by CanvasSortOffset.
//
// Instances are made from object templates by path. Taking instances from a pool of closed
// screens, covering a page with a new one and closing down to a chosen group come with the
// rest of the stack; until then every opened instance is new and every closed one destroyed.

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/ui/canvas.hpp"
#include "ui/toolkit/stack/ui_behaviour.hpp"

namespace VelUI {

class UIStack;

// One open instance.
struct UIItem {
  std::string Prefab;                              // the template path it was made from
  engine::Ref<engine::GameObject> Instance;
  engine::Ref<engine::ui::Canvas> InstanceCanvas;  // none without a canvas per object
  // The stack hooks of the instance's root object, in component order, taken at creation.
  struct Receiver {
    engine::Ref<engine::Component> component;
    IUIStackBehaviour* hooks = nullptr;  // valid while `component` is
  };
  std::vector<Receiver> UiStackBehaviours;
};

// The instances made by one opening call, in the order of its templates.
class UIGroup {
 public:
  std::vector<UIItem> items;
  engine::Ref<engine::GameObject> gameObject;  // the holder "Group", or none
  engine::Ref<UIStack> Stack;

  // Each walks the items in order, skipping instances that no longer exist.
  void SendEnterStack(const UIArgs& args);
  void SendBeenOverlay();
  void SendDeOverlay();
  void SendLeaveStack();
};

// A page: its groups, lowest first; the last is the top group.
struct UIPage {
  std::list<std::unique_ptr<UIGroup>> groups;
};

class UIStack : public engine::Behaviour {
 public:
  bool CreateGroupGameObject = true;
  bool CreateCanvasPerObject = true;
  int CanvasSortOffset = 20;

  // Lays a group of new instances of `templates`, in order, over the top page (making a page
  // when the stack is empty), pauses the previous top group as overlaid, sorts the canvases
  // and hands `args` to the new screens' show hooks. The group stays owned by the stack and
  // lives until it is closed. A typed show method that does not match `args` throws
  // UIShowArgsError; the group is then already on the stack and sorted.
  UIGroup* Overlay(const std::vector<std::string>& templates, UIArgs args = {});
  // Closes the top group (its instances are destroyed) and resumes the one below.
  void Back(bool destroy);
  // Gives the active instances of the top page canvas orders from ThisCanvas's order upwards.
  void UpdateCanvasOrder();

  // Called at the end of the creation of every group.
  virtual void OnUIGroupCreated(UIGroup& group) { (void)group; }

  engine::ui::Canvas* ThisCanvas() const { return thisCanvas_.Get(); }
  const std::vector<std::unique_ptr<UIPage>>& Pages() const { return pages_; }
  // The top group of the top page, or none.
  UIGroup* TopGroup() const;

 protected:
  void Awake() override;

 private:
  std::unique_ptr<UIGroup> CreateGroup(const std::vector<std::string>& templates);
  bool PrefabToUIItem(const std::string& path, engine::GameObject* parent, UIItem& out);
  void Despawn(UIGroup& group);

  engine::Ref<engine::ui::Canvas> thisCanvas_;
  std::vector<std::unique_ptr<UIPage>> pages_;
};

}  // namespace VelUI
