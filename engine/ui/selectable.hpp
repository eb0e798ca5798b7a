#pragma once
// Selectable: the base of the controls (button, toggle, slider, input field, scroll bars).
// It follows the pointer and the selection into one state and shows it on its target graphic.
//
// State, first match: Disabled (not interactable, by itself or by a canvas group above it),
// Pressed (pressed and the pointer inside), Selected (the event system's selected object),
// Highlighted (pointer inside), Normal. With the colour-tint transition the target graphic is
// cross-faded to the state's colour times the colour multiplier over `fadeDuration` seconds of
// unscaled time.

#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/math/color.hpp"
#include "engine/ui/event_data.hpp"

namespace engine::ui {

class Graphic;

enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };
enum class Transition { None, ColorTint };

struct ColorBlock {
  Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
  Color highlightedColor{0.9607843f, 0.9607843f, 0.9607843f, 1.0f};
  Color pressedColor{0.7843137f, 0.7843137f, 0.7843137f, 1.0f};
  Color selectedColor{0.9607843f, 0.9607843f, 0.9607843f, 1.0f};
  Color disabledColor{0.7843137f, 0.7843137f, 0.7843137f, 0.5019608f};
  float colorMultiplier = 1.0f;
  float fadeDuration = 0.1f;
};

class Selectable : public Behaviour,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
 public:
  ~Selectable() override;
  // Every enabled selectable on an active object.
  static std::vector<Selectable*> allSelectables();

  bool interactable() const { return interactable_; }
  void SetInteractable(bool value);
  // Interactable by itself and as far as the canvas groups above it allow.
  bool IsInteractable() const;

  // The graphic that shows the state: the one set, else the graphic on the same object.
  Graphic* targetGraphic() const;
  void SetTargetGraphic(Graphic* graphic);
  Transition transition() const { return transition_; }
  void SetTransition(Transition t) { transition_ = t; Refresh(true); }
  const ColorBlock& colors() const { return colors_; }
  void SetColors(const ColorBlock& colors) { colors_ = colors; Refresh(true); }

  SelectionState currentSelectionState() const;
  // Makes this the event system's selected object.
  void Select();

  void OnPointerEnter(PointerEventData& data) override;
  void OnPointerExit(PointerEventData& data) override;
  void OnPointerDown(PointerEventData& data) override;
  void OnPointerUp(PointerEventData& data) override;
  void OnSelect(BaseEventData& data) override;
  void OnDeselect(BaseEventData& data) override;

 protected:
  Selectable() = default;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override { Refresh(false); }

  // Shows the state; override to show it otherwise (call the base to keep the tint).
  virtual void DoStateTransition(SelectionState state, bool instant);
  // Shows the current state when it changed (or always with `force`).
  void Refresh(bool force);
  bool IsPressed() const { return isPointerDown_ && isPointerInside_; }

 private:
  bool interactable_ = true;
  Ref<Graphic> targetGraphic_;
  bool targetGraphicSet_ = false;
  Transition transition_ = Transition::ColorTint;
  ColorBlock colors_;
  bool isPointerInside_ = false;
  bool isPointerDown_ = false;
  bool hasSelection_ = false;
  bool shown_ = false;
  SelectionState shownState_ = SelectionState::Normal;
};

}  // namespace engine::ui
