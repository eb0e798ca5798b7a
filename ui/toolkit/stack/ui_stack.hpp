#pragma once
// The screen stack: a component on a canvas object that holds pages of groups of screen
// instances, all taken from its own pool (UIPool). A group is what one opening call made
// (typically a backdrop and a dialog); a page is what the player sees as one screen, its
// groups lowest first. Overlay lays a group over the top page; Cover pushes a new page and
// hides the one below; Back closes the top group and resumes the one below; BackTo closes
// groups until a chosen one is on top. Each instance gets its own canvas, sorted above the
// previous one by CanvasSortOffset.
//
// Hooks run synchronously inside these operations, so a hook may call the stack again; the
// nested call sees the stack as the outer operation left it at that step. Instances that no
// longer exist, or whose destruction is pending (a pool clean with destroy, as the language
// switch does), are skipped by every walk: notifications, hiding, showing and sorting.
//
// Templates are given by path. A path without a template is left out of its group with an
// error line.

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/ui/canvas.hpp"
#include "ui/toolkit/stack/ui_behaviour.hpp"
#include "ui/toolkit/stack/ui_pool.hpp"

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

  // The instance exists and is not waiting for its destruction.
  bool IsLive() const { return IsLiveInstance(Instance); }
};

// The instances made by one opening call, in the order of its templates. Owned by its stack;
// a pointer to it stays valid while the group is on the stack (keep a weak_ptr from
// weak_from_this() to hold it longer).
class UIGroup : public std::enable_shared_from_this<UIGroup> {
 public:
  std::vector<UIItem> items;
  engine::Ref<engine::GameObject> gameObject;  // the holder "Group", or none
  engine::Ref<UIStack> Stack;

  // Each walks the items in order, skipping instances that are gone.
  void SendEnterStack(const UIArgs& args);
  void SendBeenOverlay();
  void SendDeOverlay();
  void SendLeaveStack();

  // Returns every item's instance to the stack's pool, then destroys the holder.
  void Despawn(bool destroy);
  // Takes a fresh instance of every item's template from the pool, moved under the holder.
  void Spawn();
};

// A page: its groups, lowest first; the last is the top group.
struct UIPage {
  std::list<std::shared_ptr<UIGroup>> groups;

  // OnUIPause(true) / OnUIResume(true) to every group, lowest first.
  void SendBeenCover();
  void SendDeCover();
  // Sets the active flag of every live instance of the page.
  void SetActive(bool active);
};

class UIStack : public UIPool {
 public:
  bool CreateGroupGameObject = true;
  bool CreateCanvasPerObject = true;
  int CanvasSortOffset = 20;

  // Lays a group of instances of `templates`, in order, over the top page (making a page when
  // the stack is empty), after pausing the previous top group as overlaid; sorts the canvases
  // and hands `args` to the new screens' show hooks. A typed show method that does not match
  // `args` throws UIShowArgsError; the group is then already on the stack and sorted, and the
  // instances after the failing one get no show hooks.
  UIGroup* Overlay(const std::vector<std::string>& templates, UIArgs args = {});
  // Pauses the top page as covered and hides it, then pushes a new page with one group of
  // `templates`. `destroyBefore` has no effect.
  UIGroup* Cover(const std::vector<std::string>& templates, bool destroyBefore = false, UIArgs args = {});
  // Closes the top group (returned to the pool, destroyed with `destroy`) and resumes the
  // group below, or the page below when the page became empty.
  void Back(bool destroy);
  // Closes one group wherever it lies: on top, as Back does; lower down, it leaves its page
  // (a page left empty leaves the stack) and the groups above it stay open, in order. False
  // when the group is not on the stack.
  bool Close(const UIGroup* group, bool destroy);
  // The group holding the live instance `instance` (or an object below it), or none.
  UIGroup* GroupOf(const engine::GameObject* instance) const;
  // `instance` (or an object below it) is a live item of the top group.
  bool InTopGroup(const engine::GameObject* instance) const;
  // Closes groups from the top until `group` is the top group; a group that is not on the
  // stack (or none) closes everything.
  void BackTo(const UIGroup* group, bool destroy);
  // Gives the active instances of the top page canvas orders from ThisCanvas's order upwards.
  void UpdateCanvasOrder();

  // Called at the end of the creation of every group.
  virtual void OnUIGroupCreated(UIGroup& group) { (void)group; }

  engine::ui::Canvas* ThisCanvas() const { return thisCanvas_.Get(); }
  const std::vector<std::shared_ptr<UIPage>>& Pages() const { return pages_; }
  // The top group of the top page, or none.
  UIGroup* TopGroup() const;

  // A new item of the template, under `parent` when given (keeping its world placement);
  // false when the pool could not make an instance.
  bool PrefabToUIItem(const std::string& prefab, engine::GameObject* parent, UIItem& out);

 protected:
  void Awake() override;

 private:
  std::shared_ptr<UIGroup> CreateGroup(const std::vector<std::string>& templates);
  void CloseGroup(const std::shared_ptr<UIGroup>& group, bool destroy);
  void PopPage(const std::shared_ptr<UIPage>& page);

  engine::Ref<engine::ui::Canvas> thisCanvas_;
  std::vector<std::shared_ptr<UIPage>> pages_;
};

}  // namespace VelUI
