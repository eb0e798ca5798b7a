/*
 * Carries out the stack's operations on pages of groups. Opening builds a group from pool
 * instances, puts it on a page, sorts the canvases and then sends the show hooks; closing takes
 * the group off its page, sends the close hooks and returns the instances to the pool. Since hooks
 * may call the stack again at these points, the operations hold groups and pages by shared_ptr and
 * read the page list afresh after hooks.
 */
#include "ui/toolkit/stack/ui_stack.hpp"

#include <algorithm>

#include "engine/core/rect_transform.hpp"
#include "engine/ui/graphic_raycaster.hpp"

namespace VelUI {
namespace {

// Hooks may change the stack; walks hold what they walk.
// Indexes are read again after every hook, which may change the group (a nested call can
// respawn its items).
template <typename F>
void EachReceiver(const std::shared_ptr<UIGroup>& group, F&& call) {
  for (std::size_t i = 0; i < group->items.size(); ++i) {
    if (!group->items[i].IsLive()) continue;
    for (std::size_t r = 0; i < group->items.size() && r < group->items[i].UiStackBehaviours.size(); ++r) {
      // Copied, because a hook that respawns the group replaces the vector this entry lives in
      // while the call is still running.
      const UIItem::Receiver receiver = group->items[i].UiStackBehaviours[r];
      // The hook pointer is bare and only usable while the component's handle still reads as
      // present.
      if (receiver.component && group->items[i].IsLive()) call(*receiver.hooks);
    }
  }
}

// A copy, since a hook that opens or closes groups changes the page's own list during the walk.
std::vector<std::shared_ptr<UIGroup>> Snapshot(const UIPage& page) { return {page.groups.begin(), page.groups.end()}; }

// `instance` or one of its parents is a live item of `group`.
bool Holds(const UIGroup& group, const engine::GameObject* instance) {
  for (const UIItem& item : group.items) {
    if (!item.IsLive()) continue;
    const engine::Transform* root = item.Instance.Get()->transform();
    for (const engine::Transform* t = instance->transform(); t; t = t->parent())
      if (t == root) return true;
  }
  return false;
}

}  // namespace

void UIGroup::SendEnterStack(const UIArgs& args) {
  EachReceiver(shared_from_this(), [&](IUIStackBehaviour& b) {
    // This hook has already run for a receiver when its typed show method rejects the arguments;
    // the exception then ends the whole walk.
    b.OnUIShow(args);
    b.InvokeShowArgs(args);
  });
}

void UIGroup::SendBeenOverlay() {
  EachReceiver(shared_from_this(), [](IUIStackBehaviour& b) { b.OnUIPause(false); });
}

void UIGroup::SendDeOverlay() {
  EachReceiver(shared_from_this(), [](IUIStackBehaviour& b) { b.OnUIResume(false); });
}

void UIGroup::SendLeaveStack() {
  EachReceiver(shared_from_this(), [](IUIStackBehaviour& b) { b.OnUIClose(); });
}

void UIGroup::Despawn(bool destroy) {
  // Despawn hooks may release the last other owner of this group; this keeps its members valid to
  // the end.
  const std::shared_ptr<UIGroup> self = shared_from_this();
  for (std::size_t i = 0; i < items.size(); ++i) {
    UIStack* stack = Stack.Get();
    if (stack && items[i].IsLive()) stack->Despawn(items[i].Instance.Get(), destroy);
  }
  // Destroyed last: by now the instances kept for reuse have been moved from the holder to the
  // pool's object.
  if (IsLiveInstance(gameObject)) engine::Destroy(gameObject.Get());
}

void UIGroup::Spawn() {
  UIStack* stack = Stack.Get();
  if (!stack) return;
  for (UIItem& item : items) {
    UIItem fresh;
    // An item is replaced only when a fresh instance was made; otherwise it keeps its old
    // contents.
    if (stack->PrefabToUIItem(item.Prefab, gameObject.Get(), fresh)) item = std::move(fresh);
  }
}

void UIPage::SendBeenCover() {
  for (const auto& group : Snapshot(*this)) EachReceiver(group, [](IUIStackBehaviour& b) { b.OnUIPause(true); });
}

void UIPage::SendDeCover() {
  for (const auto& group : Snapshot(*this)) EachReceiver(group, [](IUIStackBehaviour& b) { b.OnUIResume(true); });
}

void UIPage::SetActive(bool active) {
  for (const auto& group : Snapshot(*this))
    for (std::size_t i = 0; i < group->items.size(); ++i)
      if (group->items[i].IsLive()) group->items[i].Instance->SetActive(active);
}

void UIStack::Awake() {
  thisCanvas_ = GetComponent<engine::ui::Canvas>();
  if (CreateCanvasPerObject && !thisCanvas_)
    engine::Log::Error(ToString() + ": the screen stack needs a canvas on its object to sort its screens");
}

UIGroup* UIStack::TopGroup() const {
  // An empty top page gives none even when lower pages hold groups. That is the case during Cover,
  // whose new page stays empty until its group is built.
  if (pages_.empty() || pages_.back()->groups.empty()) return nullptr;
  return pages_.back()->groups.back().get();
}

bool UIStack::PrefabToUIItem(const std::string& prefab, engine::GameObject* parent, UIItem& out) {
  std::string canonical;
  // The instance comes back active and has had OnUISpawned before it is moved under the holder, so
  // that hook still sees it under its previous parent.
  engine::GameObject* instance = Spawn(prefab, &canonical);
  if (!instance) return false;
  engine::Ref<engine::GameObject> held(instance);
  if (parent && IsLiveInstance(parent)) instance->transform()->SetParent(parent->transform(), true);
  out = UIItem{};
  out.Prefab = std::move(canonical);
  out.Instance = held;
  if (CreateCanvasPerObject) {
    auto* canvas = instance->GetComponent<engine::ui::Canvas>();
    // Both components are looked up before being added, because an instance reused from the pool
    // still carries them from an earlier opening.
    if (!canvas) canvas = instance->AddComponent<engine::ui::Canvas>();
    if (!instance->GetComponent<engine::ui::GraphicRaycaster>()) instance->AddComponent<engine::ui::GraphicRaycaster>();
    out.InstanceCanvas = canvas;
  }
  // The cast picks the components that also implement the stack hooks. Each interface pointer is
  // stored beside a weak handle to its component, which tells when the pointer has gone stale.
  for (engine::Component* c : instance->GetComponents<engine::Component>())
    if (auto* hooks = dynamic_cast<IUIStackBehaviour*>(c)) out.UiStackBehaviours.push_back({c, hooks});
  return true;
}

std::shared_ptr<UIGroup> UIStack::CreateGroup(const std::vector<std::string>& templates) {
  auto group = std::make_shared<UIGroup>();
  group->Stack = this;
  engine::GameObject* holder = nullptr;
  if (CreateGroupGameObject) {
    holder = engine::GameObject::Create("Group", transform());
    if (holder) {
      engine::RectTransform* rt = engine::RectTransform::AddTo(holder);
      // Anchors at (0,0) and (1,1) with zero offsets stretch the holder over the whole rectangle
      // of its parent.
      rt->SetAnchorMin({0, 0});
      rt->SetAnchorMax({1, 1});
      rt->SetPivot({0.5f, 0.5f});
      rt->SetOffsetMin({0, 0});
      rt->SetOffsetMax({0, 0});
      group->gameObject = holder;
    }
  }
  for (const std::string& path : templates) {
    UIItem item;
    if (PrefabToUIItem(path, group->gameObject.Get(), item)) group->items.push_back(std::move(item));
  }
  OnUIGroupCreated(*group);
  return group;
}

UIGroup* UIStack::Overlay(const std::vector<std::string>& templates, UIArgs args) {
  if (pages_.empty()) pages_.push_back(std::make_shared<UIPage>());
  if (!pages_.back()->groups.empty()) {
    const std::shared_ptr<UIGroup> below = pages_.back()->groups.back();
    below->SendBeenOverlay();
  }
  // A hook above may have closed groups; the new group goes on whatever page is on top now.
  if (pages_.empty()) pages_.push_back(std::make_shared<UIPage>());
  const std::shared_ptr<UIGroup> group = CreateGroup(templates);
  // Building the group ran OnUISpawned and OnUIGroupCreated, either of which may have emptied the
  // stack again.
  if (pages_.empty()) pages_.push_back(std::make_shared<UIPage>());
  pages_.back()->groups.push_back(group);
  UpdateCanvasOrder();
  // Sent last, so that a show hook already finds its own group on the stack, through GroupOf for
  // example.
  group->SendEnterStack(args);
  return group.get();
}

UIGroup* UIStack::Cover(const std::vector<std::string>& templates, bool destroyBefore, UIArgs args) {
  (void)destroyBefore;
  if (!pages_.empty()) {
    const std::shared_ptr<UIPage> covered = pages_.back();
    // The pause hooks run while the screens are still active. Uncovering mirrors this: the page is
    // shown first and resumed afterwards.
    covered->SendBeenCover();
    covered->SetActive(false);
  }
  const auto page = std::make_shared<UIPage>();
  pages_.push_back(page);
  const std::shared_ptr<UIGroup> group = CreateGroup(templates);
  page->groups.push_back(group);
  UpdateCanvasOrder();
  group->SendEnterStack(args);
  return group.get();
}

void UIStack::CloseGroup(const std::shared_ptr<UIGroup>& group, bool destroy) {
  // Callers take the group off its page beforehand, so a close hook that calls Back reaches the
  // next group and does not close this one twice.
  group->SendLeaveStack();
  group->Despawn(destroy);
}

void UIStack::PopPage(const std::shared_ptr<UIPage>& page) {
  // Searched by identity, because a close hook may have pushed another page on top or removed this
  // one already.
  const auto at = std::find(pages_.begin(), pages_.end(), page);
  if (at != pages_.end()) pages_.erase(at);
}

void UIStack::Back(bool destroy) {
  if (pages_.empty()) {
    engine::Log::Error("没有任何界面可以回退");
    return;
  }
  const std::shared_ptr<UIPage> page = pages_.back();
  if (!page->groups.empty()) {
    const std::shared_ptr<UIGroup> closing = page->groups.back();
    page->groups.pop_back();
    CloseGroup(closing, destroy);
  }
  // With groups A and B on the page, Back closes B and A gets OnUIResume(false). The next Back
  // closes A, the empty page leaves the stack, and the page below gets OnUIResume(true).
  if (!page->groups.empty()) {
    const std::shared_ptr<UIGroup> top = page->groups.back();
    top->SendDeOverlay();
    UpdateCanvasOrder();
    return;
  }
  PopPage(page);
  if (pages_.empty()) return;
  // The page below comes back on top: all of it is shown before any of it hears so.
  const std::shared_ptr<UIPage> uncovered = pages_.back();
  uncovered->SetActive(true);
  uncovered->SendDeCover();
  UpdateCanvasOrder();
}

bool UIStack::Close(const UIGroup* group, bool destroy) {
  if (!group) return false;
  if (TopGroup() == group) {
    Back(destroy);
    return true;
  }
  for (const std::shared_ptr<UIPage>& page : pages_) {
    const auto at = std::find_if(page->groups.begin(), page->groups.end(),
                                 [group](const std::shared_ptr<UIGroup>& g) { return g.get() == group; });
    if (at == page->groups.end()) continue;
    const std::shared_ptr<UIGroup> closing = *at;
    // The loop variable refers into the page vector, which a close hook can reallocate, so the
    // page is held separately. For the same reason the loop is left right after the close.
    const std::shared_ptr<UIPage> holder = page;
    holder->groups.erase(at);
    CloseGroup(closing, destroy);
    if (holder->groups.empty()) PopPage(holder);
    UpdateCanvasOrder();
    return true;
  }
  return false;
}

UIGroup* UIStack::GroupOf(const engine::GameObject* instance) const {
  if (!instance) return nullptr;
  for (const std::shared_ptr<UIPage>& page : pages_)
    for (const std::shared_ptr<UIGroup>& group : page->groups)
      if (Holds(*group, instance)) return group.get();
  return nullptr;
}

bool UIStack::InTopGroup(const engine::GameObject* instance) const {
  const UIGroup* top = TopGroup();
  return instance && top && Holds(*top, instance);
}

void UIStack::BackTo(const UIGroup* group, bool destroy) {
  if (pages_.empty()) {
    engine::Log::Error("fail");
    return;
  }
  // Already on top: nothing closes and no hook runs.
  if (group && TopGroup() == group) {
    UpdateCanvasOrder();
    return;
  }
  // The two flags pick the resume hooks owed at the end. With pages [A, B] and [C], BackTo(A)
  // first closes C, whose emptied page is removed, setting uncovered. It then closes B, setting
  // removedAbove. The page is shown, A gets OnUIResume(true) for the cover and then
  // OnUIResume(false) for the overlay, matching its two pauses.
  bool removedAbove = false;
  bool uncovered = false;
  while (!pages_.empty() && (!group || TopGroup() != group)) {
    const std::shared_ptr<UIPage> page = pages_.back();
    if (!page->groups.empty()) {
      const std::shared_ptr<UIGroup> closing = page->groups.back();
      page->groups.pop_back();
      CloseGroup(closing, destroy);
      removedAbove = true;
    }
    if (page->groups.empty()) {
      PopPage(page);
      if (pages_.empty()) return;
      // Reset because the closed groups lay on the page just removed; nothing has yet been taken
      // off the page now on top.
      removedAbove = false;
      uncovered = true;
    }
  }
  if (pages_.empty()) return;
  const std::shared_ptr<UIPage> top = pages_.back();
  if (uncovered) {
    // Only the page finally reached is shown; pages passed on the way close while still hidden.
    top->SetActive(true);
    top->SendDeCover();
  }
  if (removedAbove && !top->groups.empty()) {
    const std::shared_ptr<UIGroup> reached = top->groups.back();
    reached->SendDeOverlay();
  }
  UpdateCanvasOrder();
}

void UIStack::UpdateCanvasOrder() {
  if (!CreateCanvasPerObject || pages_.empty()) return;
  engine::ui::Canvas* base = thisCanvas_.Get();
  const int baseOrder = base ? base->sortingOrder() : 0;
  int n = 0;
  for (const auto& group : pages_.back()->groups) {  // no hook runs here
    for (UIItem& item : group->items) {
      if (!item.IsLive() || !item.Instance->activeSelf() || !item.InstanceCanvas) continue;
      engine::ui::Canvas& canvas = *item.InstanceCanvas;
      canvas.SetOverrideSorting(true);
      if (base) canvas.SetSortingLayerID(base->sortingLayerID());
      // With a base order of 10 and an offset of 20, three instances get 10, 30 and 50. The count
      // runs on across groups, which puts higher groups in front, and skipped items leave no gap.
      canvas.SetSortingOrder(baseOrder + CanvasSortOffset * n);
      ++n;
    }
  }
}

}  // namespace VelUI
