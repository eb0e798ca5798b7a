/*
 * Fills a SimpleScroller with sample colours and draws each of them in a cell, the list's std::any
 * entries being the link between the two classes.
 */
#include "ui/toolkit/list/my_cell.hpp"

#include <memory>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/math/color.hpp"

namespace Scrovel {

void MyCell::UpdateCell(SimpleViewHolder& holder, const std::any& data) {
  if (engine::ui::Text* label = title.Get()) label->SetText(" Item " + std::to_string(holder.itemIndex()));
  if (engine::ui::Image* image = background.Get())
    if (const auto* color = std::any_cast<engine::Color>(&data)) image->SetColor(*color);
}

void MyController::Start() {
  auto* scroller = GetComponent<SimpleScroller>();
  if (!scroller) {
    engine::Log::Warning("MyController on \"" + name() + "\": no SimpleScroller on its object");
    return;
  }
  auto colors = std::make_shared<DataList>();
  engine::RandomStream& random = engine::Random::Cosmetic();
  for (int i = 0; i < count; ++i) {
    // Separate declarators fix the order of the draws; as constructor arguments their order would
    // be unspecified.
    const float r = random.value(), g = random.value(), b = random.value();
    colors->emplace_back(engine::Color(r, g, b, 1.0f));
  }
  // Handed over only once complete, because SetDatas takes the row count from the list's size.
  scroller->SetDatas(std::move(colors));
}

}  // namespace Scrovel
