#pragma once
// TextFontReassign: the font re-binding of text components. When the hook onFontReq is set,
// every re-binder asks it for the font of its font path instead of loading the font itself;
// when it is none, the re-binder loads the font through the language-aware resource loader.
//
// What stands here is the hook the start-up sets; the re-binder component comes with the UI
// toolkit's font re-binding.

#include <functional>
#include <memory>
#include <string_view>

#include "engine/render/font.hpp"

namespace UI {

class TextFontReassign {
 public:
  using FontRequest = std::function<std::shared_ptr<const engine::Font>(std::string_view fontPath)>;
  static inline FontRequest onFontReq;
};

}  // namespace UI
