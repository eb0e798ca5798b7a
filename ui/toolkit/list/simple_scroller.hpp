#pragma once
// SimpleScroller: the grid list of every list screen, the recycling grid (engine/scroll) bound
// to a plain list of data objects. The cell template (the grid's cellTemplatePath) carries one
// or more cell views (ISimpleCellView); each visible cell is filled by calling UpdateCell on
// every cell view at and below the cell's root, in component order, with the row it shows.
//
// Coming to life: one instance of the cell template is made under the scroller and kept
// hidden; its layout element (added when missing) gives the cell size, from its rectangle times
// its scale when AUTO_ITEM_SIZE is on. A missing viewport ("ViewPort", stretched over the
// scroller) and content ("Content", under the viewport) are made, and the grid is initialised
// at once, so the scroller is ready from that moment.
//
// Data is the caller's own list, shared: SetDatas with the same list after changing it refills
// every visible cell. A row past the end of a list that shrank without SetDatas leaves its cell
// unfilled, with a log line.

#include <any>
#include <memory>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/scroll/recycling_grid.hpp"

namespace Scrovel {

using DataList = std::vector<std::any>;

// The grid's cell holder; its views are the cell's root object itself.
class SimpleViewHolder : public engine::ViewHolder {
 public:
  using engine::ViewHolder::ViewHolder;
};

class ISimpleCellView {
 public:
  virtual ~ISimpleCellView() = default;
  virtual void UpdateCell(SimpleViewHolder& holder, const std::any& data) = 0;
};

// A component base of cell views; UpdateCell does nothing.
class SimpleCellView : public engine::Behaviour, public ISimpleCellView {
 public:
  void UpdateCell(SimpleViewHolder& holder, const std::any& data) override {
    (void)holder;
    (void)data;
  }
};

class SimpleScroller : public engine::RecyclingGrid {
 public:
  // Size the cells from the template.
  bool AUTO_ITEM_SIZE = true;

  // Empties the grid, keeps `datas` as Data, then shows its rows (none for a null list).
  void SetDatas(std::shared_ptr<DataList> datas);
  // Empties the grid; Data stays.
  void ClearActive();
  const std::shared_ptr<DataList>& Data() const { return data_; }

  // The hidden instance of the cell template, or none.
  engine::GameObject* cellTemplate() const { return template_.Get(); }

  // The grid's fill step for one cell.
  virtual void UpdateCellViewsHolder(SimpleViewHolder& holder);

 protected:
  void Awake() override;
  void Start() override {}
  std::unique_ptr<engine::ViewHolder> CreateViewsHolder(engine::GameObject* root) override;
  void UpdateViewsHolder(engine::ViewHolder& holder) override;

 private:
  std::shared_ptr<DataList> data_;
  engine::Ref<engine::GameObject> template_;
};

}  // namespace Scrovel
