#pragma once
// Samples of the grid list: MyCell shows " Item " + its row index in its title and the row's
// colour as its background; MyController fills the scroller on its object with `count` random
// opaque colours when it starts.

#include "engine/core/object.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "ui/toolkit/list/simple_scroller.hpp"

namespace Scrovel {

class MyCell : public SimpleCellView {
 public:
  engine::Ref<engine::ui::Text> title;
  engine::Ref<engine::ui::Image> background;

  // `data` is an engine::Color; another kind leaves the background as it is.
  void UpdateCell(SimpleViewHolder& holder, const std::any& data) override;
};

class MyController : public engine::Behaviour {
 public:
  int count = 151;

 protected:
  void Start() override;
};

}  // namespace Scrovel
