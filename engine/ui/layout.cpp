/*
 * Measures layout elements and places rectangles, one axis at a time. A rebuild walks the tree
 * from the root for widths and then again for heights, running an object's controllers before its
 * children's. Groups and fitters ask LayoutUtility for sizes, and a group answers such a question
 * by summing its own children, so measuring reaches down the tree while placing moves from parent
 * to child. Results are not cached, so each pass sees the rectangles as the steps before left
 * them.
 */
#include "engine/ui/layout.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/ui/enabled_list.hpp"

namespace engine::ui {
namespace {

using detail::SetIfChanged;

// A component that is not a Behaviour is judged by its object's active state alone.
bool Live(Component* c) {
  if (auto* b = dynamic_cast<Behaviour*>(c)) return b->isActiveAndEnabled();
  return c->gameObject()->activeInHierarchy();
}

using Getter = float (ILayoutElement::*)() const;

// The outcome does not depend on component order: offers of 50 and 80 at priority 0 and 30 at
// priority 1 give 30. Zero counts as an offer; `fallback` is returned when nobody makes one.
float LayoutProperty(const RectTransform* rect, Getter get, float fallback) {
  if (!rect) return fallback;
  float best = fallback;
  int bestPriority = -2147483647;
  bool found = false;
  rect->gameObject()->FindComponent<Component>([&](Component* c) {
    auto* e = dynamic_cast<ILayoutElement*>(c);
    if (!e || !Live(c)) return false;
    float v = (e->*get)();
    if (!(v >= 0.0f)) return false;  // no opinion (also NaN)
    int p = e->layoutPriority();
    if (!found || p > bestPriority) {
      best = v;
      bestPriority = p;
      found = true;
    } else if (p == bestPriority && v > best) {
      best = v;
    }
    return false;
  });
  return best;
}

void Control(Transform* t, int axis) {
  GameObject* go = t->gameObject();
  if (!go->activeInHierarchy()) return;
  // Most objects hold no controller: they are passed over without collecting anything.
  if (go->FindComponent<ILayoutController>([](ILayoutController*) { return true; })) {
    static detail::ScratchLists<Ref<Component>> lists;
    auto self = lists.Take();
    auto others = lists.Take();
    go->FindComponent<Component>([&](Component* c) {
      if (dynamic_cast<ILayoutController*>(c))
        (dynamic_cast<ILayoutSelfController*>(c) ? *self : *others).emplace_back(c);
      return false;
    });
    // Self controllers go first, so a fitter has set the object's own size before a group on the
    // same object divides it among the children.
    for (auto* list : {&*self, &*others}) {
      for (const Ref<Component>& ref : *list) {
        Component* c = ref.Get();
        // An earlier controller's work may have destroyed or disabled this one after the lists
        // were filled, so it is resolved and checked again just before the call.
        if (!c || !Live(c)) continue;
        auto* ctl = dynamic_cast<ILayoutController*>(c);
        if (axis == 0) ctl->SetLayoutHorizontal(); else ctl->SetLayoutVertical();
      }
    }
  }
  for (Transform* child : t->children()) Control(child, axis);
}

}  // namespace

float LayoutUtility::GetMinSize(const RectTransform* rect, int axis) {
  return LayoutProperty(rect, axis == 0 ? &ILayoutElement::minWidth : &ILayoutElement::minHeight, 0.0f);
}

float LayoutUtility::GetPreferredSize(const RectTransform* rect, int axis) {
  float pref = LayoutProperty(rect, axis == 0 ? &ILayoutElement::preferredWidth : &ILayoutElement::preferredHeight, 0.0f);
  // Groups interpolate from min to preferred and clamp between them, which needs preferred to be
  // no smaller than min.
  return std::max(GetMinSize(rect, axis), pref);
}

float LayoutUtility::GetFlexibleSize(const RectTransform* rect, int axis) {
  return LayoutProperty(rect, axis == 0 ? &ILayoutElement::flexibleWidth : &ILayoutElement::flexibleHeight, 0.0f);
}

bool LayoutUtility::Participates(const RectTransform* rect) {
  if (!rect || !rect->gameObject()->activeInHierarchy()) return false;
  // A disabled LayoutElement does not take its object out, even with ignoreLayout set.
  for (LayoutElement* e : rect->gameObject()->GetComponents<LayoutElement>())
    if (e->enabled() && e->ignoreLayout()) return false;
  return true;
}

void LayoutUtility::SetInsetAndSizeFromParentEdge(RectTransform* rect, int axis, float inset, float size) {
  // Axis 0 is measured from the left edge, axis 1 from the top edge.
  const bool fromEnd = axis == 1;
  Vector2 amin = rect->anchorMin();
  Vector2 amax = rect->anchorMax();
  // With both anchors on the same edge, sizeDelta on this axis is the size itself. The other axis
  // keeps its values because whole vectors are read, changed in one component and written back.
  amin[axis] = amax[axis] = fromEnd ? 1.0f : 0.0f;
  SetIfChanged(rect->anchorMin(), amin, [&](Vector2 v) { rect->SetAnchorMin(v); });
  SetIfChanged(rect->anchorMax(), amax, [&](Vector2 v) { rect->SetAnchorMax(v); });
  Vector2 sd = rect->sizeDelta();
  sd[axis] = size;
  SetIfChanged(rect->sizeDelta(), sd, [&](Vector2 v) { rect->SetSizeDelta(v); });
  Vector2 ap = rect->anchoredPosition();
  const float pivot = rect->pivot()[axis];
  // The anchored position locates the pivot, not the edge. Inset 10, size 40 and pivot 0.5 give 30
  // on axis 0 and -30 on axis 1, where y grows upwards from the top edge.
  ap[axis] = fromEnd ? -inset - size * (1.0f - pivot) : inset + size * pivot;
  SetIfChanged(rect->anchoredPosition(), ap, [&](Vector2 v) { rect->SetAnchoredPosition(v); });
}

void LayoutUtility::SetInsetFromParentEdge(RectTransform* rect, int axis, float inset) {
  SetInsetAndSizeFromParentEdge(rect, axis, inset, rect->sizeDelta()[axis]);
}

// Children without a RectTransform are passed over. Measuring and placing both use this list, so
// they agree on who takes part.
std::vector<RectTransform*> HorizontalOrVerticalLayoutGroup::rectChildren() const {
  std::vector<RectTransform*> out;
  for (Transform* child : transform()->children()) {
    auto* rt = dynamic_cast<RectTransform*>(child);
    if (rt && LayoutUtility::Participates(rt)) out.push_back(rt);
  }
  if (reverse_) std::reverse(out.begin(), out.end());
  return out;
}

HorizontalOrVerticalLayoutGroup::Sizes HorizontalOrVerticalLayoutGroup::ChildSizes(const RectTransform* child, int axis) const {
  Sizes s;
  // An uncontrolled child counts with its present size as min and preferred. Force expand can
  // still give it a flexible share, which widens its cell but not the child.
  if (!control_[axis]) {
    s.min = child->sizeDelta()[axis];
    s.preferred = s.min;
  } else {
    s.min = LayoutUtility::GetMinSize(child, axis);
    s.preferred = LayoutUtility::GetPreferredSize(child, axis);
    s.flexible = LayoutUtility::GetFlexibleSize(child, axis);
  }
  if (expand_[axis]) s.flexible = std::max(s.flexible, 1.0f);
  return s;
}

HorizontalOrVerticalLayoutGroup::Sizes HorizontalOrVerticalLayoutGroup::Totals(int axis) const {
  const float pad = static_cast<float>(axis == 0 ? padding_.horizontal() : padding_.vertical());
  // True when `axis` runs across the group's direction: axis 0 of a column or axis 1 of a row.
  const bool alongOther = vertical_ ^ (axis == 1);
  Sizes t{pad, pad, 0.0f};
  std::vector<RectTransform*> children = rectChildren();
  for (const RectTransform* child : children) {
    Sizes s = ChildSizes(child, axis);
    // Across the direction the largest child decides; along it the sizes add up. Children of min
    // 30 and 50 with padding 5 + 5 and spacing 10 need 60 across and 100 along.
    if (alongOther) {
      t.min = std::max(s.min + pad, t.min);
      t.preferred = std::max(s.preferred + pad, t.preferred);
      t.flexible = std::max(s.flexible, t.flexible);
    } else {
      t.min += s.min + spacing_;
      t.preferred += s.preferred + spacing_;
      t.flexible += s.flexible;
    }
  }
  if (!alongOther && !children.empty()) {
    // The loop adds spacing after every child, one more than there are gaps.
    t.min -= spacing_;
    t.preferred -= spacing_;
  }
  t.preferred = std::max(t.min, t.preferred);
  return t;
}

float HorizontalOrVerticalLayoutGroup::AlignmentOnAxis(int axis) const {
  const int a = static_cast<int>(alignment_);
  // Relies on TextAnchor's order, three columns to a row: MiddleRight is 5, giving 1.0
  // horizontally and 0.5 vertically.
  return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

float HorizontalOrVerticalLayoutGroup::StartOffset(int axis, float requiredSpaceWithoutPadding) const {
  const float pad = static_cast<float>(axis == 0 ? padding_.horizontal() : padding_.vertical());
  const float available = RectTransform::Of(gameObject())->rect().Size()[axis];
  // In a width of 200 with padding 10 + 10, content of 100 leaves 80; centred, it starts at 10 +
  // 40 = 50. A negative surplus makes centred content stick out on both sides.
  const float surplus = available - (requiredSpaceWithoutPadding + pad);
  return static_cast<float>(axis == 0 ? padding_.left : padding_.top) + surplus * AlignmentOnAxis(axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis) {
  RectTransform* self = RectTransform::Of(gameObject());
  if (!self) return;
  const float size = self->rect().Size()[axis];
  const bool alongOther = vertical_ ^ (axis == 1);
  const float pad = static_cast<float>(axis == 0 ? padding_.horizontal() : padding_.vertical());
  std::vector<RectTransform*> children = rectChildren();
  if (alongOther) {
    const float inner = size - pad;
    for (RectTransform* child : children) {
      Sizes s = ChildSizes(child, axis);
      // With inner 180, min 20 and preferred 100, a child gets 100, or 180 if it is flexible.
      // std::clamp requires the upper bound not to be below s.min, hence the std::max.
      const float required = std::clamp(inner, s.min, s.flexible > 0.0f ? std::max(size, s.min) : s.preferred);
      const float start = StartOffset(axis, required);
      if (control_[axis]) {
        LayoutUtility::SetInsetAndSizeFromParentEdge(child, axis, start, required);
      } else {
        // The child keeps its size and is aligned inside the cell it was granted.
        const float inCell = (required - child->sizeDelta()[axis]) * AlignmentOnAxis(axis);
        LayoutUtility::SetInsetFromParentEdge(child, axis, start + inCell);
      }
    }
    return;
  }
  Sizes total = Totals(axis);
  float pos = static_cast<float>(axis == 0 ? padding_.left : padding_.top);
  float flexMultiplier = 0.0f;
  const float surplus = size - total.preferred;
  if (surplus > 0.0f) {
    // With no flexible child to take the surplus, the row or column moves as one block. Padding is
    // subtracted from the total because StartOffset adds it again.
    if (total.flexible == 0.0f)
      pos = StartOffset(axis, total.preferred - pad);
    else if (total.flexible > 0.0f)
      flexMultiplier = surplus / total.flexible;
  }
  float minMaxLerp = 0.0f;
  // Short of the preferred total, children grow from min by the same fraction: totals of 100 and
  // 200 in a size of 150 give 0.5, so a child of 30 to 70 gets 50. Below the min total they stay
  // at min and run past the end. The test avoids dividing by zero.
  if (total.min != total.preferred)
    minMaxLerp = std::clamp((size - total.min) / (total.preferred - total.min), 0.0f, 1.0f);
  for (RectTransform* child : children) {
    Sizes s = ChildSizes(child, axis);
    // Flexible shares come on top of preferred: a surplus of 60 over flexible 1 and 2 adds 20 and
    // 40.
    float childSize = s.min + (s.preferred - s.min) * minMaxLerp + s.flexible * flexMultiplier;
    if (control_[axis]) {
      LayoutUtility::SetInsetAndSizeFromParentEdge(child, axis, pos, childSize);
    } else {
      const float inCell = (childSize - child->sizeDelta()[axis]) * AlignmentOnAxis(axis);
      LayoutUtility::SetInsetFromParentEdge(child, axis, pos + inCell);
    }
    // Advances by the cell, not the child's own size, so uncontrolled children stay in their
    // cells.
    pos += childSize + spacing_;
  }
}

// Measures the elements on the same object, so a group beside the fitter makes it wrap the group's
// children.
void ContentSizeFitter::Fit(int axis) {
  RectTransform* rt = RectTransform::Of(gameObject());
  if (!rt || fit_[axis] == FitMode::Unconstrained) return;
  const float size = fit_[axis] == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis)
                                                    : LayoutUtility::GetPreferredSize(rt, axis);
  if (rt->rect().Size()[axis] != size)
    rt->SetSizeWithCurrentAnchors(axis == 0 ? RectAxis::Horizontal : RectAxis::Vertical, size);
}

// Controllers above `root` do not run, so pass the highest rectangle whose layout can change. An
// inactive root is left as it is.
void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* root) {
  if (!root) return;
  Control(root, 0);
  Control(root, 1);
}

}  // namespace engine::ui
