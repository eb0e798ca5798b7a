/*
 * Scrolls a scroll view or grid so that the focused entry comes into view, and rates candidates
 * for directional focus moves. Focusing a FocusScrollViewButton makes its FocusScrollViewItem work
 * out one target position for the content; the item's Update then moves the content towards it
 * until the button loses focus. FocusScrovelItem instead hands the index its cell was last filled
 * with to the grid's own smooth scroll.
 */
#include "ui/toolkit/focus/focus_scroll_view.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"

namespace VelPlugin::Focus {

namespace {
// The edge helpers work in the parent's space and leave out scale and rotation: x 50, width 100
// and pivot 0.5 give a left edge of 0.
float LeftOf(const engine::RectTransform& r) {
  return r.localPosition().x - r.sizeDelta().x * r.pivot().x;
}
float RightOf(const engine::RectTransform& r) {
  return r.localPosition().x + r.sizeDelta().x * (1.0f - r.pivot().x);
}
float TopOf(const engine::RectTransform& r) {
  return r.localPosition().y + r.sizeDelta().y * (1.0f - r.pivot().y);
}
float BottomOf(const engine::RectTransform& r) {
  return r.localPosition().y - r.sizeDelta().y * r.pivot().y;
}
}  // namespace

// ------------------------------------------------------------------ FocusScrollViewFix

void FocusScrollViewFix::Awake() {
  if (!mRect) mRect = engine::RectTransform::Of(gameObject());
}
float FocusScrollViewFix::LeftX() const { return mRect ? LeftOf(*mRect) : 0.0f; }
float FocusScrollViewFix::RightX() const { return mRect ? RightOf(*mRect) : 0.0f; }
float FocusScrollViewFix::TopY() const { return mRect ? TopOf(*mRect) : 0.0f; }
float FocusScrollViewFix::BottomY() const { return mRect ? BottomOf(*mRect) : 0.0f; }

// ------------------------------------------------------------------ FocusScrollViewItem

void FocusScrollViewItem::Awake() {
  if (!mRect) mRect = engine::RectTransform::Of(gameObject());
  canMove_ = false;
}

void FocusScrollViewItem::Start() {
  // The view's rectangle is looked up only together with the view, so a view assigned beforehand
  // needs mViewRect assigned too; UpdatePos returns early without it.
  if (!mView) {
    mView = GetComponentInParent<engine::ui::ScrollRect>();
    if (engine::ui::ScrollRect* view = mView.Get()) mViewRect = engine::RectTransform::Of(view->gameObject());
  }
  if (!mViewFix) mViewFix = GetComponentInParent<FocusScrollViewFix>();
}

float FocusScrollViewItem::LeftX() const {
  return (mRect ? LeftOf(*mRect) : 0.0f) + (mViewFix ? mViewFix->LeftX() : 0.0f);
}
// The right edge also adds the container's left edge, not its right one: both edges shift by the
// same amount and the row keeps its width. BottomY pairs with TopY in the same way.
float FocusScrollViewItem::RightX() const {
  return (mRect ? RightOf(*mRect) : 0.0f) + (mViewFix ? mViewFix->LeftX() : 0.0f);
}
float FocusScrollViewItem::TopY() const {
  return (mRect ? TopOf(*mRect) : 0.0f) + (mViewFix ? mViewFix->TopY() : 0.0f);
}
float FocusScrollViewItem::BottomY() const {
  return (mRect ? BottomOf(*mRect) : 0.0f) + (mViewFix ? mViewFix->TopY() : 0.0f);
}

// Adding the content's position to a row edge gives that edge in the view's space, where the view
// is taken to span -w p to w (1 - p) across and -h q to h (1 - q) upwards, with p and q from the
// content's pivot.
void FocusScrollViewItem::UpdatePos() {
  engine::ui::ScrollRect* view = mView.Get();
  engine::RectTransform* content = view ? view->content() : nullptr;
  if (!content || !mRect || !mViewRect) return;
  offsetX = 0.0f;
  offsetY = 0.0f;
  const float cx = content->localPosition().x, cy = content->localPosition().y;
  const engine::Vector2 size = mViewRect->rect().Size();
  const float w = size.x, h = size.y;
  const float p = content->pivot().x, q = content->pivot().y;
  if (view->horizontal()) {
    // The left edge is tested first, so a row wider than the view and sticking out on both sides
    // is aligned by its left edge. The vertical test favours the top edge likewise.
    if (LeftX() < -cx - w * p)
      offsetX = -(LeftX() + cx + w * p);
    else if (RightX() > w * (1.0f - p) - cx)
      offsetX = -(RightX() + cx - w * (1.0f - p));
  }
  if (view->vertical()) {
    // With h 400, q 1 and cy 0 the view spans -400 to 0; a row whose BottomY is -450 gives offsetY
    // 50, which lifts the content until the row's bottom sits at -400.
    if (cy - h * (1.0f - q) > -TopY())
      offsetY = -(TopY() + cy - h * (1.0f - q));
    else if (cy + h * q < -BottomY())
      offsetY = -(BottomY() + cy + h * q);
  }
  targetPos = content->localPosition() + engine::Vector3(offsetX, offsetY, 0.0f);
  // Set even when both offsets are 0, which makes the present position the target. Reaching the
  // target does not clear it, so Update keeps pulling the content there until SetIsCanMove(false).
  canMove_ = true;
}

void FocusScrollViewItem::Update() {
  if (!canMove_) return;
  engine::ui::ScrollRect* view = mView.Get();
  engine::RectTransform* content = view ? view->content() : nullptr;
  if (!content) return;
  // A long frame would carry the content past its target: the fraction stops at all the way.
  const float t = std::min(1.0f, 8.0f * engine::Time::deltaTime());
  // The step is a share of what remains, so the glide slows down: with frames of 0.05 s, t is 0.4
  // and a distance of 100 shrinks to 60, then 36.
  const engine::Vector3 at = content->localPosition();
  content->SetLocalPosition(at + (targetPos - at) * t);
}

// ------------------------------------------------------------------ FocusScrollViewButton

void FocusScrollViewButton::Start() {
  if (!mItem) {
    mItem = GetComponent<FocusScrollViewItem>();
    if (!mItem) mItem = GetComponentInParent<FocusScrollViewItem>();
  }
}

void FocusScrollViewButton::OnFocused() {
  FocusItem::OnFocused();
  if (FocusScrollViewItem* item = mItem.Get()) item->UpdatePos();
}

void FocusScrollViewButton::OnLostFocuse() {
  FocusItem::OnLostFocuse();
  // Stops the glide where it is; otherwise this row would keep pulling the content against the row
  // focused next.
  if (FocusScrollViewItem* item = mItem.Get()) item->SetIsCanMove(false);
}

std::optional<float> FocusScrollViewButton::Score(const engine::Vector3& dir, const engine::Vector3& from,
                                                  FocusItem& candidate) {
  const engine::Vector3 v = candidate.GetFocusPos(true) - from;
  const float distance = v.Magnitude();
  // Coinciding points have no direction, and the division by distance below needs a non-zero
  // length.
  if (distance == 0.0f) {
    if (candidate.IsActive())
      engine::Log::Warning("找到完全重合的点，跳过" + candidate.gameObject()->name());
    return std::nullopt;
  }
  // This is the cosine of the angle only when dir has length 1. For dir (1, 0, 0), an offset of
  // (30, 40, 0) gives 0.6 and stays in; (20, 40, 0) gives about 0.447 and is dropped.
  const float d = engine::Vector3::Dot(dir, v / distance);
  if (d <= 0.45f) return std::nullopt;
  float score = DisWeight / distance + d * AngleWeight;
  if (d > 0.99f) {
    if (auto* button = dynamic_cast<FocusScrollViewButton*>(&candidate)) {
      // Buttons are compared by the parents of their rows, so a button in the same row earns the
      // bonus too. A button candidate never reaches the sibling test below, even when it has no
      // row.
      const FocusScrollViewItem* row = button->mItem.Get();
      const FocusScrollViewItem* own = mItem.Get();
      if (!row) {
        if (candidate.IsActive())
          engine::Log::Warning("FocusScrollViewButton : " + candidate.gameObject()->name() + " ViewItem is NULL");
      } else if (own && row->transform()->parent() == own->transform()->parent())
        score += 1000.0f;
    } else if (IsSiblingOrChild(*this, candidate)) {
      score += 1500.0f;
    }
  }
  if (candidate.Root.Get() == Root.Get()) score += RootWeight;
  return score;
}

}  // namespace VelPlugin::Focus

// ------------------------------------------------------------------ FocusScrovelItem

void FocusScrovelItem::Start() { scroller = GetComponentInParent<Scrovel::SimpleScroller>(); }

void FocusScrovelItem::UpdateCell(Scrovel::SimpleViewHolder& holder, const std::any& data) {
  (void)data;
  // Must follow each refill, since a recycled cell can show another row and ScrollToSelf scrolls
  // to this index.
  index = holder.itemIndex();
}

void FocusScrovelItem::OnFocused() {
  if (!scroller) return;
  ScrollToSelf();
  if (gameObject()->activeInHierarchy()) StartRoutine(ScrollAgain());
}

void FocusScrovelItem::ScrollToSelf() {
  if (Scrovel::SimpleScroller* grid = scroller.Get()) grid->SmoothScrollTo(index, 0.15f, 0.5f, 0.0f, nullptr, false);
}

engine::Routine FocusScrovelItem::ScrollAgain() {
  // The index is read again after the wait, so the second request goes to the row the cell shows
  // by then.
  co_await engine::Wait::NextFrame();
  ScrollToSelf();
}
