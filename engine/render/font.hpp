#pragma once
// Fonts: TrueType/OpenType fonts drawn through SDL2_ttf, with every glyph that text asks for
// cached in one atlas texture per font. Glyphs a font lacks come from the built-in font, which
// is the system's CJK font (fonts-wqy-microhei) when installed and an embedded bitmap font
// (ASCII, with a box for anything else) when not.
//
// Use: RequestCharacters(text, size, style) first, then GetCharacterInfo for each character.
// When a request does not fit the atlas, the atlas is rebuilt (grown, or cleared down to what
// the request needs): every glyph's texture coordinates may change, textureRebuildCount()
// moves on and the texture-rebuilt listeners hear it, so texts rebuild their meshes.
//
// Coordinates of a glyph are pixels relative to the pen on the baseline, y up. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/math/vector.hpp"
#include "engine/render/texture.hpp"

namespace engine {

enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

struct CharacterInfo {
  char32_t index = 0;
  int size = 0;
  FontStyle style = FontStyle::Normal;
  // The glyph's box relative to the pen (y up): left, right, bottom, top.
  int minX = 0;
  int maxX = 0;
  int minY = 0;
  int maxY = 0;
  int advance = 0;
  // Texture coordinates of the box's corners in the font's texture.
  Vector2 uvBottomLeft;
  Vector2 uvBottomRight;
  Vector2 uvTopLeft;
  Vector2 uvTopRight;
  int glyphWidth() const { return maxX - minX; }
  int glyphHeight() const { return maxY - minY; }
};

class Font {
 public:
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // A font resource by path (engine/assets/resources.hpp, font kind), cached for the run. A
  // missing or unreadable font logs one line and gives the built-in font.
  static std::shared_ptr<Font> Load(std::string_view path);
  // From font file bytes; none, with a log line, when they are not a font.
  static std::shared_ptr<Font> FromBytes(std::vector<std::uint8_t> bytes, std::string name);
  // The built-in font, for the run.
  static std::shared_ptr<Font> Builtin();
  // The built-in font under one of its resource names ("Arial.ttf", "LegacyRuntime.ttf");
  // none, with a log line, for other names.
  static std::shared_ptr<Font> GetBuiltinResource(std::string_view name);
  // The embedded bitmap font (what the built-in font is when no system font is installed).
  static std::shared_ptr<Font> EmbeddedBitmap();

  const std::string& name() const { return name_; }
  // False for the embedded bitmap font.
  bool isDynamic() const { return faceBytes_.size() > 0; }
  bool isBuiltin() const { return builtin_; }

  // Sizes below 1 become 16 (the font's own size); above 512, 512.
  static int NormalizeSize(int size);

  // Adds the glyphs of `text` (UTF-8 or UTF-32) at `size` and `style` to the atlas. Control
  // characters (below U+0020) are skipped. Applies the atlas texture when glyphs were added.
  void RequestCharacters(std::u32string_view text, int size, FontStyle style = FontStyle::Normal);
  void RequestCharacters(std::string_view utf8, int size, FontStyle style = FontStyle::Normal);
  // The glyph as of the last request; false when it was never requested at that size and style
  // (or was dropped by a rebuild since).
  bool GetCharacterInfo(char32_t ch, CharacterInfo& info, int size, FontStyle style = FontStyle::Normal) const;
  // Whether the font (not its fallback) draws the character.
  bool HasCharacter(char32_t ch) const;

  // Baseline-to-baseline distance, height above and depth below the baseline (positive), pixels.
  int LineHeight(int size) const;
  int Ascent(int size) const;
  int Descent(int size) const;

  const std::shared_ptr<Texture2D>& texture() const { return atlas_; }
  std::uint64_t textureRebuildCount() const { return rebuilds_; }
  std::size_t glyphCount() const { return glyphs_.size(); }

  // Listeners of any font's atlas rebuild; ids for removal.
  static int AddTextureRebuiltListener(std::function<void(const Font&)> listener);
  static void RemoveTextureRebuiltListener(int id);

  // UTF-8 to code points; bad sequences become U+FFFD.
  static std::u32string DecodeUtf8(std::string_view utf8);
  // The same into `out` (replaced), keeping its storage.
  static void DecodeUtf8(std::string_view utf8, std::u32string& out);

 private:
  struct Face;
  struct Glyph {
    char32_t ch = 0;
    int size = 0;
    FontStyle style = FontStyle::Normal;
    int bitmapW = 0, bitmapH = 0;
    int left = 0, top = 0;  // bitmap's top-left relative to the pen, y up
    int advance = 0;
    std::vector<std::uint8_t> alpha;  // bitmapW * bitmapH coverage, rows top to bottom
    int atlasX = 0, atlasY = 0;       // bottom-left pixel in the atlas (rows from the bottom)
    std::uint64_t lastUse = 0;
    bool placed = false;
  };

  Font(std::string name, std::vector<std::uint8_t> bytes, bool builtin);
  static std::uint64_t Key(char32_t ch, int size, FontStyle style);
  Face* FaceFor(int size, FontStyle style) const;
  bool Rasterize(char32_t ch, int size, FontStyle style, Glyph& out) const;
  void RasterizeBitmap(char32_t ch, int size, Glyph& out) const;
  bool Place(Glyph& glyph);
  bool Repack(std::vector<Glyph*>& glyphs, int side);
  void Blit(const Glyph& glyph);
  void Rebuild(std::uint64_t requestStamp);

  std::string name_;
  std::vector<std::uint8_t> faceBytes_;
  bool builtin_ = false;
  mutable std::unordered_map<int, std::unique_ptr<Face>> faces_;  // by size and style
  std::shared_ptr<Font> fallback_;
  std::unordered_map<std::uint64_t, Glyph> glyphs_;
  std::shared_ptr<Texture2D> atlas_;
  // Shelf packer.
  int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
  std::uint64_t rebuilds_ = 0;
  std::uint64_t useStamp_ = 0;
};

}  // namespace engine
