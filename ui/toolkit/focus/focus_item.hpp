#pragma once
// Focus navigation for remote controls and gamepads: the roots that scope a screen's items and
// FocusItem, the element that can take the focus, with its direction search.
//
// An item registers with the manager (FocusManager) two frames after it is enabled, and again
// after every scene load while it is active; it leaves when it is disabled. While the manager is
// switched off registrations are ignored, so the items never enter it.
//
// The direction search (Search) scores every active candidate that lies more than `Dot`
// (cosine) towards the direction: closeness DisWeight / distance plus alignment cosine x
// AngleWeight, +1500 for a near, aligned sibling or direct child, +RootWeight for a candidate of
// the same root; the highest score wins and an equal score keeps the earlier candidate. A
// candidate at the very same position is logged and skipped before the cosine test (whose zero
// vector would skip it without a word).

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/rect_transform.hpp"
#include "engine/math/vector.hpp"

namespace VelPlugin::Focus {

enum class FocusDirType { Left = 0, Right = 1, Up = 2, Down = 3 };

// The unit vector of a direction; zero for a value outside the four.
engine::Vector3 DirectionVector(FocusDirType dir);

// Delivers a pointer click to the object's click handlers, as the event system does, with a new
// pointer event of the current event system (none needed to receive it).
void SendPointerClick(engine::GameObject* object);

// On a screen's root object: scopes the items below it.
class FocusRoot : public engine::Behaviour {
 public:
  // The root with the highest level owns the automatic focus.
  int PriorityLevel = 0;
  // Roots with the same non-zero layer form one navigation space.
  int RootLayer = 0;
};

class FocusItem;
// Candidates of a search, valid for the call they are handed to.
using FocusItemList = std::vector<FocusItem*>;

class FocusItem : public engine::Behaviour {
 public:
  bool ForceFirstFocus = false;
  bool FirstFocus = false;
  bool TraceFirstFocus = false;
  engine::Ref<FocusRoot> Root;
  engine::Ref<engine::RectTransform> Target;
  engine::Vector2 OffsetPos;
  engine::Ref<engine::RectTransform> ForceFocusPos;
  bool IsShowEffect = true;
  bool UseLerpEffect = true;
  bool IgnoreAlpha = false;
  float DisWeight = 1.0f;
  float AngleWeight = 1.0f;
  float RootWeight = 0.0f;
  float Dot = 0.2f;
  bool DisableLeft = false;
  engine::Ref<FocusItem> Left;
  bool DisableRight = false;
  engine::Ref<FocusItem> Right;
  bool DisableUp = false;
  engine::Ref<FocusItem> Up;
  bool DisableDown = false;
  engine::Ref<FocusItem> Down;
  std::function<void()> OnLoseFocus;
  std::function<void()> OnGetFocus;

  // The nearest root at or above the object, only when Root is not set.
  virtual void FindRoot();
  // The item the focus moves to from this one; the item itself to stay. No list: stay.
  virtual FocusItem* Get(FocusDirType dir, const FocusItemList* list);
  // The best candidate in a direction (a unit vector), or none.
  virtual FocusItem* Search(const engine::Vector3& dir, const FocusItemList& list);
  // The score of one candidate seen from `from` in direction `dir`; none when it is not
  // considered. Search keeps the candidate with the highest score.
  virtual std::optional<float> Score(const engine::Vector3& dir, const engine::Vector3& from,
                                     FocusItem& candidate);
  // Enabled, on an active object, not written off, and visible and clickable by its image and
  // canvas group.
  virtual bool IsActive() const;
  virtual void SetIsActive(bool value) { isActive = value; }
  // The centre of the item's rectangle (or of ForceFocusPos, when it is set, active and
  // `ignorePos` is false) in world units, plus OffsetPos.
  virtual engine::Vector3 GetFocusPos(bool ignorePos) const;
  // Clicks the item (when it shows the effect and clicks are enabled) and keeps its preference.
  virtual void DoPointerClick();
  virtual void OnPointerUp() { DoPointerClick(); }
  virtual void OnLostFocuse();
  virtual void OnPointerDown() {}
  virtual void OnFocused();

  void HoldFirst();
  void ReleaseFirst();
  // The names of the root's object, the grandparent, the parent and the item's own object.
  std::string EncodeString() const;
  static float WeightByDot(float dot) { return dot > 0.9f ? 1000.0f : dot * 1000.0f; }

  // Whether a registration is waiting for its two frames.
  bool registering() const { return registering_.IsRunning(); }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // The explicit neighbour and the Disable flag of a direction.
  engine::Ref<FocusItem>* Neighbour(FocusDirType dir);
  bool Disabled(FocusDirType dir) const;
  // Gives the search's result or stays, releasing the preference.
  FocusItem* SearchOrStay(FocusDirType dir, const FocusItemList& list);

  bool isActive = true;

 private:
  void BeginRegistration();
  engine::Routine Registration();

  int sceneLoaded_ = 0;
  engine::RoutineHandle registering_;
};

// The direction search over the candidates, shared by the items' own searches: skips the
// searching item and inactive candidates and keeps the first highest score.
FocusItem* SearchBest(FocusItem& self, const engine::Vector3& dir, const FocusItemList& list);

// Whether `candidate` is a sibling (same parent) or a direct child of `item`.
bool IsSiblingOrChild(const FocusItem& item, const FocusItem& candidate);

}  // namespace VelPlugin::Focus
