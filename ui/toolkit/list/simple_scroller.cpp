/*
 * Binds a shared list of std::any rows to the recycling grid. Awake prepares the template, cell
 * size, viewport and content before it initialises the grid. SetDatas then sets the row count, and
 * the grid's fill step passes through UpdateViewsHolder to UpdateCellViewsHolder, which looks the
 * row up in data_ by the holder's index.
 */
#include "ui/toolkit/list/simple_scroller.hpp"

#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/rect_transform.hpp"
#include "engine/core/templates.hpp"
#include "engine/ui/layout.hpp"

namespace Scrovel {

void SimpleScroller::Awake() {
  engine::RecyclingGridParams& p = parameters();
  if (!p.cellTemplatePath.empty() && !template_) {
    engine::GameObject* instance = engine::Instantiate(p.cellTemplatePath, transform());
    if (instance) {
      instance->SetActive(false);
      template_ = instance;
      engine::RectTransform* rect = engine::RectTransform::Of(instance);
      if (!rect) rect = engine::RectTransform::AddTo(instance);
      auto* layout = instance->GetComponent<engine::ui::LayoutElement>();
      if (!layout) layout = instance->AddComponent<engine::ui::LayoutElement>();
      // Overwrites sizes authored on the layout element: a 200 x 50 rectangle at scale 0.5 gives
      // cells of 100 x 25.
      if (AUTO_ITEM_SIZE) {
        const engine::Vector3 scale = rect->localScale();
        layout->SetPreferredWidth(rect->rect().width * scale.x);
        layout->SetPreferredHeight(rect->rect().height * scale.y);
      }
      // Both sizes must be positive; otherwise the cell size already in the parameters stays.
      if (layout->preferredWidth() > 0 && layout->preferredHeight() > 0)
        p.cellSize = {layout->preferredWidth(), layout->preferredHeight()};
    }
  }
  if (!p.viewport) {
    engine::GameObject* viewport = engine::GameObject::Create("ViewPort");
    engine::RectTransform* rect = engine::RectTransform::AddTo(viewport);
    rect->SetParent(transform(), false);
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetSizeDelta({0, 0});
    rect->SetAnchoredPosition({0, 0});
    p.viewport = rect;
  }
  if (!p.content) {
    engine::GameObject* content = engine::GameObject::Create("Content");
    engine::RectTransform* rect = engine::RectTransform::AddTo(content);
    rect->SetParent(p.viewport, false);
    p.content = rect;
  }
  // Comes last, after the cell size, viewport and content have been put into the parameters.
  Initialize();
}

void SimpleScroller::SetDatas(std::shared_ptr<DataList> datas) {
  // Empties the grid while data_ still holds the old list, so the old rows are gone before the
  // swap. It also makes setting the same list again a full reset rather than an unchanged count.
  ResetItems(0);
  data_ = std::move(datas);
  ResetItems(data_ ? static_cast<int>(data_->size()) : 0);
}

void SimpleScroller::ClearActive() { ResetItems(0); }

std::unique_ptr<engine::ViewHolder> SimpleScroller::CreateViewsHolder(engine::GameObject* root) {
  return std::make_unique<SimpleViewHolder>(root);
}

void SimpleScroller::UpdateViewsHolder(engine::ViewHolder& holder) {
  UpdateCellViewsHolder(static_cast<SimpleViewHolder&>(holder));
}

void SimpleScroller::UpdateCellViewsHolder(SimpleViewHolder& holder) {
  engine::GameObject* root = holder.root();
  if (!root) return;
  const int index = holder.itemIndex();
  // This copy keeps the list alive, and the row reference passed to UpdateCell with it, if a view
  // replaces data_.
  const std::shared_ptr<DataList> rows = data_;  // a cell view may set new rows meanwhile
  if (!rows || index < 0 || static_cast<std::size_t>(index) >= rows->size()) {
    engine::Log::Warning("SimpleScroller on \"" + name() + "\": row " + std::to_string(index) +
                         " is past the end of its list of " + std::to_string(rows ? rows->size() : 0) +
                         " rows; the cell stays empty (set the list again after changing its length)");
    return;
  }
  for (ISimpleCellView* view : root->GetComponentsInChildren<ISimpleCellView>()) {
    // Checked before each view, because the list is shared and an earlier view may have shortened
    // it.
    if (static_cast<std::size_t>(index) >= rows->size()) break;
    view->UpdateCell(holder, (*rows)[static_cast<std::size_t>(index)]);
  }
}

}  // namespace Scrovel
