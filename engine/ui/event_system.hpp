#pragma once
// EventSystem: turns the pointer of engine/input into UI events and keeps the selected object.
//
// Every frame (in its Update) it sends OnUpdateSelected to the selected object, then ray casts
// at the pointer through every canvas receiver, sorted front first (sorting layer, then order,
// then the canvas drawn later, then draw depth; all descending), and delivers:
//   - exit / enter as the top object under the pointer changes (to the handlers on the
//     objects left and entered, walking up to the nearest common parent);
//   - on press: down to the nearest handler above the hit (or, without one, the click
//     handler becomes the pressed object), selection moves to the pressed selectable or is
//     cleared, and the nearest drag handler gets OnInitializePotentialDrag;
//   - on release: up to the pressed object; click to it when the release is over the same
//     click handler and the press is still eligible; drop to the object under the pointer and
//     end-drag to the dragged object when a drag was running;
//   - while held and moving: begin-drag once the pointer has moved `pixelDragThreshold`
//     pixels from the press (at once when the handler turned the threshold off), then drag;
//     a drag that starts on another object than the pressed one cancels the press (up, and no
//     click).
// Scrolling the mouse wheel sends scroll to the nearest scroll handler above the object under
// the pointer.
// Without an input source (Input::SetSource) there is no pointer to follow. The current event
// system is the one enabled last.

#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/ui/event_data.hpp"

namespace engine::ui {

class EventSystem final : public Behaviour {
 public:
  EventSystem();
  ~EventSystem() override;
  static EventSystem* current();

  GameObject* currentSelectedGameObject() const { return selected_.Get(); }
  // Sends OnDeselect to the object that was selected and OnSelect to the new one. A call made
  // from inside a selection change is refused with a log line.
  void SetSelectedGameObject(GameObject* object);
  void SetSelectedGameObject(GameObject* object, BaseEventData& data);
  bool alreadySelecting() const { return selecting_; }

  int pixelDragThreshold() const { return dragThreshold_; }
  void SetPixelDragThreshold(int pixels) { dragThreshold_ = pixels < 0 ? 0 : pixels; }

  // Every hit at the pointer's position, front first.
  void RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results) const;
  // Whether the pointer is over a UI object (after this frame's processing).
  bool IsPointerOverGameObject() const { return pointer_.pointerEnter.Get() != nullptr; }

  // The pointer's state.
  const PointerEventData& pointerData() const { return pointer_; }

  // Text typed by the user (UTF-8), read by the selected input field in its next update. Every
  // frame the event system adds what engine/input reports as typed (Input::InputString); text
  // that arrives while nothing is selected is dropped.
  void QueueTextInput(std::string text) { textInput_ += text; }
  // Takes and clears what was typed.
  std::string TakeTextInput();

  // One frame of pointer and selection processing (Update calls it).
  void Process();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override { Process(); }

 private:
  void ProcessPress(GameObject* over);
  void ProcessRelease(GameObject* over);
  void ProcessDrag();
  void HandlePointerExitAndEnter(GameObject* target);

  PointerEventData pointer_;
  Ref<GameObject> selected_;
  bool selecting_ = false;
  int dragThreshold_ = 10;
  bool hasLastPosition_ = false;
  std::string textInput_;
};

}  // namespace engine::ui
