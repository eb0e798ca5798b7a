#pragma once
// TextFontReassign: when it comes to life it gives its label the font of `fontPath`, so that a
// template picks up the current language's font. When the hook onFontReq is set, the font is
// what the hook answers for the path; when it is none, the font is loaded through the
// language-aware resource loader (the language's own copy first, then the plain path). A font
// that cannot be loaded is assigned as none, which the label draws with the built-in font.
//
// UpdateFont(font) is the repair after a font's glyph texture was rebuilt: when the label uses
// that font it is told to rebuild its glyphs (TextFontFix calls it).

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/render/font.hpp"
#include "engine/ui/text.hpp"

namespace VelPlugin::UI {

class TextFontReassign : public engine::Behaviour {
 public:
  using FontRequest = std::function<std::shared_ptr<const engine::Font>(std::string_view fontPath)>;
  // Set at language set-up (the traditional-Chinese fonts); none for every other language.
  static inline FontRequest onFontReq;

  std::string fontPath;
  // The label; its own label when none is set.
  engine::Ref<engine::ui::Text> text;

  void ReAssign();
  void UpdateFont(const engine::Font& font);

 protected:
  void Awake() override { ReAssign(); }
};

}  // namespace VelPlugin::UI

// The start-up reaches the hook under this name too.
namespace UI {
using VelPlugin::UI::TextFontReassign;
}  // namespace UI
