#pragma once
// RecyclingGrid: a virtualised list or grid. It shows `itemCount` items in lines along one
// scroll axis, but creates only the cells (view holders) that the viewport needs; while the
// list scrolls, cells that leave the viewport are reused for the items that come into it, and
// each reused or new cell is filled through UpdateViewsHolder (by default the fill callback).
//
// Layout. The content rectangle is a child of the viewport and the cells are children of the
// content. Vertical: lines are rows from the top, `cellsPerLine` cells each from the left;
// horizontal: lines are columns from the left, cells from the top. The content is sized to
// hold every line: padding, lines of the cell size with the spacing between them, padding.
// The scroll position is the distance in content units from the content's start to the
// viewport's start, from 0 to the content length minus the viewport length (0 when the
// content is shorter than the viewport).
//
// Scrolling. SetScrollPosition jumps; SmoothScrollTo(index, ...) moves over a duration of
// unscaled time (so lists keep working while the game is paused) so that the point at
// `itemPivot` (0 = the item's start edge, 1 = its end edge) of the item's line lands at
// `viewportOffset` (a fraction of the viewport from its start), as far as the scroll range
// allows. Drags come from the UI's event system (the grid handles its begin-drag, drag and
// end-drag pointer events; the pointer's movement is turned into the viewport's units, so the
// content follows the finger) or from code through BeginDrag / Drag / EndDrag (movement taken
// one to one in content units). A drag, like SetScrollPosition, stops a smooth scroll. Each
// drag's start and end run the overridable OnBeginDrag / OnEndDrag with the pointer event (for
// a drag from code, an event of the current event system at no position); an override calls
// the grid's own first, which keeps the drag state and runs the drag listeners. The mouse wheel
// over the list scrolls it by `scrollSensitivity` per wheel step (up: towards the start).
// Only the primary (left) button drags.
//
// Bad input: an item count below 0 is taken as 0; an index outside 0..itemCount-1 is logged
// and limited to that range (an empty list does not move); a cell size that is not above 0 or
// no way to make cells is logged at Initialize and no cell is made.
//
// Initialize runs at Start unless it was called before (a subclass may call it sooner); it
// takes the parameters as they are then.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/rect_transform.hpp"
#include "engine/math/vector.hpp"
#include "engine/tween/tween.hpp"
#include "engine/ui/event_data.hpp"

namespace engine {

enum class ScrollAxis { Vertical, Horizontal };

// One cell: its root object and the item it shows.
class ViewHolder {
 public:
  explicit ViewHolder(GameObject* root);
  virtual ~ViewHolder() = default;
  ViewHolder(const ViewHolder&) = delete;
  ViewHolder& operator=(const ViewHolder&) = delete;

  GameObject* root() const { return root_.Get(); }
  RectTransform* rect() const;
  // The item this cell shows; -1 while it is unused.
  int itemIndex() const { return itemIndex_; }

 private:
  friend class RecyclingGrid;
  Ref<GameObject> root_;
  int itemIndex_ = -1;
};

struct RecyclingGridParams {
  RectTransform* viewport = nullptr;
  RectTransform* content = nullptr;
  ScrollAxis axis = ScrollAxis::Vertical;
  int cellsPerLine = 1;       // 1: a list
  Vector2 cellSize{100, 100};
  Vector2 spacing{0, 0};      // horizontal (x) and vertical (y) gaps between cells
  float paddingStart = 0;     // before the first line
  float paddingEnd = 0;       // after the last line
  float paddingCross = 0;     // before the first cell of each line
  float scrollSensitivity = 20;  // content units per mouse wheel step
  // Makes the root of a new cell under `parent` (the content). Without it, the template at
  // `cellTemplatePath` is instantiated.
  std::function<GameObject*(Transform* parent)> createCell;
  std::string cellTemplatePath;
};

class RecyclingGrid : public Behaviour,
                      public ui::IBeginDragHandler,
                      public ui::IDragHandler,
                      public ui::IEndDragHandler,
                      public ui::IScrollHandler {
 public:
  using Fill = std::function<void(ViewHolder& holder)>;
  using DragListener = std::function<void()>;

  RecyclingGridParams& parameters() { return params_; }
  const RecyclingGridParams& parameters() const { return params_; }
  void SetFill(Fill fill) { fill_ = std::move(fill); }

  // Takes the parameters, sizes the content and shows the items (nothing before it).
  virtual void Initialize();
  bool initialized() const { return initialized_; }

  // A new item count: every visible cell is filled again (also when the count is unchanged).
  void ResetItems(int count);
  int itemCount() const { return count_; }
  // Fills every visible cell again.
  void Refresh();

  float scrollPosition() const { return position_; }
  float maxScrollPosition() const;
  void SetScrollPosition(float position);
  // The position that puts `itemPivot` of the item at `viewportOffset` of the viewport.
  float PositionFor(int index, float viewportOffset, float itemPivot) const;
  void ScrollTo(int index, float viewportOffset = 0, float itemPivot = 0);
  // Returns the tween (empty when nothing moves). With `overrideRunning` false a smooth scroll
  // already under way is left alone and nothing new starts.
  Tween SmoothScrollTo(int index, float duration, float viewportOffset = 0, float itemPivot = 0,
                       std::function<void()> done = nullptr, bool overrideRunning = true);
  bool isSmoothScrolling() const { return smooth_.IsActive(); }

  // The first item of the line whose point at `itemPivot` is nearest the point at
  // `viewportOffset` of the viewport; -1 for an empty list.
  int ItemAtViewportPoint(float viewportOffset, float itemPivot = 0.5f) const;

  // Drag input: the pointer's movement since the last call (y up, x right). Moving up scrolls a
  // vertical list towards its end, moving left a horizontal one.
  void BeginDrag();
  void Drag(Vector2 screenDelta);
  void EndDrag();
  bool isDragging() const { return dragging_; }
  void AddBeginDragListener(DragListener l) { beginDrag_.push_back(std::move(l)); }
  void AddEndDragListener(DragListener l) { endDrag_.push_back(std::move(l)); }
  // Called whenever the scroll position changes.
  void AddScrollListener(DragListener l) { scrolled_.push_back(std::move(l)); }

  // The cells showing items now, in item order.
  std::vector<ViewHolder*> VisibleHolders() const;
  // Every cell made so far (shown or kept for reuse).
  int createdHolderCount() const { return static_cast<int>(holders_.size()); }
  ViewHolder* HolderOfItem(int index) const;

  void Start() override;

  // Pointer events of the UI's event system. OnBeginDrag and OnEndDrag are the grid's drag
  // start and end (see above); an override calls these first.
  void OnBeginDrag(ui::PointerEventData& data) override;
  void OnDrag(ui::PointerEventData& data) override;
  void OnEndDrag(ui::PointerEventData& data) override;
  void OnScroll(ui::PointerEventData& data) override;

 protected:
  // Makes the holder of a new cell; the default wraps the cell's root in a ViewHolder.
  virtual std::unique_ptr<ViewHolder> CreateViewsHolder(GameObject* root);
  // Fills a cell for its item index; the default calls the fill callback.
  virtual void UpdateViewsHolder(ViewHolder& holder);

 private:
  float viewportLength() const;
  float lineLength() const;
  float lineStride() const;
  float contentLength() const;
  int lineCount() const;
  void SizeContent();
  void PlaceContent();
  void Apply(float position);
  void UpdateVisible(bool refillAll);
  ViewHolder* TakeHolder();
  void Place(ViewHolder& holder) const;
  static void Notify(const std::vector<DragListener>& listeners);

  RecyclingGridParams params_;
  Fill fill_;
  bool initialized_ = false;
  bool broken_ = false;
  int count_ = 0;
  float position_ = 0;
  bool dragging_ = false;
  Tween smooth_;
  std::vector<std::unique_ptr<ViewHolder>> holders_;
  std::vector<DragListener> beginDrag_, endDrag_, scrolled_;
};

// The snapping part of a list: when a drag ends (and when it is told to), it scrolls the item
// nearest the snap point smoothly onto it, and reports that item's index as NowIndex. Put it
// on the grid's object; it finds the grid there when it starts, or takes the one it is given.
class ScrollSnapper : public Behaviour {
 public:
  void SetGrid(RecyclingGrid* grid);
  RecyclingGrid* grid() const { return grid_.Get(); }

  float viewportOffset = 0.5f;  // the snap point in the viewport
  float itemPivot = 0.5f;       // the point of the item that lands on it
  float duration = 0.2f;        // of the snapping scroll (unscaled seconds)

  // The item nearest the snap point now (-1 for an empty list or without a grid).
  int NowIndex() const;
  // Scrolls the nearest item onto the snap point.
  void Snap();
  // Called with the index when a snapping scroll has landed.
  void SetOnSnapped(std::function<void(int index)> f) { onSnapped_ = std::move(f); }

  void Start() override;

 private:
  void Hook();
  Ref<RecyclingGrid> grid_;
  bool hooked_ = false;
  std::function<void(int)> onSnapped_;
};

}  // namespace engine
