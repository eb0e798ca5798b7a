#pragma once
// GraphicRaycaster: the pointer ray-cast receiver of a canvas. It finds the graphics of its
// canvas under a screen point: graphics that are ray-cast targets, active, facing the viewer,
// whose rectangle holds the point and whose filters and canvas groups let the hit through.
// A canvas below it that carries its own receiver answers for its own graphics.

#include <vector>

#include "engine/core/component.hpp"
#include "engine/ui/event_data.hpp"

namespace engine::ui {

class Canvas;
class Graphic;

class GraphicRaycaster final : public Behaviour {
 public:
  ~GraphicRaycaster() override;
  // Every enabled receiver on an active object, in the order they were enabled.
  static std::vector<GraphicRaycaster*> allRaycasters();

  Canvas* canvas() const;
  Camera* eventCamera() const;
  bool ignoreReversedGraphics() const { return ignoreReversed_; }
  void SetIgnoreReversedGraphics(bool value) { ignoreReversed_ = value; }

  // Appends the hits at the pointer's position (in no particular order).
  void Raycast(const PointerEventData& data, std::vector<RaycastResult>& results);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool ignoreReversed_ = true;
  std::vector<Graphic*> graphics_;  // the graphics of one ray-cast, storage kept between casts
};

}  // namespace engine::ui
