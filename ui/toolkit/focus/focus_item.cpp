/*
 * Registers focusable elements with the manager and decides where the focus goes from each of
 * them. Enabling an item, or loading a scene while it is active, starts a routine that blocks
 * re-selection, waits two frames, resolves the root and registers; disabling the item takes it out
 * again. For a move, Get tries the explicit neighbour first and otherwise scores the handed list
 * through Search, SearchBest and Score. A click holds the item's first-focus preference and
 * navigation releases it; with TraceFirstFocus set, the manager remembers it too, under a key
 * built from object names.
 */
#include "ui/toolkit/focus/focus_item.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/math/matrix.hpp"
#include "engine/math/rect.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/event_data.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/execute_events.hpp"
#include "engine/ui/image.hpp"
#include "ui/toolkit/effects/ugui_grey.hpp"
#include "ui/toolkit/focus/focus_manager.hpp"

namespace VelPlugin::Focus {

using engine::Vector3;

Vector3 DirectionVector(FocusDirType dir) {
  switch (dir) {
    case FocusDirType::Left: return {-1, 0, 0};
    case FocusDirType::Right: return {1, 0, 0};
    case FocusDirType::Up: return {0, 1, 0};
    case FocusDirType::Down: return {0, -1, 0};
  }
  // With a zero direction the cosine in Score is 0 for every candidate, so the default Dot of 0.2
  // rejects them all and the search finds nothing.
  return {};
}

void SendPointerClick(engine::GameObject* object) {
  if (!object || !object->IsAlive()) return;
  engine::ui::PointerEventData data(engine::ui::EventSystem::current());
  engine::ui::ExecuteEvents::Execute(object, data, &engine::ui::IPointerClickHandler::OnPointerClick);
}

bool IsSiblingOrChild(const FocusItem& item, const FocusItem& candidate) {
  const engine::Transform* parent = candidate.transform()->parent();
  return parent == item.transform()->parent() || parent == item.transform();
}

FocusItem* SearchBest(FocusItem& self, const Vector3& dir, const FocusItemList& list) {
  const Vector3 from = self.GetFocusPos(true);
  // Starting at 0 with a strict comparison means that a candidate needs a positive total score;
  // one that negative weights pull to 0 or below is not chosen.
  float best = 0.0f;
  FocusItem* choice = nullptr;
  for (FocusItem* candidate : list) {
    if (!candidate || candidate == &self || !candidate->IsAlive()) continue;
    // Inactive candidates are skipped; asking only those that would win keeps the pass cheap
    // and chooses the same (an inactive candidate never raises the best score).
    const std::optional<float> score = self.Score(dir, from, *candidate);
    if (score && *score > best && candidate->IsActive()) {
      best = *score;
      choice = candidate;
    }
  }
  return choice;
}

// ------------------------------------------------------------------ lifecycle and registration

void FocusItem::Awake() {
  if (!Target) Target = engine::RectTransform::Of(gameObject());
  // Called for its side effect: the first item to wake creates the manager if there is none yet.
  FocusManager::Ins();
  // The scene callback is kept outside the item, so it captures a Ref and tests it instead of
  // using a bare `this`.
  engine::Ref<FocusItem> self(this);
  sceneLoaded_ = engine::SceneManager::AddSceneLoaded([self](engine::Scene) {
    FocusItem* item = self.Get();
    if (item && item->enabled() && item->gameObject()->activeInHierarchy()) item->BeginRegistration();
  });
}

void FocusItem::OnEnable() { BeginRegistration(); }

void FocusItem::OnDisable() {
  // Existing() rather than Ins(), so that disabling items during shutdown does not create a new
  // manager.
  if (FocusManager* manager = FocusManager::Existing()) manager->UnRegister(Root.Get(), this);
}

void FocusItem::OnDestroy() {
  if (sceneLoaded_ != 0) engine::SceneManager::RemoveSceneLoaded(sceneLoaded_);
  sceneLoaded_ = 0;
}

void FocusItem::BeginRegistration() {
  // One registration at a time: a scene load during the wait starts it again.
  if (registering_.IsRunning()) StopRoutine(registering_);
  registering_ = StartRoutine("FocusItemRegistration", Registration());
}

engine::Routine FocusItem::Registration() {
  // Re-selection stays blocked while the item waits, so requests that fall due in these frames are
  // dropped. The callback handed to Register lifts the block again.
  if (FocusManager* manager = FocusManager::Ins()) manager->SetCanUpdate(false);
  co_await engine::Wait::Frames(2);
  // The root must be known before Register, which files items by root and leaves an item without
  // one out of the containers.
  FindRoot();
  if (FocusManager* manager = FocusManager::Ins())
    manager->Register(Root.Get(), this, [] {
      if (FocusManager* m = FocusManager::Existing()) m->SetCanUpdate(true);
    });
}

void FocusItem::FindRoot() {
  if (!Root) Root = GetComponentInParent<FocusRoot>();
}

// ------------------------------------------------------------------ navigation

engine::Ref<FocusItem>* FocusItem::Neighbour(FocusDirType dir) {
  switch (dir) {
    case FocusDirType::Left: return &Left;
    case FocusDirType::Right: return &Right;
    case FocusDirType::Up: return &Up;
    case FocusDirType::Down: return &Down;
  }
  return nullptr;
}

bool FocusItem::Disabled(FocusDirType dir) const {
  switch (dir) {
    case FocusDirType::Left: return DisableLeft;
    case FocusDirType::Right: return DisableRight;
    case FocusDirType::Up: return DisableUp;
    case FocusDirType::Down: return DisableDown;
  }
  return false;
}

FocusItem* FocusItem::SearchOrStay(FocusDirType dir, const FocusItemList& list) {
  FocusItem* found = Search(DirectionVector(dir), list);
  // The preference is released after the search whatever its result, so it is gone even when the
  // item keeps the focus.
  ReleaseFirst();
  return found ? found : this;
}

FocusItem* FocusItem::Get(FocusDirType dir, const FocusItemList* list) {
  if (!list) return this;
  // A disabled direction also blocks the explicit neighbour, and like a missing list it leaves the
  // first-focus preference untouched.
  if (Disabled(dir)) return this;
  engine::Ref<FocusItem>* neighbour = Neighbour(dir);
  if (!neighbour) {
    ReleaseFirst();
    return this;
  }
  // The neighbour is not looked up in the list, so it can lead to an item of another root. One
  // that is gone or inactive falls through to the search.
  if (FocusItem* next = neighbour->Get(); next && next->IsActive()) {
    ReleaseFirst();
    return next;
  }
  return SearchOrStay(dir, *list);
}

FocusItem* FocusItem::Search(const Vector3& dir, const FocusItemList& list) {
  return SearchBest(*this, dir, list);
}

std::optional<float> FocusItem::Score(const Vector3& dir, const Vector3& from, FocusItem& candidate) {
  // Both ends are measured with ignorePos true, so ForceFocusPos has no influence on navigation.
  const Vector3 v = candidate.GetFocusPos(true) - from;
  const float distance = v.Magnitude();
  // This test has to precede the division by distance below. Only an active candidate is worth a
  // log entry; an inactive one is skipped quietly.
  if (distance == 0.0f) {
    if (candidate.IsActive()) engine::Log::Warning("找到完全重合的点，跳过" + candidate.gameObject()->name());
    return std::nullopt;
  }
  const float d = Vector3::Dot(dir, v / distance);
  // The cosine must exceed Dot: the default 0.2 admits candidates up to roughly 78 degrees off the
  // direction.
  if (d <= Dot) return std::nullopt;
  const float closeness = DisWeight / distance;
  float score = closeness + d * AngleWeight;
  // With both weights at 1, a sibling straight ahead at distance 0.5 has closeness 2 and scores 2
  // + 1 + 1500 = 1503. At distance 2 its closeness is 0.5, below 1.1, so it gets 1.5 and no bonus.
  if (d > 0.99f && closeness > 1.1f && IsSiblingOrChild(*this, candidate)) score += 1500.0f;
  // Two items that both have no root compare equal here and get the weight as well.
  if (candidate.Root.Get() == Root.Get()) score += RootWeight;
  return score;
}

bool FocusItem::IsActive() const {
  if (!enabled() || !gameObject()->activeInHierarchy() || !isActive) return false;
  const engine::ui::Image* image = GetComponent<engine::ui::Image>();
  if (image && (!image->raycastTarget() || VelPlugin::UI::UGUIGrey::IsGrey(image))) return false;
  // IgnoreAlpha skips only the transparency tests; the raycast and grey tests above still apply.
  // The canvas group is looked up on the item's own object, so a faded group on a parent does not
  // count here.
  if (!IgnoreAlpha) {
    if (image && !(image->color().a > 0.0f)) return false;
    const engine::ui::CanvasGroup* group = GetComponent<engine::ui::CanvasGroup>();
    if (group && !(group->alpha() > 0.0f)) return false;
  }
  return true;
}

Vector3 FocusItem::GetFocusPos(bool ignorePos) const {
  const engine::RectTransform* rect = nullptr;
  if (!ignorePos)
    if (const engine::RectTransform* forced = ForceFocusPos.Get(); forced && forced->gameObject()->activeSelf())
      rect = forced;
  if (!rect) rect = engine::RectTransform::Of(gameObject());
  Vector3 position;
  if (rect) {
    // The bottom-left and top-right world corners, as GetWorldCorners gives them.
    const engine::Rect r = rect->rect();
    const engine::Matrix4x4& m = rect->localToWorldMatrix();
    // The midpoint of two opposite corners is the centre whatever the pivot: a local rectangle
    // from (-50, 0) to (150, 40) gives the point (50, 20), carried into world space.
    position = (m.MultiplyPoint({r.XMin(), r.YMin(), 0}) + m.MultiplyPoint({r.XMax(), r.YMax(), 0})) * 0.5f;
  } else {
    position = transform()->position();
  }
  // The offset is added after the transform, so the item's own scale and rotation do not affect
  // it.
  return position + Vector3(OffsetPos.x, OffsetPos.y, 0.0f);
}

// ------------------------------------------------------------------ clicks and preference

void FocusItem::DoPointerClick() {
  FocusManager* manager = FocusManager::Ins();
  if (IsShowEffect && manager && manager->ClickEnable()) SendPointerClick(gameObject());
  if (!IsAlive()) return;  // the click destroyed it at once
  // The manager is fetched again because the click handlers may have destroyed it. From here on
  // the item runs even if no click was sent: re-selection is allowed and the preference held.
  if ((manager = FocusManager::Existing())) manager->SetCanUpdate(true);
  HoldFirst();
}

void FocusItem::OnFocused() {
  const FocusManager* manager = FocusManager::Existing();
  if (OnGetFocus && manager && manager->ClickEnable()) OnGetFocus();
  // The event system's own selection is cleared even when clicks are disabled, leaving this focus
  // as the one in charge.
  if (engine::ui::EventSystem* events = engine::ui::EventSystem::current())
    events->SetSelectedGameObject(nullptr);
}

void FocusItem::OnLostFocuse() {
  const FocusManager* manager = FocusManager::Existing();
  if (OnLoseFocus && manager && manager->ClickEnable()) OnLoseFocus();
}

void FocusItem::HoldFirst() {
  FirstFocus = true;
  // The flag lives and dies with the item, whereas the key is a string in the manager and so still
  // matches an item rebuilt later under the same names.
  if (TraceFirstFocus)
    if (FocusManager* manager = FocusManager::Ins()) manager->AddFirstFocus(EncodeString());
}

void FocusItem::ReleaseFirst() {
  FirstFocus = false;
  if (TraceFirstFocus)
    if (FocusManager* manager = FocusManager::Ins()) manager->RemoveFirstFocus(EncodeString());
}

std::string FocusItem::EncodeString() const {
  // For a root "Shop", grandparent "List", parent "Row" and item "Buy" the key is
  // "ShopListRowBuy". Renaming or moving the object changes it, so holding and releasing must
  // happen under the same names to meet the same entry.
  std::string key;
  if (const FocusRoot* root = Root.Get()) key += root->gameObject()->name();
  const engine::Transform* parent = transform()->parent();
  const engine::Transform* grandparent = parent ? parent->parent() : nullptr;
  if (grandparent) key += grandparent->gameObject()->name();
  if (parent) key += parent->gameObject()->name();
  key += gameObject()->name();
  return key;
}

}  // namespace VelPlugin::Focus
