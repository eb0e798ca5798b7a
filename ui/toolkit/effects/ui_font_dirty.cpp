/*
 * Gathers font rebuild notifications and answers them together in the late step. Awake settles
 * which instance lives, and Start subscribes to the engine. The callback marks a node for the
 * font, and LateUpdate rebuilds the marked ones and clears their marks.
 */
#include "ui/toolkit/effects/ui_font_dirty.hpp"

#include "engine/core/game_object.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/text.hpp"

namespace VelPlugin::UI {
namespace {

// The engine tells which font was rebuilt by reference; a text that draws with it holds it.
std::shared_ptr<engine::Font> HeldFont(const engine::Font& font) {
  // Nodes keep weak pointers, which need a shared owner to be made from, so one is borrowed from a
  // text using the font.
  for (engine::ui::Graphic* graphic : engine::ui::Graphic::allGraphics())
    if (auto* text = dynamic_cast<engine::ui::Text*>(graphic))
      if (text->font().get() == &font) return text->font();
  return nullptr;
}

}  // namespace

void UIFontDirty::Awake() {
  if (m_Instance && m_Instance.Get() != this) {
    // Keeps Start from subscribing if it still runs on the object being destroyed.
    duplicate_ = true;
    engine::Destroy(gameObject());
    return;
  }
  m_Instance = this;
}

void UIFontDirty::Start() {
  if (duplicate_) return;
  engine::Ref<UIFontDirty> self(this);
  listener_ = engine::Font::AddTextureRebuiltListener([self](const engine::Font& font) {
    UIFontDirty* dirty = self.Get();
    if (!dirty) return;
    // A font no text draws with has nothing to rebuild.
    if (auto held = HeldFont(font)) dirty->OnFontTextureRebuilt(held);
  });
  m_RebuildForFont = FindRebuildRoutine();
}

UIFontDirty::RebuildRoutine UIFontDirty::FindRebuildRoutine() const { return &engine::ui::Text::RebuildForFont; }

void UIFontDirty::OnFontTextureRebuilt(const std::shared_ptr<engine::Font>& font) {
  if (!font) return;
  for (FontUpdateNode& node : m_FontUpdateList) {
    if (node.font() == font) {
      // Marking twice changes nothing, so three notifications for one font before the late step
      // cause one rebuild.
      node.Validate();
      return;
    }
  }
  m_FontUpdateList.emplace_back(font);
}

void UIFontDirty::LateUpdate() {
  if (!m_RebuildForFont) return;
  for (FontUpdateNode& node : m_FontUpdateList) {
    if (!node.NeedUpdate()) continue;
    // The locked pointer keeps the font alive for the length of the call.
    if (auto font = node.font()) m_RebuildForFont(*font);
    node.Invalidate();
  }
}

void UIFontDirty::OnDestroy() {
  // 0 means no subscription was made, as on a duplicate.
  if (listener_ != 0) engine::Font::RemoveTextureRebuiltListener(listener_);
  listener_ = 0;
}

}  // namespace VelPlugin::UI
