/*
 * Runs one pointer and one selection through a frame. Process first serves the selected object,
 * then ray casts, and passes the front hit to the press, release, hover and drag steps. These
 * steps share pointer_, which remembers between frames what was entered, pressed and dragged, so
 * the order in which its fields are set and reset decides which events follow. Handlers run in the
 * middle of these steps and may change that state, which is why references are often read again
 * after a call.
 */
#include "engine/ui/event_system.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/enabled_list.hpp"
#include "engine/ui/execute_events.hpp"
#include "engine/ui/graphic_raycaster.hpp"

namespace engine::ui {
namespace {

GameObject* ParentObject(GameObject* go) {
  Transform* p = go ? go->transform()->parent() : nullptr;
  return p ? p->gameObject() : nullptr;
}

// An object counts as its own ancestor, so for an object and its descendant the result is the
// object itself. Separate trees give null.
GameObject* CommonRoot(GameObject* a, GameObject* b) {
  for (GameObject* x = a; x; x = ParentObject(x))
    for (GameObject* y = b; y; y = ParentObject(y))
      if (x == y) return x;
  return nullptr;
}

constexpr double kDoubleClickTime = 0.3;

}  // namespace

GameObject* BaseEventData::selectedObject() const {
  return eventSystem_ ? eventSystem_->currentSelectedGameObject() : nullptr;
}

Camera* PointerEventData::enterEventCamera() const {
  GraphicRaycaster* r = pointerCurrentRaycast.module.Get();
  return r ? r->eventCamera() : nullptr;
}

Camera* PointerEventData::pressEventCamera() const {
  GraphicRaycaster* r = pointerPressRaycast.module.Get();
  return r ? r->eventCamera() : nullptr;
}

EventSystem::EventSystem() : pointer_(this) {}

// Removal here keeps current() from returning a destroyed system; it does nothing if OnDisable has
// already removed it.
EventSystem::~EventSystem() { detail::Enabled<EventSystem>().Remove(this); }

EventSystem* EventSystem::current() {
  const auto& list = detail::Enabled<EventSystem>().items();
  return list.empty() ? nullptr : list.back();
}

void EventSystem::OnEnable() { detail::Enabled<EventSystem>().Add(this); }

// Leaving the list first lets current() fall back to the system enabled before this one. No up,
// click or end-drag is sent for a press that is dropped here; only the exits are delivered.
void EventSystem::OnDisable() {
  detail::Enabled<EventSystem>().Remove(this);
  // Let go of what the pointer holds, so no object keeps a press or a hover.
  HandlePointerExitAndEnter(nullptr);
  pointer_.pointerPress.Reset();
  pointer_.rawPointerPress.Reset();
  pointer_.pointerDrag.Reset();
  pointer_.dragging = false;
  pointer_.eligibleForClick = false;
}

std::string EventSystem::TakeTextInput() {
  std::string out;
  out.swap(textInput_);
  return out;
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
  BaseEventData data(this);
  SetSelectedGameObject(object, data);
}

void EventSystem::SetSelectedGameObject(GameObject* object, BaseEventData& data) {
  if (selecting_) {
    Log::Error("EventSystem: the selection cannot change while it is being changed");
    return;
  }
  // Selecting the same object again sends neither deselect nor select.
  if (object == selected_.Get()) return;
  selecting_ = true;
  GameObject* old = selected_.Get();
  if (old) ExecuteEvents::Execute(old, data, &IDeselectHandler::OnDeselect);
  // Assigned between the two events, so OnDeselect handlers still see the old object as selected
  // and OnSelect handlers see the new one.
  selected_ = object;
  if (object) ExecuteEvents::Execute(object, data, &ISelectHandler::OnSelect);
  selecting_ = false;
}

void EventSystem::RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results) const {
  results.clear();
  for (GraphicRaycaster* r : GraphicRaycaster::allRaycasters())
    if (r->isActiveAndEnabled()) r->Raycast(data, results);
  // Keys are compared in turn, so a hit in layer 1 with order 0 comes before one in layer 0 with
  // order 50. Full ties keep the order in which the raycasters reported them.
  std::stable_sort(results.begin(), results.end(), [](const RaycastResult& a, const RaycastResult& b) {
    if (a.sortingLayer != b.sortingLayer) return a.sortingLayer > b.sortingLayer;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
    if (a.canvasIndex != b.canvasIndex) return a.canvasIndex > b.canvasIndex;
    return a.depth > b.depth;
  });
}

// Moves the hover to target, or to nothing when it is null. Objects above both the old and the new
// target get no events: going from A/B/C to A/D exits C and B, then enters D, while A stays
// hovered.
void EventSystem::HandlePointerExitAndEnter(GameObject* target) {
  PointerEventData& d = pointer_;
  if (!target || !d.pointerEnter.Get()) {
    // Leave everything hovered.
    std::vector<Ref<GameObject>> hovered = d.hovered;
    for (const Ref<GameObject>& h : hovered)
      if (GameObject* go = h.Get()) ExecuteEvents::Execute(go, d, &IPointerExitHandler::OnPointerExit);
    d.hovered.clear();
    d.pointerEnter.Reset();
    if (!target) return;
  }
  // With no previous object, the common ancestor below is null and the whole chain up to the root
  // is entered.
  if (d.pointerEnter.Get() == target) return;
  GameObject* common = CommonRoot(d.pointerEnter.Get(), target);
  if (GameObject* old = d.pointerEnter.Get()) {
    for (GameObject* go = old; go && go != common; go = ParentObject(go)) {
      ExecuteEvents::Execute(go, d, &IPointerExitHandler::OnPointerExit);
      // Drops the object just left, together with references whose objects are gone.
      d.hovered.erase(std::remove_if(d.hovered.begin(), d.hovered.end(),
                                     [&](const Ref<GameObject>& r) { return r.Get() == go || !r; }),
                      d.hovered.end());
    }
  }
  d.pointerEnter = target;
  // The chain is gathered before any handler runs, so a handler that reparents an object cannot
  // alter the walk.
  std::vector<GameObject*> entered;
  for (GameObject* go = target; go && go != common; go = ParentObject(go)) entered.push_back(go);
  for (GameObject* go : entered) {
    ExecuteEvents::Execute(go, d, &IPointerEnterHandler::OnPointerEnter);
    d.hovered.emplace_back(go);
  }
}

void EventSystem::Process() {
  // One pointer, one event system: only the current one works.
  if (current() != this) return;
  // This frame's typing goes to the selected object; with nothing selected it is nobody's.
  textInput_ += Input::InputString();
  // With a selection, typed text stays queued until TakeTextInput collects it, so it can build up
  // over several frames.
  if (GameObject* sel = selected_.Get()) {
    BaseEventData data(this);
    ExecuteEvents::Execute(sel, data, &IUpdateSelectedHandler::OnUpdateSelected);
  } else {
    textInput_.clear();
  }
  // Without an input source there is no pointer (headless runs): nothing is hovered or pressed.
  if (!isActiveAndEnabled() || !Input::Source()) return;

  PointerEventData& d = pointer_;
  Vector2 pos = Input::MousePosition();
  // The first frame has no earlier position to compare with, so it reports no movement instead of
  // a jump from the origin.
  d.delta = hasLastPosition_ ? pos - d.position : Vector2{};
  d.position = pos;
  hasLastPosition_ = true;
  d.button = InputButton::Left;

  std::vector<RaycastResult> hits;
  RaycastAll(d, hits);
  d.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
  GameObject* over = d.pointerCurrentRaycast.gameObject.Get();

  d.scrollDelta = Input::MouseScrollDelta();
  if (d.IsScrolling()) ExecuteEvents::ExecuteHierarchy(over, d, &IScrollHandler::OnScroll);

  const bool pressed = Input::GetMouseButtonDown(0);
  const bool released = Input::GetMouseButtonUp(0);
  if (pressed) ProcessPress(over);
  if (released) {
    // ProcessRelease updates the hover itself, after its up, click and drop events. A press and
    // release within one frame runs both steps, press first.
    ProcessRelease(over);
  } else {
    HandlePointerExitAndEnter(over);
    if (Input::GetMouseButton(0) || pressed) ProcessDrag();
  }
}

void EventSystem::ProcessPress(GameObject* over) {
  PointerEventData& d = pointer_;
  d.eligibleForClick = true;
  // Zero movement keeps ProcessDrag from starting a drag in the frame of the press.
  d.delta = {};
  d.dragging = false;
  // Set anew for each press, before OnInitializePotentialDrag, where a handler may switch it off
  // for this drag.
  d.useDragThreshold = true;
  d.pressPosition = d.position;
  d.pointerPressRaycast = d.pointerCurrentRaycast;
  d.Reset();

  // A press elsewhere than the selected object clears the selection.
  if (selected_.Get() && ExecuteEvents::GetEventHandler<ISelectHandler>(over) != selected_.Get())
    SetSelectedGameObject(nullptr, d);

  HandlePointerExitAndEnter(over);

  // When nothing handles the down event, a click handler can still become the pressed object, so
  // that the release has something to compare with.
  GameObject* pressedObject = ExecuteEvents::ExecuteHierarchy(over, d, &IPointerDownHandler::OnPointerDown);
  if (!pressedObject) pressedObject = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);

  const double now = Time::unscaledTime();
  if (pressedObject && pressedObject == d.pointerPress.Get() && now - d.clickTime < kDoubleClickTime)
    ++d.clickCount;
  else
    d.clickCount = 1;
  d.clickTime = now;
  d.pointerPress = pressedObject;
  d.rawPointerPress = over;

  GameObject* drag = ExecuteEvents::GetEventHandler<IDragHandler>(over);
  d.pointerDrag = drag;
  if (drag) ExecuteEvents::Execute(drag, d, &IInitializePotentialDragHandler::OnInitializePotentialDrag);
}

// Ends the press in a fixed order: up, then click or drop, then end-drag, and the hover last. The
// pressed and dragged references are reset only after the events that need them.
void EventSystem::ProcessRelease(GameObject* over) {
  PointerEventData& d = pointer_;
  if (GameObject* p = d.pointerPress.Get()) ExecuteEvents::Execute(p, d, &IPointerUpHandler::OnPointerUp);

  GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
  // Read again, since the up handler may have destroyed the object or changed the press.
  GameObject* p = d.pointerPress.Get();
  // Click and drop exclude each other. An object that handles both press and drag stays eligible
  // while dragged, so releasing it over itself sends a click and then end-drag, but no drop.
  if (p && p == clickHandler && d.eligibleForClick) {
    ExecuteEvents::Execute(p, d, &IPointerClickHandler::OnPointerClick);
  } else if (d.pointerDrag.Get() && d.dragging) {
    ExecuteEvents::ExecuteHierarchy(over, d, &IDropHandler::OnDrop);
  }
  d.eligibleForClick = false;
  d.pointerPress.Reset();
  d.rawPointerPress.Reset();

  if (GameObject* drag = d.pointerDrag.Get(); drag && d.dragging)
    ExecuteEvents::Execute(drag, d, &IEndDragHandler::OnEndDrag);
  d.dragging = false;
  d.pointerDrag.Reset();

  // The pointer may have left the pressed object while held.
  if (over != d.pointerEnter.Get()) {
    // Clearing first makes shared parents get an exit and a new enter too, unlike a direct move
    // between the two objects.
    HandlePointerExitAndEnter(nullptr);
    HandlePointerExitAndEnter(over);
  }
}

void EventSystem::ProcessDrag() {
  PointerEventData& d = pointer_;
  GameObject* drag = d.pointerDrag.Get();
  if (!drag) return;
  if (!d.dragging) {
    const float threshold = static_cast<float>(dragThreshold_);
    // Squared lengths avoid a square root. With a threshold of 10, a move of (6, 8) gives 100 >=
    // 100 and counts as far enough.
    const bool far = (d.pressPosition - d.position).SqrMagnitude() >= threshold * threshold;
    if (d.IsPointerMoving() && (!d.useDragThreshold || far)) {
      ExecuteEvents::Execute(drag, d, &IBeginDragHandler::OnBeginDrag);
      d.dragging = true;
    }
  }
  // The frame that begins a drag goes on to send its first OnDrag as well. A pointer held still
  // sends none.
  if (!d.dragging || !d.IsPointerMoving()) return;
  // Once another object is being dragged, the pressed one gets its up event now. Resetting the
  // reference keeps ProcessRelease from sending a second one.
  if (GameObject* p = d.pointerPress.Get(); p && p != d.pointerDrag.Get()) {
    ExecuteEvents::Execute(p, d, &IPointerUpHandler::OnPointerUp);
    d.eligibleForClick = false;
    d.pointerPress.Reset();
    d.rawPointerPress.Reset();
  }
  // Read again because the begin-drag or up handler may have ended the drag or destroyed its
  // object.
  if (GameObject* dragNow = d.pointerDrag.Get()) ExecuteEvents::Execute(dragNow, d, &IDragHandler::OnDrag);
}

}  // namespace engine::ui
