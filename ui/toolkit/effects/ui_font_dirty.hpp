#pragma once
// UIFontDirty: one per scene, it repairs texts after the engine rebuilt a dynamic font's glyph
// texture: in the next late step every text drawn with that font is rebuilt, once per font
// however many rebuild notifications came in the frame. The rebuild is the text layer's
// "rebuild every text of this font" call (engine::ui::Text::RebuildForFont), taken when the
// component starts; without it notifications are still collected but nothing is rebuilt.
//
// A second UIFontDirty coming to life while one lives destroys its own object. Nodes, one per
// font in order of first rebuild, are never removed; a node whose font is gone is skipped.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/render/font.hpp"

namespace VelPlugin::UI {

class UIFontDirty : public engine::Behaviour {
 public:
  using RebuildRoutine = std::function<void(const engine::Font&)>;

  class FontUpdateNode {
   public:
    explicit FontUpdateNode(const std::shared_ptr<engine::Font>& font) : m_FontRebuilt(font) { Validate(); }
    bool NeedUpdate() const { return m_FontTextureRebuilt && !m_FontRebuilt.expired(); }
    std::shared_ptr<engine::Font> font() const { return m_FontRebuilt.lock(); }
    void Validate() { m_FontTextureRebuilt = !m_FontRebuilt.expired(); }
    void Invalidate() { m_FontTextureRebuilt = false; }

   private:
    bool m_FontTextureRebuilt = false;
    std::weak_ptr<engine::Font> m_FontRebuilt;
  };

  // The live instance, or none.
  static UIFontDirty* Instance() { return m_Instance.Get(); }

  // A rebuild of the font's glyph texture happened.
  void OnFontTextureRebuilt(const std::shared_ptr<engine::Font>& font);
  const std::vector<FontUpdateNode>& nodes() const { return m_FontUpdateList; }
  bool hasRebuildRoutine() const { return static_cast<bool>(m_RebuildForFont); }

 protected:
  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;
  // The text layer's rebuild call.
  virtual RebuildRoutine FindRebuildRoutine() const;

 private:
  RebuildRoutine m_RebuildForFont;
  std::vector<FontUpdateNode> m_FontUpdateList;
  static inline engine::Ref<UIFontDirty> m_Instance;
  int listener_ = 0;
  bool duplicate_ = false;
};

}  // namespace VelPlugin::UI
