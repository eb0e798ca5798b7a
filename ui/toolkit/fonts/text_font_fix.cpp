/*
 * Subscribes to font texture rebuilds in Awake and unsubscribes in OnDestroy, keeping the
 * listener's id in between.
 */
#include "ui/toolkit/fonts/text_font_fix.hpp"

#include "engine/core/game_object.hpp"
#include "ui/toolkit/fonts/text_font_reassign.hpp"

namespace VelPlugin::UI {

void TextFontFix::Awake() {
  // The callback checks this reference on each call instead of relying on a captured this pointer.
  engine::Ref<TextFontFix> self(this);
  listener_ = engine::Font::AddTextureRebuiltListener([self](const engine::Font& font) {
    if (TextFontFix* fix = self.Get()) fix->OnFontTextureRebuilt(font);
  });
}

void TextFontFix::OnDestroy() {
  // An id of 0 means nothing is registered.
  if (listener_ != 0) engine::Font::RemoveTextureRebuiltListener(listener_);
  listener_ = 0;
}

void TextFontFix::OnFontTextureRebuilt(const engine::Font& font) {
  for (TextFontReassign* reassign : GetComponentsInChildren<TextFontReassign>()) reassign->UpdateFont(font);
}

}  // namespace VelPlugin::UI
