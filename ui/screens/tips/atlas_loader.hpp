#pragma once
// AtlasLoader: answers the engine's late binding of sprite atlases. A request for an atlas tag
// is logged ("请求图集" and the tag) and answered with the atlas loaded by that tag through the
// language-aware loader; notices of registered atlases are ignored.

namespace UI {

class AtlasLoader {
 public:
  // Registers its handlers; calling it again keeps one of each.
  static void Init();
};

}  // namespace UI
