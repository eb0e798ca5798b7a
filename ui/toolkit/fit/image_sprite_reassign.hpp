#pragma once
// ImageSpriteReassign: when it comes to life it gives its image a sprite by resource path, so
// that a template picks up the current language's sprite. With an empty `atlasPath` the sprite
// is loaded at `spriteName`; otherwise the Atlas at `atlasPath` is loaded and the sprite is the
// atlas's sprite of that name. Both loads try the language's own copy first, then the plain
// path. A sprite that cannot be loaded (also for a missing atlas) is assigned as none. With
// `autoResize` the image takes the sprite's own size.

#include <string>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/image.hpp"

namespace VelPlugin::UI {

class ImageSpriteReassign : public engine::Behaviour {
 public:
  std::string atlasPath;
  std::string spriteName;
  bool autoResize = false;
  // The image; its own image when none is set.
  engine::Ref<engine::ui::Image> image;

  void ReAssign();

 protected:
  void Awake() override { ReAssign(); }
};

}  // namespace VelPlugin::UI
