/*
 * Fills a buffer owned by the caller, which must leave its mesh alone when the result is false.
 */
#include "ui/toolkit/effects/simple_image_stream.hpp"

#include "engine/core/log.hpp"

namespace effects_detail {

bool ReadSimpleImageStream(const engine::ui::VertexHelper& vh, std::vector<engine::ui::UIVertex>& list) {
  list.clear();
  vh.GetUIVertexStream(list);
  if (list.size() == 6) return true;
  engine::Log::Error("这个组件只能用在simple的image上");
  return false;
}

}  // namespace effects_detail
