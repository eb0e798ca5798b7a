#pragma once
// Focus inside scroll views and the grid scroller.
//
// FocusScrollViewButton: an item in a row of a scroll view. Its search takes candidates more
// than 0.45 (cosine) towards the direction and gives the aligned ones (cosine above 0.99) a
// bonus: +1500 for a plain item that is a sibling or direct child, +1000 for a button whose row
// is a sibling of this button's row. Focusing it scrolls its row into view.
//
// FocusScrollViewItem: the row. UpdatePos brings a row that sticks out beyond an edge of the
// view flush with that edge (a visible row does not move the content); the content then glides
// there by 8 x the game frame time of the remaining distance a frame (at most all of it) while
// the button keeps the focus. Outside a scroll view nothing scrolls.
//
// FocusScrollViewFix: an intermediate container between the rows and the content, whose offset
// is added to the row's edges.
//
// FocusScrovelItem: a cell of the grid scroller; focusing it asks the grid for a smooth scroll
// of 0.15 s that puts the cell's start edge at the middle of the viewport, without overriding a
// scroll under way, and asks again a frame later. Outside a grid scroller nothing scrolls.
//
// Edges of a rectangle at local (x, y) with size (w, h) and pivot (px, py):
//   LeftX = x - w px, RightX = x + w (1 - px), TopY = y + h (1 - py), BottomY = y - h py.

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/rect_transform.hpp"
#include "engine/math/vector.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "ui/toolkit/focus/focus_item.hpp"
#include "ui/toolkit/list/simple_scroller.hpp"

namespace VelPlugin::Focus {

class FocusScrollViewFix : public engine::Behaviour {
 public:
  engine::Ref<engine::RectTransform> mRect;

  float LeftX() const;
  float RightX() const;
  float TopY() const;
  float BottomY() const;

 protected:
  void Awake() override;
};

class FocusScrollViewItem : public engine::Behaviour {
 public:
  engine::Ref<engine::RectTransform> mRect;
  engine::Ref<engine::RectTransform> mViewRect;
  engine::Ref<engine::ui::ScrollRect> mView;
  engine::Ref<FocusScrollViewFix> mViewFix;
  float offsetX = 0.0f;
  float offsetY = 0.0f;
  engine::Vector3 targetPos;

  bool IsCanMove() const { return canMove_; }
  void SetIsCanMove(bool value) { canMove_ = value; }

  // The row's edges in the content, the fix's offset added.
  float LeftX() const;
  float RightX() const;
  float TopY() const;
  float BottomY() const;

  // Works out where the content must go and starts moving it there.
  void UpdatePos();

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  bool canMove_ = false;
};

class FocusScrollViewButton : public FocusItem {
 public:
  engine::Ref<FocusScrollViewItem> mItem;

  void OnLostFocuse() override;
  void OnFocused() override;
  std::optional<float> Score(const engine::Vector3& dir, const engine::Vector3& from,
                             FocusItem& candidate) override;

 protected:
  void Start() override;
};

}  // namespace VelPlugin::Focus

class FocusScrovelItem : public VelPlugin::Focus::FocusItem, public Scrovel::ISimpleCellView {
 public:
  // The row the cell shows now.
  int index = 0;
  engine::Ref<Scrovel::SimpleScroller> scroller;

  void OnFocused() override;
  void UpdateCell(Scrovel::SimpleViewHolder& holder, const std::any& data) override;

 protected:
  void Start() override;

 private:
  void ScrollToSelf();
  engine::Routine ScrollAgain();
};
