/*
 * Holds one static list pairing each owner with its label source, and turns it into draw items
 * when the renderer calls for them. The first Add registers Submit; for an overlay view, Submit
 * drops entries whose owner is gone, calls the source of each enabled owner and has BuildMesh lay
 * the text out as glyph quads.
 */
#include "framework/util/gui_labels.hpp"

#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

#include "engine/render/font.hpp"

namespace {

struct Entry {
  engine::Ref<engine::Behaviour> owner;
  GuiLabels::Source label;
};

std::vector<Entry>& Entries() {
  static std::vector<Entry> entries;
  return entries;
}

void Submit(const engine::RenderView& view, engine::DrawList& list) {
  if (!view.overlay()) return;
  auto& entries = Entries();
  std::erase_if(entries, [](const Entry& e) { return !e.owner; });
  const std::shared_ptr<engine::Font>& font = engine::Font::Builtin();
  int index = 0;
  // A label source must not call Add or Remove, since both change the vector being walked here. A
  // disabled owner keeps its entry, but its source is not called.
  for (const Entry& e : entries) {
    if (!e.owner->isActiveAndEnabled()) continue;
    engine::DrawItem& item = list.Emplace();
    item.key.layerValue = std::numeric_limits<int>::max();  // over every canvas
    item.key.tieBreak = index++;
    item.source = "GuiLabel";
    GuiLabels::BuildMesh(e.label(), view.screenHeight, item.mesh);
    item.texture = font->texture();
  }
}

// The function-local static makes the registration happen once, however many labels are added.
void EnsureSubmitter() {
  static const int id = engine::RenderRegistry::AddSubmitter("GuiLabels", Submit);
  (void)id;
}

}  // namespace

void GuiLabels::Add(const engine::Behaviour& owner, Source label) {
  EnsureSubmitter();
  // Keeps one entry per owner: adding again replaces the label and moves it to the end.
  Remove(owner);
  Entries().push_back({engine::Ref<engine::Behaviour>(const_cast<engine::Behaviour*>(&owner)), std::move(label)});
}

void GuiLabels::Remove(const engine::Behaviour& owner) {
  std::erase_if(Entries(), [&](const Entry& e) { return !e.owner || e.owner.Get() == &owner; });
}

std::size_t GuiLabels::count() {
  std::erase_if(Entries(), [](const Entry& e) { return !e.owner; });
  return Entries().size();
}

void GuiLabels::BuildMesh(const GuiLabel& label, int screenHeight, engine::MeshData& out) {
  engine::Font& font = *engine::Font::Builtin();
  const int size = engine::Font::NormalizeSize(label.fontSize);
  const std::u32string text = engine::Font::DecodeUtf8(label.text);
  font.RequestCharacters(text, size);
  const engine::Color32 colour(label.color);
  float pen = label.rect.x;
  // Flips y from top-down to bottom-up: height 1080, rect.y 10 and ascent 15 put the baseline at
  // 1055.
  const float baseline = static_cast<float>(screenHeight) - label.rect.y - static_cast<float>(font.Ascent(size));
  for (char32_t ch : text) {
    engine::CharacterInfo info;
    // Control characters, line breaks included, are skipped without moving the pen, so a label is
    // one line.
    if (ch < 0x20 || !font.GetCharacterInfo(ch, info, size)) continue;
    if (info.glyphWidth() > 0 && info.glyphHeight() > 0) {
      const float x0 = pen + static_cast<float>(info.minX), x1 = pen + static_cast<float>(info.maxX);
      const float y0 = baseline + static_cast<float>(info.minY), y1 = baseline + static_cast<float>(info.maxY);
      out.AddQuad({{x0, y0, 0}, colour, info.uvBottomLeft}, {{x0, y1, 0}, colour, info.uvTopLeft},
                  {{x1, y1, 0}, colour, info.uvTopRight}, {{x1, y0, 0}, colour, info.uvBottomRight});
    }
    pen += static_cast<float>(info.advance);
  }
}
