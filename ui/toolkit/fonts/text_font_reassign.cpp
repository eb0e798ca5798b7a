#include "ui/toolkit/fonts/text_font_reassign.hpp"

#include <exception>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "framework/localization/lresources.hpp"

namespace VelPlugin::UI {

void TextFontReassign::ReAssign() {
  if (!text) text = GetComponent<engine::ui::Text>();
  engine::ui::Text* label = text.Get();
  if (!label) return;
  std::shared_ptr<engine::Font> font;
  try {
    // Fonts are live engine objects whose glyph atlas grows as texts ask for characters; the
    // hook hands them out read-only, the label needs them as they are.
    if (onFontReq) {
      font = std::const_pointer_cast<engine::Font>(onFontReq(fontPath));
    } else {
      font = VelPlugin::Localization::LResources::Load<engine::Font>(fontPath);
    }
  } catch (const std::exception& error) {
    engine::Log::Warning("TextFontReassign on " + gameObject()->ToString() + ": the font " + fontPath +
                         " cannot be loaded: " + error.what());
    font = nullptr;
  }
  label->SetFont(std::move(font));
}

void TextFontReassign::UpdateFont(const engine::Font& font) {
  engine::ui::Text* label = text.Get();
  if (label && label->font().get() == &font) label->FontTextureChanged();
}

}  // namespace VelPlugin::UI
