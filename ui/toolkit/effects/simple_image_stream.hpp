#pragma once
// Shared by the mesh modifiers of simple images: reads a graphic's triangle stream and tells
// whether it is the one quad of a simple image (six vertices: bottom-left, top-left, top-right,
// top-right, bottom-right, bottom-left), logging when it is not.

#include <vector>

#include "engine/ui/vertex_helper.hpp"

namespace effects_detail {

bool ReadSimpleImageStream(const engine::ui::VertexHelper& vh, std::vector<engine::ui::UIVertex>& list);

}  // namespace effects_detail
