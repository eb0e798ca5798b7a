#pragma once
// Automatic layout: layout elements say how large they would like to be, layout controllers
// (layout groups, content-size fitters) set rectangles from that.
//
// Sizes per axis (0 horizontal, 1 vertical): min, preferred (never below min) and flexible
// (a share of the space left over). Every active ILayoutElement on an object offers values; a
// negative value means "no opinion"; among the values offered, the highest layoutPriority
// wins, and within one priority the largest value.
//
// Layout runs in every canvas update, from each root canvas down: first every controller
// sets widths (top down), then every controller sets heights (top down), so heights may
// depend on widths (wrapped text). A controller only touches a rectangle whose values change.

#include <array>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/rect_transform.hpp"

namespace engine::ui {

class ILayoutElement {
 public:
  virtual ~ILayoutElement() = default;
  virtual float minWidth() const { return -1.0f; }
  virtual float preferredWidth() const { return -1.0f; }
  virtual float flexibleWidth() const { return -1.0f; }
  virtual float minHeight() const { return -1.0f; }
  virtual float preferredHeight() const { return -1.0f; }
  virtual float flexibleHeight() const { return -1.0f; }
  virtual int layoutPriority() const { return 0; }
};

class ILayoutController {
 public:
  virtual ~ILayoutController() = default;
  virtual void SetLayoutHorizontal() = 0;
  virtual void SetLayoutVertical() = 0;
};
// A controller of the children's rectangles.
class ILayoutGroup : public ILayoutController {};
// A controller of the own rectangle.
class ILayoutSelfController : public ILayoutController {};

// Explicit sizes for one object; ignoreLayout takes it out of its parent's layout group.
class LayoutElement final : public Behaviour, public ILayoutElement {
 public:
  bool ignoreLayout() const { return ignoreLayout_; }
  void SetIgnoreLayout(bool value) { ignoreLayout_ = value; }
  float minWidth() const override { return min_[0]; }
  float minHeight() const override { return min_[1]; }
  float preferredWidth() const override { return preferred_[0]; }
  float preferredHeight() const override { return preferred_[1]; }
  float flexibleWidth() const override { return flexible_[0]; }
  float flexibleHeight() const override { return flexible_[1]; }
  int layoutPriority() const override { return priority_; }
  void SetMinWidth(float v) { min_[0] = v; }
  void SetMinHeight(float v) { min_[1] = v; }
  void SetPreferredWidth(float v) { preferred_[0] = v; }
  void SetPreferredHeight(float v) { preferred_[1] = v; }
  void SetFlexibleWidth(float v) { flexible_[0] = v; }
  void SetFlexibleHeight(float v) { flexible_[1] = v; }
  void SetLayoutPriority(int p) { priority_ = p; }

 private:
  bool ignoreLayout_ = false;
  std::array<float, 2> min_{-1.0f, -1.0f};
  std::array<float, 2> preferred_{-1.0f, -1.0f};
  std::array<float, 2> flexible_{-1.0f, -1.0f};
  int priority_ = 1;
};

struct LayoutUtility {
  static float GetMinSize(const RectTransform* rect, int axis);
  static float GetPreferredSize(const RectTransform* rect, int axis);
  static float GetFlexibleSize(const RectTransform* rect, int axis);
  // Whether a child takes part in its parent's layout group.
  static bool Participates(const RectTransform* rect);
  // Sets one axis of a child placed from the parent's left (axis 0) or top (axis 1) edge.
  static void SetInsetAndSizeFromParentEdge(RectTransform* rect, int axis, float inset, float size);
  static void SetInsetFromParentEdge(RectTransform* rect, int axis, float inset);
};

// Where children sit in the free space: rows upper, middle, lower; columns left, centre, right.
enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

struct RectOffset {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
  int horizontal() const { return left + right; }
  int vertical() const { return top + bottom; }
};

// Lays its active children (those without ignoreLayout) out in a row or a column.
class HorizontalOrVerticalLayoutGroup : public Behaviour, public ILayoutElement, public ILayoutGroup {
 public:
  RectOffset padding() const { return padding_; }
  void SetPadding(RectOffset p) { padding_ = p; }
  float spacing() const { return spacing_; }
  void SetSpacing(float s) { spacing_ = s; }
  TextAnchor childAlignment() const { return alignment_; }
  void SetChildAlignment(TextAnchor a) { alignment_ = a; }
  bool childControlWidth() const { return control_[0]; }
  bool childControlHeight() const { return control_[1]; }
  void SetChildControlWidth(bool v) { control_[0] = v; }
  void SetChildControlHeight(bool v) { control_[1] = v; }
  bool childForceExpandWidth() const { return expand_[0]; }
  bool childForceExpandHeight() const { return expand_[1]; }
  void SetChildForceExpandWidth(bool v) { expand_[0] = v; }
  void SetChildForceExpandHeight(bool v) { expand_[1] = v; }
  // Children in reverse order.
  bool reverseArrangement() const { return reverse_; }
  void SetReverseArrangement(bool v) { reverse_ = v; }

  float minWidth() const override { return Totals(0).min; }
  float preferredWidth() const override { return Totals(0).preferred; }
  float flexibleWidth() const override { return Totals(0).flexible; }
  float minHeight() const override { return Totals(1).min; }
  float preferredHeight() const override { return Totals(1).preferred; }
  float flexibleHeight() const override { return Totals(1).flexible; }

  void SetLayoutHorizontal() override { SetChildrenAlongAxis(0); }
  void SetLayoutVertical() override { SetChildrenAlongAxis(1); }

  std::vector<RectTransform*> rectChildren() const;

 protected:
  explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

 private:
  struct Sizes {
    float min = 0.0f;
    float preferred = 0.0f;
    float flexible = 0.0f;
  };
  Sizes ChildSizes(const RectTransform* child, int axis) const;
  Sizes Totals(int axis) const;
  float AlignmentOnAxis(int axis) const;
  float StartOffset(int axis, float requiredSpaceWithoutPadding) const;
  void SetChildrenAlongAxis(int axis);

  bool vertical_;
  RectOffset padding_;
  float spacing_ = 0.0f;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  std::array<bool, 2> control_{true, true};
  std::array<bool, 2> expand_{true, true};
  bool reverse_ = false;
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
 public:
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
 public:
  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

enum class FitMode { Unconstrained, MinSize, PreferredSize };

// Sizes its own rectangle to the min or preferred size of its layout elements.
class ContentSizeFitter final : public Behaviour, public ILayoutSelfController {
 public:
  FitMode horizontalFit() const { return fit_[0]; }
  FitMode verticalFit() const { return fit_[1]; }
  void SetHorizontalFit(FitMode m) { fit_[0] = m; }
  void SetVerticalFit(FitMode m) { fit_[1] = m; }
  void SetLayoutHorizontal() override { Fit(0); }
  void SetLayoutVertical() override { Fit(1); }

 private:
  void Fit(int axis);
  std::array<FitMode, 2> fit_{FitMode::Unconstrained, FitMode::Unconstrained};
};

struct LayoutRebuilder {
  // Lays out `root` and everything below it now.
  static void ForceRebuildLayoutImmediate(RectTransform* root);
};

}  // namespace engine::ui
