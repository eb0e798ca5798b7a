/*
 * Moves a content rectangle under a viewport from drags, wheel steps, inertia and edge springs.
 * Both are compared as boxes in the viewport's local space, and CalculateOffset turns that
 * comparison into the correction added to a planned position. The drag handlers place the content
 * from where the drag began, while LateUpdate derives a velocity from that movement and uses it
 * after release. NotifyIfMoved reports a move by comparing with the last position it recorded.
 */
#include "engine/ui/scroll_rect.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/graphic.hpp"

namespace engine::ui {
namespace {

// How far content moves when pulled `over` past the edge of a view `viewSize` long.
float RubberDelta(float over, float viewSize) {
  if (viewSize <= 0) return 0.0f;
  // Resistance grows with the pull and the result stays below viewSize: 100 past the edge of a 200
  // view gives 1 - 1/1.275 = 0.216, so about 43.
  const float k = 1.0f - 1.0f / (std::fabs(over) * 0.55f / viewSize + 1.0f);
  return k * viewSize * (over < 0 ? -1.0f : 1.0f);
}

// A critically damped spring from `current` to `target` taking about `smoothTime` seconds.
float SpringTo(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  // Approximates exp(-x) and stays between 0 and 1 for any positive step, so a long frame cannot
  // make the spring blow up.
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float next = target + (change + temp) * decay;
  // Never pass the target.
  if ((target - current > 0.0f) == (next > target)) {
    next = target;
    velocity = 0.0f;
  }
  return next;
}

}  // namespace

RectTransform* ScrollRect::viewport() const {
  if (RectTransform* v = viewport_.Get()) return v;
  return RectTransform::Of(gameObject());
}

ScrollRect::Box ScrollRect::ViewBounds() const {
  RectTransform* v = viewport();
  if (!v) return {};
  Rect r = v->rect();
  return {r.Min(), r.Max()};
}

ScrollRect::Box ScrollRect::ContentBounds() const {
  RectTransform* c = content_.Get();
  RectTransform* v = viewport();
  if (!c || !v) return {};
  Vector2 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  Vector2 hi{-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()};
  for (Vector3 corner : c->GetWorldCorners()) {
    Vector2 p = v->InverseTransformPoint(corner);
    lo = Vector2::Min(lo, p);
    hi = Vector2::Max(hi, p);
  }
  // Content smaller than the view counts as the view's size, placed by its pivot.
  Box view = ViewBounds();
  Box box{lo, hi};
  // The padding keeps CalculateOffset from seeing gaps at both edges at once. With a 100 high
  // view, 40 high content and pivot y 1, the missing 60 goes below, so the content rests at the
  // top.
  for (int a = 0; a < 2; ++a) {
    const float excess = view.size()[a] - box.size()[a];
    if (excess > 0) {
      const float pivot = c->pivot()[a];
      box.min[a] -= excess * pivot;
      box.max[a] += excess * (1.0f - pivot);
    }
  }
  return box;
}

// Returns how far content moved by `delta` must still go to cover the view again, zero on a locked
// axis or within the small tolerance. View 0..100, content 0..300 and delta 20 leave a gap of 20
// at the low edge, so the offset is -20.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
  Vector2 offset;
  if (movement_ == MovementType::Unrestricted) return offset;
  Box view = ViewBounds();
  Box content = ContentBounds();
  const bool axes[2] = {horizontal_, vertical_};
  for (int a = 0; a < 2; ++a) {
    if (!axes[a]) continue;
    const float lo = content.min[a] + delta[a];
    const float hi = content.max[a] + delta[a];
    if (lo > view.min[a] + 1e-3f) offset[a] = view.min[a] - lo;
    else if (hi < view.max[a] - 1e-3f) offset[a] = view.max[a] - hi;
  }
  return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
  RectTransform* c = content_.Get();
  if (!c) return;
  Vector2 now = c->anchoredPosition();
  if (!horizontal_) position.x = now.x;
  if (!vertical_) position.y = now.y;
  if (!(position == now)) c->SetAnchoredPosition(position);
}

Vector2 ScrollRect::normalizedPosition() const {
  Box view = ViewBounds();
  Box content = ContentBounds();
  Vector2 out;
  for (int a = 0; a < 2; ++a) {
    const float hidden = content.size()[a] - view.size()[a];
    if (hidden <= 1e-4f) {
      out[a] = view.min[a] > content.min[a] + 1e-4f ? 1.0f : 0.0f;
    } else {
      out[a] = (view.min[a] - content.min[a]) / hidden;
    }
  }
  return out;
}

void ScrollRect::SetNormalizedPosition(Vector2 value) {
  SetNormalizedPositionAxis(value.x, 0);
  SetNormalizedPositionAxis(value.y, 1);
}

void ScrollRect::SetNormalizedPositionAxis(float value, int axis) {
  RectTransform* c = content_.Get();
  if (!c || !std::isfinite(value)) return;
  Box view = ViewBounds();
  Box content = ContentBounds();
  const float hidden = content.size()[axis] - view.size()[axis];
  // Inverse of normalizedPosition: with 200 hidden and the view starting at 0, value 0.25 puts the
  // content's low edge at -50. Values outside 0..1 are not limited here.
  const float wantedMin = view.min[axis] - value * hidden;
  Vector2 pos = c->anchoredPosition();
  const float shift = wantedMin - content.min[axis];
  if (std::fabs(shift) < 0.01f) return;
  pos[axis] += shift;
  c->SetAnchoredPosition(pos);
  velocity_[axis] = 0.0f;
  NotifyIfMoved();
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& data) {
  if (data.button != InputButton::Left) return;
  // Pressing the view stops its glide, even if no drag follows.
  velocity_ = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
  if (data.button != InputButton::Left || !isActiveAndEnabled() || !content_.Get()) return;
  Vector2 local;
  if (!ScreenPointToLocalPointInRectangle(viewport(), data.position, data.pressEventCamera(), &local)) return;
  pointerStart_ = local;
  contentStart_ = content_->anchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
  if (!dragging_ || data.button != InputButton::Left || !isActiveAndEnabled() || !content_.Get()) return;
  Vector2 local;
  if (!ScreenPointToLocalPointInRectangle(viewport(), data.position, data.pressEventCamera(), &local)) return;
  // Counted from the start of the drag, not from the last event, so the rubber-band shortening
  // below does not pile up. The offset first puts the content at the edge, then part of the pull
  // is given back: 100 too far in a 200 view shows as about 43.
  Vector2 position = contentStart_ + (local - pointerStart_);
  Vector2 offset = CalculateOffset(position - content_->anchoredPosition());
  position += offset;
  if (movement_ == MovementType::Elastic) {
    Box view = ViewBounds();
    for (int a = 0; a < 2; ++a)
      if (offset[a] != 0.0f) position[a] -= RubberDelta(offset[a], view.size()[a]);
  }
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& data) {
  if (data.button != InputButton::Left) return;
  dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& data) {
  if (dragging_ || !isActiveAndEnabled() || !content_.Get()) return;
  Vector2 wheel = data.scrollDelta;
  if (!wheel.IsFinite() || !std::isfinite(scrollSensitivity_)) return;
  // A sideways turn changes sign when it serves as a vertical one: right acts as down, and in the
  // next line up acts as left.
  if (vertical_ && !horizontal_) wheel = {0.0f, std::fabs(wheel.x) > std::fabs(wheel.y) ? -wheel.x : wheel.y};
  if (horizontal_ && !vertical_) wheel = {std::fabs(wheel.y) > std::fabs(wheel.x) ? -wheel.y : wheel.x, 0.0f};
  // The content moves against the wheel: turning up brings what lies above into view.
  Vector2 position = content_->anchoredPosition() - wheel * scrollSensitivity_;
  if (movement_ != MovementType::Unrestricted) position += CalculateOffset(position - content_->anchoredPosition());
  StopMovement();
  if (!hasPrev_) NotifyIfMoved();  // takes the place it moves from, so the move is heard
  SetContentAnchoredPosition(position);
  NotifyIfMoved();
  data.Use();
}

void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity_ = {};
}

void ScrollRect::LateUpdate() {
  RectTransform* c = content_.Get();
  if (!c) return;
  const float dt = Time::unscaledDeltaTime();
  if (dt <= 0.0f) return;
  Vector2 offset = CalculateOffset({});
  if (!dragging_ && (!(offset == Vector2{}) || !(velocity_ == Vector2{}))) {
    Vector2 position = c->anchoredPosition();
    for (int a = 0; a < 2; ++a) {
      if (movement_ == MovementType::Elastic && offset[a] != 0.0f) {
        float speed = velocity_[a];
        position[a] = SpringTo(position[a], position[a] + offset[a], speed, elasticity_, dt);
        velocity_[a] = std::fabs(speed) < 1.0f ? 0.0f : speed;
      } else if (inertia_) {
        // Raising to dt makes the slowing independent of frame rate: at 0.135, a speed of 1000 is
        // 135 after one second.
        velocity_[a] *= std::pow(deceleration_, dt);
        if (std::fabs(velocity_[a]) < 1.0f) velocity_[a] = 0.0f;
        position[a] += velocity_[a] * dt;
      } else {
        velocity_[a] = 0.0f;
      }
    }
    if (movement_ == MovementType::Clamped) position += CalculateOffset(position - c->anchoredPosition());
    SetContentAnchoredPosition(position);
  }
  if (dragging_ && inertia_ && hasPrev_) {
    // Must run before NotifyIfMoved overwrites prevPosition_. A frame of 0.02 s blends in a fifth
    // of the fresh speed, so holding the pointer still before release lets the velocity die away.
    Vector2 fresh = (c->anchoredPosition() - prevPosition_) / dt;
    velocity_ = Vector2::Lerp(velocity_, fresh, dt * 10.0f);
  }
  NotifyIfMoved();
}

// The first call just records the position, having nothing to compare it to. The position is
// stored before listeners run, so if one moves the content again, that move is compared with the
// new place.
void ScrollRect::NotifyIfMoved() {
  RectTransform* c = content_.Get();
  if (!c) return;
  Vector2 now = c->anchoredPosition();
  if (hasPrev_ && now == prevPosition_) return;
  const bool first = !hasPrev_;
  prevPosition_ = now;
  hasPrev_ = true;
  if (!first) onValueChanged_.Invoke(normalizedPosition());
}

}  // namespace engine::ui
