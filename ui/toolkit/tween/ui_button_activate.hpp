#pragma once
// UIButtonActivate: a click sets the target object's active flag to `state`.

#include "engine/core/object.hpp"
#include "engine/ui/event_data.hpp"

namespace VelUI {

class UIButtonActivate : public engine::Behaviour, public engine::ui::IPointerClickHandler {
 public:
  engine::Ref<engine::GameObject> target;
  bool state = true;

  void OnPointerClick(engine::ui::PointerEventData& data) override;
};

}  // namespace VelUI
