#pragma once
// TextFontFix: while it lives, every rebuild of a font's glyph texture is handed to the active
// TextFontReassign components on its object and below it (UpdateFont), so their labels
// rebuild their glyphs.

#include "engine/core/component.hpp"
#include "engine/render/font.hpp"

namespace VelPlugin::UI {

class TextFontFix : public engine::Behaviour {
 public:
  void OnFontTextureRebuilt(const engine::Font& font);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  int listener_ = 0;
};

}  // namespace VelPlugin::UI
