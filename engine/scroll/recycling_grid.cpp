/*
 * Shows a long list or grid through a small pool of cells, moving them to the items that fall
 * inside the viewport. Wheel, drag, jump and tween all end in Apply, which clamps the position,
 * moves the content and calls UpdateVisible; that releases cells, places others and then fills
 * them. position_ is the distance scrolled from the start, and a holder with a negative itemIndex_
 * is free. Until Initialize has run, counts and positions are only stored. The snapper scrolls to
 * the nearest line when a drag ends.
 */
#include "engine/scroll/recycling_grid.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/templates.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/graphic.hpp"

namespace engine {

// ---------------------------------------------------------------- ViewHolder

ViewHolder::ViewHolder(GameObject* root) : root_(root) {}

RectTransform* ViewHolder::rect() const { return root_ ? RectTransform::Of(root_.Get()) : nullptr; }

// ---------------------------------------------------------------- Geometry

namespace {
bool Vertical(const RecyclingGridParams& p) { return p.axis == ScrollAxis::Vertical; }
}  // namespace

float RecyclingGrid::viewportLength() const {
  if (!params_.viewport) return 0;
  const Vector2 size = params_.viewport->rect().Size();
  return std::max(0.0f, Vertical(params_) ? size.y : size.x);
}

float RecyclingGrid::lineLength() const { return Vertical(params_) ? params_.cellSize.y : params_.cellSize.x; }

float RecyclingGrid::lineStride() const {
  return Vertical(params_) ? params_.cellSize.y + params_.spacing.y : params_.cellSize.x + params_.spacing.x;
}

int RecyclingGrid::lineCount() const {
  const int cols = std::max(1, params_.cellsPerLine);
  return (count_ + cols - 1) / cols;
}

float RecyclingGrid::contentLength() const {
  const int lines = lineCount();
  // Lines are counted with their gap, then the last gap is taken off: 4 lines of 100 with spacing
  // 10 give 4 * 110 - 10 = 430 before padding.
  const float body = lines > 0 ? lines * lineStride() - (lineStride() - lineLength()) : 0;
  return params_.paddingStart + body + params_.paddingEnd;
}

float RecyclingGrid::maxScrollPosition() const { return std::max(0.0f, contentLength() - viewportLength()); }

// ---------------------------------------------------------------- Set-up

void RecyclingGrid::Start() {
  if (!initialized_) Initialize();
}

void RecyclingGrid::Initialize() {
  initialized_ = true;
  // A broken set-up still counts as initialized, so Start does not try again; UpdateVisible and
  // the content methods then return at once.
  broken_ = false;
  if (!params_.viewport || !params_.content) {
    Log::Error("RecyclingGrid on \"" + name() + "\": a viewport and a content rectangle are needed");
    broken_ = true;
  } else if (!(params_.cellSize.x > 0 && params_.cellSize.y > 0 && params_.cellSize.IsFinite())) {
    Log::Error("RecyclingGrid on \"" + name() + "\": the cell size must be above 0");
    broken_ = true;
  } else if (!params_.createCell && params_.cellTemplatePath.empty()) {
    Log::Error("RecyclingGrid on \"" + name() + "\": no cell template and no way to make cells");
    broken_ = true;
  }
  if (params_.cellsPerLine < 1) {
    Log::Warning("RecyclingGrid: cellsPerLine must be 1 or more; 1 is used");
    params_.cellsPerLine = 1;
  }
  if (broken_) return;
  RectTransform* c = params_.content;
  // The content is pinned to the edge where the list starts, top or left, so a change of length
  // moves its far end and leaves the first line in place.
  if (Vertical(params_)) {
    c->SetAnchorMin({0, 1});
    c->SetAnchorMax({1, 1});
    c->SetPivot({0.5f, 1});
  } else {
    c->SetAnchorMin({0, 0});
    c->SetAnchorMax({0, 1});
    c->SetPivot({0, 0.5f});
  }
  SizeContent();
  position_ = std::clamp(position_, 0.0f, maxScrollPosition());
  PlaceContent();
  UpdateVisible(true);
}

void RecyclingGrid::SizeContent() {
  if (broken_ || !params_.content) return;
  if (Vertical(params_)) {
    params_.content->SetSizeDelta({0, contentLength()});
  } else {
    params_.content->SetSizeDelta({contentLength(), 0});
  }
}

void RecyclingGrid::PlaceContent() {
  if (broken_ || !params_.content) return;
  // Positive y is up, so scrolling down a vertical list raises the content; a horizontal one moves
  // left, hence the minus.
  if (Vertical(params_)) {
    params_.content->SetAnchoredPosition({0, position_});
  } else {
    params_.content->SetAnchoredPosition({-position_, 0});
  }
}

// ---------------------------------------------------------------- Items

void RecyclingGrid::ResetItems(int count) {
  if (count < 0) {
    Log::Warning("RecyclingGrid: an item count of " + std::to_string(count) + " is taken as 0");
    count = 0;
  }
  count_ = count;
  if (!initialized_) return;  // Initialize shows them
  SizeContent();
  // A shorter list may end before the old position. The visible cells are then all refilled, as an
  // index that stays on screen can stand for different data now.
  position_ = std::clamp(position_, 0.0f, maxScrollPosition());
  PlaceContent();
  UpdateVisible(true);
  Notify(scrolled_);
}

void RecyclingGrid::Refresh() {
  if (initialized_) UpdateVisible(true);
}

std::unique_ptr<ViewHolder> RecyclingGrid::CreateViewsHolder(GameObject* root) {
  return std::make_unique<ViewHolder>(root);
}

void RecyclingGrid::UpdateViewsHolder(ViewHolder& holder) {
  if (fill_) fill_(holder);
}

// Gives a free holder and makes a new cell only when none is left, so the pool grows with the
// number shown at once. The caller must set itemIndex_, or a reused holder would be handed out
// again. Null means that no cell could be made.
ViewHolder* RecyclingGrid::TakeHolder() {
  for (auto& h : holders_)
    if (h->itemIndex_ < 0 && h->root()) return h.get();
  Transform* parent = params_.content;
  GameObject* root = params_.createCell ? params_.createCell(parent) : Instantiate(params_.cellTemplatePath, parent);
  if (!root) {
    Log::Error("RecyclingGrid on \"" + name() + "\": the cell could not be made");
    return nullptr;
  }
  if (root->transform()->parent() != parent) root->transform()->SetParent(parent, false);
  if (!RectTransform::Of(root)) RectTransform::AddTo(root);
  std::unique_ptr<ViewHolder> holder = CreateViewsHolder(root);
  if (!holder) return nullptr;
  holders_.push_back(std::move(holder));
  return holders_.back().get();
}

void RecyclingGrid::Place(ViewHolder& holder) const {
  RectTransform* r = holder.rect();
  if (!r) return;
  const int cols = std::max(1, params_.cellsPerLine);
  const int line = holder.itemIndex_ / cols, cell = holder.itemIndex_ % cols;
  r->SetAnchorMin({0, 1});
  r->SetAnchorMax({0, 1});
  r->SetPivot({0, 1});
  r->SetSizeDelta(params_.cellSize);
  const float along = params_.paddingStart + static_cast<float>(line) * lineStride();
  if (Vertical(params_)) {
    const float across = params_.paddingCross + static_cast<float>(cell) * (params_.cellSize.x + params_.spacing.x);
    r->SetAnchoredPosition({across, -along});
  } else {
    const float across = params_.paddingCross + static_cast<float>(cell) * (params_.cellSize.y + params_.spacing.y);
    r->SetAnchoredPosition({along, -across});
  }
}

// Brings the cells in line with position_ and the item count. refillAll also refills cells that
// keep their item; scrolling passes false and fills just the entering ones.
void RecyclingGrid::UpdateVisible(bool refillAll) {
  if (broken_) return;
  // Cells whose objects were destroyed from outside are forgotten.
  std::erase_if(holders_, [](const auto& h) { return h->root() == nullptr; });
  int first = 0, end = 0;  // items [first, end)
  const int lines = lineCount();
  if (lines > 0) {
    const float stride = lineStride(), len = lineLength();
    const float from = position_, to = position_ + viewportLength();
    int a = static_cast<int>(std::floor((from - params_.paddingStart) / stride));
    int b = static_cast<int>(std::floor((to - params_.paddingStart) / stride));
    a = std::clamp(a, 0, lines - 1);
    b = std::clamp(b, 0, lines - 1);
    if (params_.paddingStart + static_cast<float>(a) * stride + len <= from && a < b) ++a;  // only its gap shows
    if (params_.paddingStart + static_cast<float>(b) * stride >= to && b > a) --b;           // starts past the end
    const int cols = std::max(1, params_.cellsPerLine);
    first = a * cols;
    end = std::min(count_, (b + 1) * cols);
  }
  std::vector<ViewHolder*> fresh;
  // Cells that leave are released first and hidden only when no entering item takes them, so a
  // cell recycled within one update stays active (no disable and enable of its components).
  for (auto& h : holders_) {
    if (h->itemIndex_ >= 0 && (h->itemIndex_ < first || h->itemIndex_ >= end)) h->itemIndex_ = -1;
  }
  auto hideReleased = [this] {
    for (auto& h : holders_)
      if (h->itemIndex_ < 0 && h->root() && h->root()->activeSelf()) h->root()->SetActive(false);
  };
  for (int i = first; i < end; ++i) {
    ViewHolder* shown = HolderOfItem(i);
    if (shown) {
      if (refillAll) fresh.push_back(shown);
      continue;
    }
    ViewHolder* h = TakeHolder();
    if (!h) {
      // Released cells must be hidden on this way out too, or they would remain on screen showing
      // items that have left.
      hideReleased();
      return;
    }
    h->itemIndex_ = i;
    // Placed before it is activated, so a hidden cell does not appear at its previous item's
    // position.
    Place(*h);
    if (!h->root()->activeSelf()) h->root()->SetActive(true);
    fresh.push_back(h);
  }
  hideReleased();
  // Filled after placing, in item order; a fill may change the list, so check each one.
  std::sort(fresh.begin(), fresh.end(), [](ViewHolder* x, ViewHolder* y) { return x->itemIndex_ < y->itemIndex_; });
  for (ViewHolder* h : fresh) {
    // The pointer is compared with the pool before it is dereferenced, because an earlier fill may
    // have caused an update that freed this holder.
    const bool stillHere = std::any_of(holders_.begin(), holders_.end(), [h](const auto& p) { return p.get() == h; });
    if (stillHere && h->itemIndex_ >= 0 && h->root()) UpdateViewsHolder(*h);
  }
}

std::vector<ViewHolder*> RecyclingGrid::VisibleHolders() const {
  std::vector<ViewHolder*> out;
  for (const auto& h : holders_)
    if (h->itemIndex_ >= 0 && h->root()) out.push_back(h.get());
  std::sort(out.begin(), out.end(), [](ViewHolder* x, ViewHolder* y) { return x->itemIndex_ < y->itemIndex_; });
  return out;
}

ViewHolder* RecyclingGrid::HolderOfItem(int index) const {
  for (const auto& h : holders_)
    if (h->itemIndex_ == index && index >= 0 && h->root()) return h.get();
  return nullptr;
}

// ---------------------------------------------------------------- Scrolling

void RecyclingGrid::Apply(float position) {
  if (!std::isfinite(position)) return;
  position = std::clamp(position, 0.0f, maxScrollPosition());
  if (position == position_) return;
  position_ = position;
  if (!initialized_) return;
  PlaceContent();
  UpdateVisible(false);
  Notify(scrolled_);
}

void RecyclingGrid::SetScrollPosition(float position) {
  // A running smooth scroll would overwrite the new position on its next step. Apply leaves the
  // tween alone, since the tween itself moves the list through Apply.
  smooth_.Kill();
  Apply(position);
}

// Finds the position that puts the itemPivot point of the item's line at the viewportOffset
// fraction of the viewport. Item 7 at 3 per line with length 100, stride 110, no padding and both
// fractions 0.5 gives point 220 + 50 = 270; less half of a 300 viewport that is 120, then clamped.
float RecyclingGrid::PositionFor(int index, float viewportOffset, float itemPivot) const {
  if (count_ <= 0) return 0;
  if (index < 0 || index >= count_) {
    Log::Warning("RecyclingGrid: item " + std::to_string(index) + " is outside 0.." + std::to_string(count_ - 1) +
                 "; the nearest one is used");
    index = std::clamp(index, 0, count_ - 1);
  }
  const int line = index / std::max(1, params_.cellsPerLine);
  const float point = params_.paddingStart + static_cast<float>(line) * lineStride() + itemPivot * lineLength();
  return std::clamp(point - viewportOffset * viewportLength(), 0.0f, maxScrollPosition());
}

void RecyclingGrid::ScrollTo(int index, float viewportOffset, float itemPivot) {
  if (count_ <= 0) return;
  SetScrollPosition(PositionFor(index, viewportOffset, itemPivot));
}

Tween RecyclingGrid::SmoothScrollTo(int index, float duration, float viewportOffset, float itemPivot,
                                    std::function<void()> done, bool overrideRunning) {
  if (count_ <= 0) {
    Log::Warning("RecyclingGrid: a smooth scroll in an empty list does nothing");
    return {};
  }
  if (!overrideRunning && smooth_.IsActive()) return {};
  const float target = PositionFor(index, viewportOffset, itemPivot);
  smooth_.Kill();
  // Written so that NaN also takes this path. The jump happens at once and done runs before the
  // return.
  if (!(duration > 0)) {
    Apply(target);
    if (done) done();
    return {};
  }
  // The tween can outlive the list, so its callbacks hold a Ref and test it before each use.
  Ref<RecyclingGrid> self(this);
  smooth_ = Tweens::To<float>([self] { return self ? self->position_ : 0.0f; },
                              [self](const float& v) {
                                if (self) self->Apply(v);
                              },
                              target, duration)
                .SetUpdate(true)
                .SetTarget(this);
  if (done) smooth_.OnComplete(std::move(done));
  return smooth_;
}

int RecyclingGrid::ItemAtViewportPoint(float viewportOffset, float itemPivot) const {
  if (count_ <= 0) return -1;
  const float point = position_ + viewportOffset * viewportLength();
  const float line = (point - params_.paddingStart - itemPivot * lineLength()) / lineStride();
  const int l = std::clamp(static_cast<int>(std::lround(line)), 0, lineCount() - 1);
  return l * std::max(1, params_.cellsPerLine);
}

void RecyclingGrid::BeginDrag() {
  ui::PointerEventData data(ui::EventSystem::current());
  OnBeginDrag(data);
}

void RecyclingGrid::Drag(Vector2 screenDelta) {
  if (!dragging_ || !screenDelta.IsFinite()) return;
  // The content follows the pointer: moving up by 20 raises a vertical position by 20, moving left
  // by 20 raises a horizontal one.
  Apply(position_ + (Vertical(params_) ? screenDelta.y : -screenDelta.x));
}

void RecyclingGrid::EndDrag() {
  if (!dragging_) return;
  ui::PointerEventData data(ui::EventSystem::current());
  OnEndDrag(data);
}

void RecyclingGrid::OnBeginDrag(ui::PointerEventData& data) {
  if (data.button != ui::InputButton::Left) return;
  smooth_.Kill();
  dragging_ = true;
  Notify(beginDrag_);
}

void RecyclingGrid::OnDrag(ui::PointerEventData& data) {
  if (data.button != ui::InputButton::Left) return;
  // The pointer's movement in the viewport's own units (a scaled canvas makes them differ from
  // screen pixels); the screen movement as it is when the viewport cannot map the points.
  Vector2 delta = data.delta;
  Vector2 now, before;
  Camera* camera = data.pressEventCamera();
  if (params_.viewport && ui::ScreenPointToLocalPointInRectangle(params_.viewport, data.position, camera, &now) &&
      ui::ScreenPointToLocalPointInRectangle(params_.viewport, data.position - data.delta, camera, &before)) {
    delta = now - before;
  }
  Drag(delta);
}

void RecyclingGrid::OnEndDrag(ui::PointerEventData& data) {
  if (data.button != ui::InputButton::Left || !dragging_) return;
  dragging_ = false;
  Notify(endDrag_);
}

void RecyclingGrid::OnScroll(ui::PointerEventData& data) {
  if (dragging_ || !initialized_ || broken_) return;
  const Vector2 wheel = data.scrollDelta;
  if (!wheel.IsFinite() || !std::isfinite(params_.scrollSensitivity)) return;
  // A list scrolls on one axis: it takes the wheel's larger movement (right counts as down).
  const float steps = std::fabs(wheel.x) > std::fabs(wheel.y) ? wheel.x : -wheel.y;
  if (steps == 0.0f) return;
  // A wheel of (0, -1) with sensitivity 40 gives steps = 1 and moves 40 towards the end. Going
  // through SetScrollPosition also stops a smooth scroll.
  SetScrollPosition(position_ + steps * params_.scrollSensitivity);
  data.Use();
}

void RecyclingGrid::Notify(const std::vector<DragListener>& listeners) {
  const std::vector<DragListener> copy = listeners;  // a listener may add listeners
  for (const auto& l : copy)
    if (l) l();
}

// ---------------------------------------------------------------- ScrollSnapper

void ScrollSnapper::SetGrid(RecyclingGrid* grid) {
  grid_ = grid;
  hooked_ = false;
  Hook();
}

void ScrollSnapper::Start() {
  if (!grid_) grid_ = GetComponent<RecyclingGrid>();
  if (!grid_) Log::Warning("ScrollSnapper on \"" + name() + "\": no list to snap");
  Hook();
}

void ScrollSnapper::Hook() {
  RecyclingGrid* g = grid_.Get();
  // SetGrid may have hooked the list before Start runs; the flag keeps Start from adding a second
  // listener.
  if (!g || hooked_) return;
  hooked_ = true;
  Ref<ScrollSnapper> self(this);
  Ref<RecyclingGrid> hookedTo(g);
  // The listener stays on its list, so it compares that list with the current grid_ and does
  // nothing once the snapper has moved to another.
  g->AddEndDragListener([self, hookedTo] {
    if (self && self->grid_ == hookedTo && self->isActiveAndEnabled()) self->Snap();
  });
}

int ScrollSnapper::NowIndex() const {
  const RecyclingGrid* g = grid_.Get();
  return g ? g->ItemAtViewportPoint(viewportOffset, itemPivot) : -1;
}

void ScrollSnapper::Snap() {
  RecyclingGrid* g = grid_.Get();
  // The same offset and pivot choose the item and set the target, so the line nearest that
  // viewport point comes to rest there, except where the ends clamp it. A missing or empty list
  // gives -1.
  const int index = NowIndex();
  if (!g || index < 0) return;
  Ref<ScrollSnapper> self(this);
  g->SmoothScrollTo(index, duration, viewportOffset, itemPivot, [self, index] {
    if (self && self->onSnapped_) self->onSnapped_(index);
  });
}

}  // namespace engine
