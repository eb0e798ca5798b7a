#pragma once
// CanvasGroup: alpha, interactivity and pointer blocking for the object and everything below
// it. Groups multiply down the hierarchy (alpha) and combine with "and" (interactable, blocks
// ray casts) until a group with `ignoreParentGroups` stops the walk upwards.

#include "engine/core/component.hpp"

namespace engine {
class GameObject;
}

namespace engine::ui {

class CanvasGroup final : public Behaviour {
 public:
  float alpha() const { return alpha_; }
  void SetAlpha(float alpha);  // limited to 0..1
  bool interactable() const { return interactable_; }
  void SetInteractable(bool value) { interactable_ = value; }
  bool blocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool value) { blocksRaycasts_ = value; }
  bool ignoreParentGroups() const { return ignoreParentGroups_; }
  void SetIgnoreParentGroups(bool value) { ignoreParentGroups_ = value; }

  // What the enabled groups on `object` and above it allow.
  static float EffectiveAlpha(const GameObject* object);
  static bool AllowsInteraction(const GameObject* object);
  static bool AllowsRaycasts(const GameObject* object);

 private:
  float alpha_ = 1.0f;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
  bool ignoreParentGroups_ = false;
};

}  // namespace engine::ui
