#include "ui/toolkit/stack/ui_stack.hpp"

#include "engine/core/rect_transform.hpp"
#include "engine/ui/graphic_raycaster.hpp"

namespace VelUI {
namespace {

template <typename F>
void EachReceiver(std::vector<UIItem>& items, F&& call) {
  for (UIItem& item : items) {
    if (!item.Instance) continue;
    for (UIItem::Receiver& r : item.UiStackBehaviours)
      if (r.component) call(*r.hooks);
  }
}

}  // namespace

void UIGroup::SendEnterStack(const UIArgs& args) {
  EachReceiver(items, [&](IUIStackBehaviour& b) {
    b.OnUIShow(args);
    b.InvokeShowArgs(args);
  });
}

void UIGroup::SendBeenOverlay() {
  EachReceiver(items, [](IUIStackBehaviour& b) { b.OnUIPause(false); });
}

void UIGroup::SendDeOverlay() {
  EachReceiver(items, [](IUIStackBehaviour& b) { b.OnUIResume(false); });
}

void UIGroup::SendLeaveStack() {
  EachReceiver(items, [](IUIStackBehaviour& b) { b.OnUIClose(); });
}

void UIStack::Awake() {
  thisCanvas_ = GetComponent<engine::ui::Canvas>();
  if (CreateCanvasPerObject && !thisCanvas_)
    engine::Log::Error(ToString() + ": the screen stack needs a canvas on its object to sort its screens");
}

UIGroup* UIStack::TopGroup() const {
  if (pages_.empty() || pages_.back()->groups.empty()) return nullptr;
  return pages_.back()->groups.back().get();
}

bool UIStack::PrefabToUIItem(const std::string& path, engine::GameObject* parent, UIItem& out) {
  engine::GameObject* instance = engine::Instantiate(path, parent ? parent->transform() : nullptr);
  if (!instance) return false;
  // What the pool tells an instance it hands out.
  for (engine::Component* c : instance->GetComponents<engine::Component>())
    if (auto* pooled = dynamic_cast<IUIPoolBehaviour*>(c)) pooled->OnUISpawned();
  if (!instance->IsAlive()) return false;

  out.Prefab = path;
  out.Instance = instance;
  if (CreateCanvasPerObject) {
    auto* canvas = instance->GetComponent<engine::ui::Canvas>();
    if (!canvas) canvas = instance->AddComponent<engine::ui::Canvas>();
    if (!instance->GetComponent<engine::ui::GraphicRaycaster>()) instance->AddComponent<engine::ui::GraphicRaycaster>();
    out.InstanceCanvas = canvas;
  }
  for (engine::Component* c : instance->GetComponents<engine::Component>())
    if (auto* hooks = dynamic_cast<IUIStackBehaviour*>(c)) out.UiStackBehaviours.push_back({c, hooks});
  return true;
}

std::unique_ptr<UIGroup> UIStack::CreateGroup(const std::vector<std::string>& templates) {
  auto group = std::make_unique<UIGroup>();
  group->Stack = this;
  engine::GameObject* holder = nullptr;
  if (CreateGroupGameObject) {
    holder = engine::GameObject::Create("Group", transform());
    if (holder) {
      engine::RectTransform* rt = engine::RectTransform::AddTo(holder);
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
    if (PrefabToUIItem(path, holder, item)) group->items.push_back(std::move(item));
  }
  OnUIGroupCreated(*group);
  return group;
}

UIGroup* UIStack::Overlay(const std::vector<std::string>& templates, UIArgs args) {
  if (pages_.empty()) pages_.push_back(std::make_unique<UIPage>());
  if (!pages_.back()->groups.empty()) pages_.back()->groups.back()->SendBeenOverlay();
  // A hook above may have closed groups; the new group goes on whatever page is on top now.
  if (pages_.empty()) pages_.push_back(std::make_unique<UIPage>());
  std::unique_ptr<UIGroup> created = CreateGroup(templates);
  UIGroup* group = created.get();
  pages_.back()->groups.push_back(std::move(created));
  UpdateCanvasOrder();
  group->SendEnterStack(args);
  return group;
}

void UIStack::Despawn(UIGroup& group) {
  for (UIItem& item : group.items) {
    engine::GameObject* instance = item.Instance.Get();
    if (!instance) continue;
    for (engine::Component* c : instance->GetComponents<engine::Component>())
      if (auto* pooled = dynamic_cast<IUIPoolBehaviour*>(c)) pooled->OnUIDespawn();
    if (item.Instance) {
      item.Instance->SetActive(false);
      engine::Destroy(item.Instance);
    }
  }
  if (group.gameObject) engine::Destroy(group.gameObject);
}

void UIStack::Back(bool destroy) {
  // Closed instances are not kept for reuse yet, so both forms destroy them.
  (void)destroy;
  if (pages_.empty()) {
    engine::Log::Error("没有任何界面可以回退");
    return;
  }
  UIPage& page = *pages_.back();
  if (page.groups.empty()) {
    pages_.pop_back();
    return;
  }
  std::unique_ptr<UIGroup> closing = std::move(page.groups.back());
  page.groups.pop_back();
  closing->SendLeaveStack();
  Despawn(*closing);
  if (pages_.empty()) return;
  UIPage& top = *pages_.back();
  if (!top.groups.empty()) {
    top.groups.back()->SendDeOverlay();
    UpdateCanvasOrder();
    return;
  }
  pages_.pop_back();
  if (pages_.empty()) return;
  // The page below comes back on top: all of it is shown before any of it hears so.
  for (const auto& group : pages_.back()->groups)
    for (UIItem& item : group->items)
      if (item.Instance) item.Instance->SetActive(true);
  for (const auto& group : pages_.back()->groups)
    EachReceiver(group->items, [](IUIStackBehaviour& b) { b.OnUIResume(true); });
  UpdateCanvasOrder();
}

void UIStack::UpdateCanvasOrder() {
  if (!CreateCanvasPerObject || pages_.empty()) return;
  engine::ui::Canvas* base = thisCanvas_.Get();
  const int baseOrder = base ? base->sortingOrder() : 0;
  int n = 0;
  for (const auto& group : pages_.back()->groups) {
    for (UIItem& item : group->items) {
      if (!item.Instance || !item.Instance->activeSelf() || !item.InstanceCanvas) continue;
      engine::ui::Canvas& canvas = *item.InstanceCanvas;
      canvas.SetOverrideSorting(true);
      if (base) canvas.SetSortingLayerID(base->sortingLayerID());
      canvas.SetSortingOrder(baseOrder + CanvasSortOffset * n);
      ++n;
    }
  }
}

}  // namespace VelUI
