#pragma once
// Text: a label drawn with a font (the built-in font when none is set or the set one failed
// to load).
//
// Rich text (supportRichText): <color=#RRGGBB>, <color=#RRGGBBAA> or <color=name> ... </color>,
// <b> ... </b>, <i> ... </i> and <size=N> ... </size> change the characters between them;
// tags nest; a colour tag replaces the label's colour (its alpha is multiplied by the label's,
// so fading the label fades it too). A tag that does not parse, or a closing tag with nothing open, is shown as
// typed. The characters of a text are those left after the tags are taken out; every one of
// them (spaces and line breaks included) gets one quad of four vertices (bottom-left,
// top-left, top-right, bottom-right) in character order, so mesh modifiers find character k
// at vertices 4k..4k+3. Quads of characters with no ink (spaces, line breaks) have no area.
//
// Layout: lines break at "\n" and, with horizontalOverflow Wrap, before a word that would pass
// the right edge (a word longer than a line breaks between characters); the lines sit in the
// rectangle by `alignment`. With verticalOverflow Truncate, lines that do not fit the height
// are left out. maxVisibleCharacters (-1: no limit) limits how many characters are drawn.
// Glyphs are drawn at the canvas's scale, so they are sharp on screen.

#include <memory>
#include <string>
#include <vector>

#include "engine/render/font.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/layout.hpp"

namespace engine::ui {

enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

struct TextLineInfo {
  int startCharIdx = 0;  // first character of the line
  float topY = 0.0f;     // in the text's own space
  float height = 0.0f;
};

class Text : public Graphic, public ILayoutElement {
 public:
  Text();
  ~Text() override;

  const std::string& text() const { return text_; }
  void SetText(std::string utf8);

  // The font; never none (the built-in font stands in).
  const std::shared_ptr<Font>& font() const;
  void SetFont(std::shared_ptr<Font> font);
  // Loads a font by resource path (a missing one logs a line and gives the built-in font).
  void SetFontByPath(std::string_view path);

  int fontSize() const { return fontSize_; }
  void SetFontSize(int size);
  FontStyle fontStyle() const { return fontStyle_; }
  void SetFontStyle(FontStyle style);
  float lineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(float spacing);
  bool supportRichText() const { return richText_; }
  void SetSupportRichText(bool v);
  TextAnchor alignment() const { return alignment_; }
  void SetAlignment(TextAnchor a);
  HorizontalWrapMode horizontalOverflow() const { return hWrap_; }
  void SetHorizontalOverflow(HorizontalWrapMode m);
  VerticalWrapMode verticalOverflow() const { return vWrap_; }
  void SetVerticalOverflow(VerticalWrapMode m);
  int maxVisibleCharacters() const { return maxVisible_; }
  void SetMaxVisibleCharacters(int count);

  // Of the last build: the characters (tags taken out), the lines, and how many characters
  // were drawn.
  const std::u32string& characters() const { return chars_; }
  const std::vector<TextLineInfo>& lines() const { return lines_; }
  int characterCountVisible() const { return visibleCount_; }
  int characterCount() const { return static_cast<int>(chars_.size()); }

  // The font's glyph texture changed: rebuild the glyphs.
  void FontTextureChanged() { SetVerticesDirty(); }
  // Every enabled text drawn with `font` rebuilds its glyphs in the next canvas update.
  static void RebuildForFont(const Font& font);

  std::shared_ptr<Texture2D> mainTexture() const override;

  float minWidth() const override { return 0.0f; }
  float preferredWidth() const override;
  float flexibleWidth() const override { return -1.0f; }
  float minHeight() const override { return 0.0f; }
  float preferredHeight() const override;
  float flexibleHeight() const override { return -1.0f; }

  struct Run;
  struct Laid;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnPopulateMesh(VertexHelper& vh) override;

 private:
  float PixelScale() const;
  // The layout's storage, kept between builds.
  Laid& Scratch() const;
  // Parses and measures at `pixelScale`; wraps at `width` when `wrap`.
  void Layout(float width, bool wrap, Laid& out) const;

  std::string text_;
  std::shared_ptr<Font> font_;
  int fontSize_ = 14;
  FontStyle fontStyle_ = FontStyle::Normal;
  float lineSpacing_ = 1.0f;
  bool richText_ = true;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  HorizontalWrapMode hWrap_ = HorizontalWrapMode::Wrap;
  VerticalWrapMode vWrap_ = VerticalWrapMode::Truncate;
  int maxVisible_ = -1;

  std::u32string chars_;
  std::vector<TextLineInfo> lines_;
  int visibleCount_ = 0;
  mutable std::unique_ptr<Laid> laid_;
};

// Parses rich-text tags (exposed for tests and for effects that need the plain characters).
struct RichTextRun {
  std::u32string text;
  Color32 color;
  bool hasColor = false;
  FontStyle style = FontStyle::Normal;
  int size = 0;  // 0: the text's size
};
std::vector<RichTextRun> ParseRichText(std::u32string_view text, bool richText);
// A colour from "#RRGGBB", "#RRGGBBAA", "#RGB", "#RGBA" or a name; false when it is none.
bool ParseHtmlColor(std::u32string_view value, Color32& out);

}  // namespace engine::ui
