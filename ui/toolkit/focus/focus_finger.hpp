#pragma once
// FocusFinger: the pointer graphic that shows where the focus is. It follows the item handed to
// it by SetData (the focused one, once navigation is switched on) until it is given another:
// gliding, by 15 x the real frame time of the remaining distance a frame (at most all of it),
// or jumping once when the item asks for it (UseLerpEffect off, set again after the jump).

#include "engine/core/object.hpp"
#include "engine/core/rect_transform.hpp"
#include "engine/math/vector.hpp"
#include "framework/util/singleton.hpp"
#include "ui/toolkit/focus/focus_item.hpp"

class FocusFinger : public Singleton<FocusFinger> {
 public:
  // The rectangle of the pointer graphic; none moves nothing.
  engine::Ref<engine::RectTransform> traContent;

  // Shows the finger's object when it is hidden and follows `item`.
  void SetData(VelPlugin::Focus::FocusItem* item);
  // Puts the pointer graphic at the world point (pos, 0).
  void SetPositionDir(engine::Vector2 pos);
  VelPlugin::Focus::FocusItem* item() const { return item_.Get(); }

 protected:
  void Update() override;

 private:
  engine::Ref<VelPlugin::Focus::FocusItem> item_;
};
