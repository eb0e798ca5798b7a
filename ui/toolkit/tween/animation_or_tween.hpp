/*
 * Defines plain enumerations with fixed numeric values and no behaviour of their own.
 */
#pragma once
// The small vocabulary shared by the tween family.

namespace VelUI::AnimationOrTween {

enum class Trigger {
  OnClick = 0,
  OnHover = 1,
  OnPress = 2,
  OnHoverTrue = 3,
  OnHoverFalse = 4,
  OnPressTrue = 5,
  OnPressFalse = 6,
  OnActivate = 7,
  OnActivateTrue = 8,
  OnActivateFalse = 9,
  OnDoubleClick = 10,
  OnSelect = 11,
  OnSelectTrue = 12,
  OnSelectFalse = 13,
};

enum class Direction { Reverse = -1, Toggle = 0, Forward = 1 };

enum class EnableCondition { DoNothing = 0, EnableThenPlay = 1 };

// The nonzero values equal those of Direction in the same sense: -1 for reverse and 1 for forward.
enum class DisableCondition { DisableAfterReverse = -1, DoNotDisable = 0, DisableAfterForward = 1 };

}  // namespace VelUI::AnimationOrTween
