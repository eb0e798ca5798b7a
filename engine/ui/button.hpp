#pragma once
// Button: a selectable that runs onClick when it is clicked with the primary button while
// interactable and active.

#include "engine/ui/selectable.hpp"
#include "engine/ui/ui_event.hpp"

namespace engine::ui {

class Button : public Selectable, public IPointerClickHandler {
 public:
  UIEvent<>& onClick() { return onClick_; }
  void OnPointerClick(PointerEventData& data) override;

 private:
  UIEvent<> onClick_;
};

}  // namespace engine::ui
