#pragma once
// Variants of FocusItem that change how an element is reached or clicked.
//
// FocusItemMulti       per direction a list of preferred neighbours: after the explicit
//                      neighbour, the first existing active one wins before the search.
// FocusItemWithExcept  per direction a list of items the search must not choose; taking the
//                      explicit neighbour keeps the preference.
// FocusItemPress       holding OK repeats the click in game time: first after needWaitforSec
//                      (below 0 counts as 0), then perSec times a second (not above 0: no
//                      repetition, the release clicks once); a short press clicks once on
//                      release; losing the focus stops it.
// FocusInputItem       a text field that keeps its text while it has the focus: what was last
//                      seen during editing comes back when editing ends.
// FocusGuideItem       its focus callback runs whether clicks are enabled or not.

#include <string>
#include <vector>

#include "engine/ui/input_field.hpp"
#include "ui/toolkit/focus/focus_item.hpp"

namespace VelPlugin::Focus {

class FocusItemMulti : public FocusItem {
 public:
  std::vector<engine::Ref<FocusItem>> Lefts, Rights, Ups, Downs;

  FocusItem* Get(FocusDirType dir, const FocusItemList* list) override;
};

class FocusItemWithExcept : public FocusItem {
 public:
  std::vector<engine::Ref<FocusItem>> LeftExcept, RightExcept, UpExcept, DownExcept;

  FocusItem* Get(FocusDirType dir, const FocusItemList* list) override;
};

class FocusItemPress : public FocusItem {
 public:
  float needWaitforSec = 0.3f;
  int perSec = 15;
  bool isDown = false;
  bool isInvoking = false;
  bool isLoseFocus = false;

  // One repeat step.
  void OnDown();

  void OnPointerUp() override;
  void OnLostFocuse() override;
  void OnPointerDown() override;
};

class FocusInputItem : public FocusItem {
 public:
  engine::Ref<engine::ui::InputField> inputItem;
  std::string strInput;
  bool isFoucsed = false;

  void OnLostFocuse() override;
  void OnFocused() override;

 protected:
  void Awake() override;
  void Update() override;
};

class FocusGuideItem : public FocusItem {
 public:
  void OnFocused() override;
};

}  // namespace VelPlugin::Focus
