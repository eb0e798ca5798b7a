#pragma once
// The labelled button the demonstration components lay out (test scenes only): a panel image,
// a button and a label, stacked downwards from the top left corner of the parent.

#include <functional>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/ui/button.hpp"

namespace VelUI {

// The `index`-th button of a column under `parent`; `onClick` runs when it is pressed.
engine::ui::Button* LayoutDemoButton(engine::Transform* parent, int index, const std::string& text,
                                     std::function<void()> onClick);

}  // namespace VelUI
