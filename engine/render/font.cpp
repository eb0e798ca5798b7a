/*
 * Draws characters on demand and packs them into one atlas texture per font. RequestCharacters
 * looks each glyph up in glyphs_ or creates it with Rasterize, and Place puts it on a shelf of the
 * atlas; when there is no room, Rebuild packs all glyphs again in a larger atlas or evicts those
 * the current request has not used. Pixels come from an SDL_ttf face, the fallback font or the
 * embedded bitmap rows, but land in the atlas of the font that was asked. Each glyph keeps its
 * coverage, so repacking does not rasterize again. GetCharacterInfo only reads what requests have
 * stored.
 */
#include "engine/render/font.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <mutex>

#include "engine/assets/resources.hpp"
#include "engine/core/log.hpp"
#include "engine/render/bitmap_font.hpp"

namespace engine {

namespace {

constexpr int kInitialAtlasSide = 256;
// Rebuild doubles the side, so an atlas goes from 256 through 512 and 1024 to 2048. The two limits
// must stay a power of two apart, or the doubling would pass over the largest side.
constexpr int kMaxAtlasSide = 2048;
// Free pixels to the left of and below each glyph, so bilinear filtering does not pick up a
// neighbour's edge.
constexpr int kPadding = 1;
constexpr int kDefaultSize = 16;
constexpr int kMaxSize = 512;

// Where Debian's fonts-wqy-microhei puts its font.
constexpr const char* kSystemFontFiles[] = {
    "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
};

// The static makes this a single attempt: a failed start is remembered and logged once. A library
// that is already running is used as it is, without raising its init count.
bool EnsureTtf() {
  static const bool ready = [] {
    if (TTF_WasInit() > 0 || TTF_Init() == 0) return true;
    Log::Error(std::string("Font: SDL_ttf did not start: ") + TTF_GetError());
    return false;
  }();
  return ready;
}

// One set for all fonts; a listener tells them apart by the font it is passed. The ordered map
// calls listeners in the order they were added.
struct Listeners {
  std::map<int, std::function<void(const Font&)>> byId;
  int nextId = 1;
};

Listeners& RebuiltListeners() {
  static Listeners listeners;
  return listeners;
}

std::map<std::string, std::shared_ptr<Font>, std::less<>>& FontCache() {
  static std::map<std::string, std::shared_ptr<Font>, std::less<>> cache;
  return cache;
}

}  // namespace

// Owns one open SDL_ttf font. The pointer stays null when opening failed, and FaceFor caches that
// result too.
struct Font::Face {
  TTF_Font* font = nullptr;
  ~Face() {
    if (font) TTF_CloseFont(font);
  }
};

// Empty bytes mark a font without faces, which draws from the embedded bitmap rows.
Font::Font(std::string name, std::vector<std::uint8_t> bytes, bool builtin)
    : name_(std::move(name)), faceBytes_(std::move(bytes)), builtin_(builtin) {
  atlas_ = std::make_shared<Texture2D>(kInitialAtlasSide, kInitialAtlasSide, "Font Texture " + name_);
  atlas_->SetFilterMode(FilterMode::Bilinear);
}

// Defined here because faces_ holds unique_ptr<Face>, and Face is complete only in this file.
Font::~Font() = default;

std::u32string Font::DecodeUtf8(std::string_view s) {
  std::u32string out;
  DecodeUtf8(s, out);
  return out;
}

// Invalid lead or continuation bytes give one U+FFFD and a step of one byte, so decoding picks up
// again at the next valid character. E4 B8 AD starts with 4, becomes 0x138 after B8 and 0x4E2D
// after AD, giving U+4E2D.
void Font::DecodeUtf8(std::string_view s, std::u32string& out) {
  out.clear();
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    int len = 0;
    char32_t cp = 0;
    if (c < 0x80) { cp = c; len = 1; }
    else if ((c >> 5) == 0x6) { cp = c & 0x1F; len = 2; }
    else if ((c >> 4) == 0xE) { cp = c & 0x0F; len = 3; }
    else if ((c >> 3) == 0x1E) { cp = c & 0x07; len = 4; }
    else { out.push_back(0xFFFD); ++i; continue; }
    if (i + len > s.size()) { out.push_back(0xFFFD); break; }
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      const auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc >> 6) != 0x2) { ok = false; break; }
      cp = (cp << 6) | (cc & 0x3F);
    }
    // A code point written with more bytes than it needs is refused: C0 80 decodes to 0, which is
    // below 0x80. The next test also refuses surrogates and values above U+10FFFF.
    const bool overlong = (len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
    if (!ok || overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<std::size_t>(len);
  }
}

// The size limit comes from SDL_RWFromConstMem, which takes an int. The bytes move into the font,
// since faces for other sizes are opened from them later.
std::shared_ptr<Font> Font::FromBytes(std::vector<std::uint8_t> bytes, std::string name) {
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX) || !EnsureTtf()) {
    Log::Error("Font " + name + ": no font data");
    return nullptr;
  }
  // Open once to check that the bytes are a font.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  // The 1 hands the stream to SDL_ttf, which closes it even when opening fails.
  TTF_Font* probe = rw ? TTF_OpenFontRW(rw, 1, kDefaultSize) : nullptr;
  if (!probe) {
    Log::Error("Font " + name + ": not a font (" + TTF_GetError() + ")");
    return nullptr;
  }
  TTF_CloseFont(probe);
  // The constructor is private, so make_shared cannot call it.
  std::shared_ptr<Font> font(new Font(std::move(name), std::move(bytes), false));
  return font;
}

std::shared_ptr<Font> Font::EmbeddedBitmap() {
  static const std::shared_ptr<Font> font(new Font("Embedded Bitmap", {}, true));
  return font;
}

std::shared_ptr<Font> Font::Builtin() {
  // Runs once per process, so a font file installed later is not noticed until a restart.
  static const std::shared_ptr<Font> font = [] {
    for (const char* file : kSystemFontFiles) {
      std::error_code ec;
      if (!std::filesystem::is_regular_file(file, ec)) continue;
      auto bytes = ReadWholeFile(file, true);
      if (!bytes) continue;
      auto loaded = FromBytes(std::move(*bytes), "Arial");
      if (loaded) {
        loaded->builtin_ = true;
        // Completes the chain: a loaded font falls back to this one, and this one to the bitmap
        // font, which has a box for characters it lacks.
        loaded->fallback_ = EmbeddedBitmap();
        return loaded;
      }
    }
    Log::Warning("Font: no system font installed (fonts-wqy-microhei); using the embedded bitmap font");
    return EmbeddedBitmap();
  }();
  return font;
}

std::shared_ptr<Font> Font::GetBuiltinResource(std::string_view name) {
  if (name == "Arial.ttf" || name == "LegacyRuntime.ttf") return Builtin();
  Log::Error("Font: no built-in font named " + std::string(name));
  return nullptr;
}

// The cache is keyed by the path as given, so two spellings of one file load two fonts with
// separate atlases.
std::shared_ptr<Font> Font::Load(std::string_view path) {
  auto& cache = FontCache();
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  std::shared_ptr<Font> font;
  if (auto file = Resources::Resolve(path, AssetKind::Font)) {
    if (auto bytes = ReadWholeFile(*file, false)) {
      std::string leaf(path);
      if (auto slash = leaf.find_last_of('/'); slash != std::string::npos) leaf = leaf.substr(slash + 1);
      font = FromBytes(std::move(*bytes), leaf);
      if (font) font->fallback_ = Builtin();
    }
  }
  if (!font) {
    Log::Warning("Font missing or unreadable: " + std::string(path) + " (using the built-in font)");
    font = Builtin();
  }
  // The built-in font is cached under a failed path as well, so the warning comes once and the
  // file is not tried again.
  cache.emplace(std::string(path), font);
  return font;
}

int Font::NormalizeSize(int size) {
  if (size < 1) return kDefaultSize;
  return std::min(size, kMaxSize);
}

// Packs the three parts into separate bits: the code point needs 21, the size starts at bit 21 and
// the style at bit 40. Sizes must be normalized first, or a lookup misses the glyph stored under
// the clamped size.
std::uint64_t Font::Key(char32_t ch, int size, FontStyle style) {
  return static_cast<std::uint64_t>(ch) | (static_cast<std::uint64_t>(size) << 21) |
         (static_cast<std::uint64_t>(style) << 40);
}

// Opens a face on first use and keeps it for the font's life. Callers must check both the result,
// null for a font without bytes, and its font member, null when opening failed.
Font::Face* Font::FaceFor(int size, FontStyle style) const {
  if (faceBytes_.empty()) return nullptr;
  // Style runs from 0 to 3, so four keys per size do not collide: size 16 in bold is 65, and size
  // 17 starts at 68.
  const int key = size * 4 + static_cast<int>(style);
  auto it = faces_.find(key);
  if (it != faces_.end()) return it->second.get();
  auto face = std::make_unique<Face>();
  // SDL reads straight from faceBytes_ without a copy, so the bytes must stay unchanged while any
  // face is open. faces_ is declared after them and is therefore destroyed first.
  SDL_RWops* rw = SDL_RWFromConstMem(faceBytes_.data(), static_cast<int>(faceBytes_.size()));
  face->font = rw ? TTF_OpenFontRW(rw, 1, size) : nullptr;
  if (!face->font) {
    Log::Error("Font " + name_ + ": cannot open at size " + std::to_string(size) + ": " + TTF_GetError());
  } else {
    int ttfStyle = TTF_STYLE_NORMAL;
    if (style == FontStyle::Bold || style == FontStyle::BoldAndItalic) ttfStyle |= TTF_STYLE_BOLD;
    if (style == FontStyle::Italic || style == FontStyle::BoldAndItalic) ttfStyle |= TTF_STYLE_ITALIC;
    TTF_SetFontStyle(face->font, ttfStyle);
    TTF_SetFontHinting(face->font, TTF_HINTING_LIGHT);
  }
  Face* raw = face.get();
  // Failed faces are stored too, so the error is logged once per size and style instead of for
  // each glyph.
  faces_.emplace(key, std::move(face));
  return raw;
}

bool Font::HasCharacter(char32_t ch) const {
  if (faceBytes_.empty()) return bitmap_font::Covers(ch);
  // Coverage does not depend on size or style, so one face answers for all of them.
  Face* face = FaceFor(kDefaultSize, FontStyle::Normal);
  return face && face->font && TTF_GlyphIsProvided32(face->font, static_cast<Uint32>(ch)) != 0;
}

int Font::LineHeight(int size) const {
  size = NormalizeSize(size);
  if (Face* face = FaceFor(size, FontStyle::Normal); face && face->font) return TTF_FontLineSkip(face->font);
  // Bitmap metrics are taken as drawn for size 8 and scaled: size 16 doubles the cell, size 12
  // gives one and a half times, rounded.
  return static_cast<int>(std::lround(bitmap_font::kCellHeight * size / 8.0));
}

int Font::Ascent(int size) const {
  size = NormalizeSize(size);
  if (Face* face = FaceFor(size, FontStyle::Normal); face && face->font) return TTF_FontAscent(face->font);
  return static_cast<int>(std::lround(bitmap_font::kGlyphHeight * size / 8.0));
}

int Font::Descent(int size) const {
  size = NormalizeSize(size);
  // SDL_ttf reports the descent as a negative number; the sign is turned so that callers get a
  // positive depth.
  if (Face* face = FaceFor(size, FontStyle::Normal); face && face->font) return -TTF_FontDescent(face->font);
  return static_cast<int>(std::lround(bitmap_font::kDescent * size / 8.0));
}

// Scales the bitmap rows by nearest pixel, without smoothing. Width, height and advance are at
// least 1, so tiny sizes still show something and move the pen. Style plays no part here.
void Font::RasterizeBitmap(char32_t ch, int size, Glyph& out) const {
  const double scale = size / 8.0;
  const auto& rows = bitmap_font::Rows(ch);
  out.bitmapW = std::max(1, static_cast<int>(std::lround(bitmap_font::kGlyphWidth * scale)));
  out.bitmapH = std::max(1, static_cast<int>(std::lround(bitmap_font::kGlyphHeight * scale)));
  out.left = 0;
  // The top lies a full bitmap height above the pen, so the glyph's bottom edge rests on the
  // baseline.
  out.top = out.bitmapH;
  out.advance = std::max(1, static_cast<int>(std::lround(bitmap_font::kCellWidth * scale)));
  out.alpha.assign(static_cast<std::size_t>(out.bitmapW) * out.bitmapH, 0);
  for (int y = 0; y < out.bitmapH; ++y) {
    const int sy = std::min(bitmap_font::kGlyphHeight - 1, static_cast<int>(y * bitmap_font::kGlyphHeight / out.bitmapH));
    for (int x = 0; x < out.bitmapW; ++x) {
      const int sx = std::min(bitmap_font::kGlyphWidth - 1, static_cast<int>(x * bitmap_font::kGlyphWidth / out.bitmapW));
      // Bit 4 of a row is its leftmost column, and each step to the right tests the next lower
      // bit.
      if (rows[static_cast<std::size_t>(sy)] & (0x10 >> sx)) out.alpha[static_cast<std::size_t>(y) * out.bitmapW + x] = 255;
    }
  }
  // A space keeps the advance worked out above but has no pixels, so it takes no room in the
  // atlas.
  if (ch == U' ') {
    out.bitmapW = out.bitmapH = 0;
    out.alpha.clear();
  }
}

// Fills in everything but the atlas place and the use stamp. The size must already be normalized,
// as RequestCharacters does.
bool Font::Rasterize(char32_t ch, int size, FontStyle style, Glyph& out) const {
  out.ch = ch;
  out.size = size;
  out.style = style;
  Face* face = FaceFor(size, style);
  if (!face || !face->font) {
    RasterizeBitmap(ch, size, out);
    return true;
  }
  const auto cp = static_cast<Uint32>(ch);
  // The fallback draws into the same Glyph, so the caller stores and places it like one of its
  // own. It may pass the character on to its own fallback in turn.
  if (!TTF_GlyphIsProvided32(face->font, cp) && fallback_) {
    const bool ok = fallback_->Rasterize(ch, size, style, out);
    return ok;
  }
  int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
  if (TTF_GlyphMetrics32(face->font, cp, &minx, &maxx, &miny, &maxy, &advance) != 0) {
    RasterizeBitmap(ch, size, out);
    return true;
  }
  out.advance = advance;
  out.bitmapW = out.bitmapH = 0;
  out.alpha.clear();
  if (maxx <= minx || maxy <= miny) return true;  // blank (a space)
  SDL_Surface* rendered = TTF_RenderGlyph32_Blended(face->font, cp, SDL_Color{255, 255, 255, 255});
  // On a failed render the glyph stays blank but keeps its advance, so the text around it is still
  // spaced correctly.
  if (!rendered) return true;
  // RGBA32 fixes the order of the bytes in memory, so byte 3 of each pixel is alpha on any
  // platform.
  SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(rendered);
  if (!surface) return true;
  // Crop to the covered pixels.
  int x0 = surface->w, y0 = surface->h, x1 = -1, y1 = -1;
  const auto* pixels = static_cast<const std::uint8_t*>(surface->pixels);
  for (int y = 0; y < surface->h; ++y) {
    const std::uint8_t* row = pixels + static_cast<std::ptrdiff_t>(y) * surface->pitch;
    for (int x = 0; x < surface->w; ++x) {
      if (row[x * 4 + 3] != 0) {
        x0 = std::min(x0, x); x1 = std::max(x1, x);
        y0 = std::min(y0, y); y1 = std::max(y1, y);
      }
    }
  }
  // When no pixel is covered, x1 and y1 are still -1 and the glyph stays blank.
  if (x1 >= x0 && y1 >= y0) {
    out.bitmapW = x1 - x0 + 1;
    out.bitmapH = y1 - y0 + 1;
    out.alpha.resize(static_cast<std::size_t>(out.bitmapW) * out.bitmapH);
    for (int y = 0; y < out.bitmapH; ++y) {
      const std::uint8_t* row = pixels + static_cast<std::ptrdiff_t>(y0 + y) * surface->pitch;
      for (int x = 0; x < out.bitmapW; ++x) out.alpha[static_cast<std::size_t>(y) * out.bitmapW + x] = row[(x0 + x) * 4 + 3];
    }
    // The rendered surface starts at the pen (shifted right by a negative left bearing) and
    // its top row is the ascent line.
    const int xStart = minx < 0 ? -minx : 0;
    // With minx -2 the pen is at column 2 of the surface, so ink from column 0 gives left -2. With
    // an ascent of 15 and the first ink in row 4, top is 11.
    out.left = x0 - xStart;
    out.top = TTF_FontAscent(face->font) - y0;
  }
  SDL_FreeSurface(surface);
  return true;
}

void Font::Blit(const Glyph& g) {
  for (int y = 0; y < g.bitmapH; ++y) {
    // Glyph rows run top down and atlas rows bottom up, so the order is turned: for a height of 10
    // at atlasY 5, row 0 goes to 14 and row 9 to 5.
    const int ty = g.atlasY + g.bitmapH - 1 - y;
    for (int x = 0; x < g.bitmapW; ++x) {
      atlas_->SetPixel(g.atlasX + x, ty, Color32(255, 255, 255, g.alpha[static_cast<std::size_t>(y) * g.bitmapW + x]));
    }
  }
}

// Fills shelves from left to right and bottom to top; the tallest glyph sets a shelf's height. On
// false the glyph has no place, and the shelf position may have moved, so the caller must repack.
bool Font::Place(Glyph& g) {
  const int side = atlas_->width();
  const int w = g.bitmapW + kPadding, h = g.bitmapH + kPadding;
  // Blank glyphs count as placed without using room; otherwise Rebuild would take them for glyphs
  // that did not fit.
  if (g.bitmapW == 0 || g.bitmapH == 0) {
    g.atlasX = g.atlasY = 0;
    g.placed = true;
    return true;
  }
  if (w > side || h > side) return false;
  // In a 256 atlas with shelfX_ at 250, a glyph 11 wide needs 12 with padding; 262 is too much, so
  // a new shelf opens above the tallest glyph of this one.
  if (shelfX_ + w > side) {
    shelfY_ += shelfH_;
    shelfX_ = 0;
    shelfH_ = 0;
  }
  if (shelfY_ + h > side) return false;
  g.atlasX = shelfX_ + kPadding;
  g.atlasY = shelfY_ + kPadding;
  if (g.atlasX + g.bitmapW > side || g.atlasY + g.bitmapH > side) return false;
  shelfX_ += w;
  shelfH_ = std::max(shelfH_, h);
  Blit(g);
  g.placed = true;
  return true;
}

// Stops at the first glyph that does not fit, leaving it and all after it unplaced; the atlas is
// then only partly filled.
bool Font::Repack(std::vector<Glyph*>& glyphs, int side) {
  atlas_->Reinitialize(side, side);
  shelfX_ = shelfY_ = shelfH_ = 0;
  // Tallest first packs shelves tightly.
  std::sort(glyphs.begin(), glyphs.end(), [](const Glyph* a, const Glyph* b) {
    if (a->bitmapH != b->bitmapH) return a->bitmapH > b->bitmapH;
    // Equal heights are ordered by key, so the layout does not depend on the hash map's order.
    return Key(a->ch, a->size, a->style) < Key(b->ch, b->size, b->style);
  });
  // Cleared for all before any is placed, so that after a failure the flag tells exactly which
  // glyphs are in this atlas.
  for (Glyph* g : glyphs) g->placed = false;
  for (Glyph* g : glyphs) {
    if (!Place(*g)) return false;
  }
  return true;
}

// The glyph that did not fit must already be in glyphs_, since only glyphs found there are packed.
// Texture coordinates read before this call no longer hold.
void Font::Rebuild(std::uint64_t requestStamp) {
  std::vector<Glyph*> all;
  all.reserve(glyphs_.size());
  for (auto& [key, g] : glyphs_) all.push_back(&g);
  // Starts at twice the current side: a 512 atlas tries 1024, then 2048. One already at 2048 skips
  // the loop and goes straight to eviction.
  for (int side = std::max(atlas_->width() * 2, kInitialAtlasSide); side <= kMaxAtlasSide; side *= 2) {
    if (Repack(all, side)) return;
  }
  // Even the largest atlas is full: keep only what the current request needs.
  for (auto it = glyphs_.begin(); it != glyphs_.end();) {
    // Glyphs of this request carry its stamp; an older stamp means not used by it so far.
    it = it->second.lastUse < requestStamp ? glyphs_.erase(it) : std::next(it);
  }
  // The old pointers may refer to erased glyphs, so the list is gathered again.
  all.clear();
  for (auto& [key, g] : glyphs_) all.push_back(&g);
  if (!Repack(all, kMaxAtlasSide)) {
    Log::Error("Font " + name_ + ": one request needs more glyphs than the largest atlas holds");
    // Drop whatever did not fit.
    for (auto it = glyphs_.begin(); it != glyphs_.end();) {
      it = it->second.placed ? std::next(it) : glyphs_.erase(it);
    }
  }
}

void Font::RequestCharacters(std::string_view utf8, int size, FontStyle style) {
  RequestCharacters(DecodeUtf8(utf8), size, style);
}

void Font::RequestCharacters(std::u32string_view text, int size, FontStyle style) {
  size = NormalizeSize(size);
  // A new stamp per request marks the glyphs it uses, which Rebuild must not evict for age.
  const std::uint64_t stamp = ++useStamp_;
  bool added = false;
  bool rebuilt = false;
  for (char32_t ch : text) {
    if (ch < 0x20) continue;
    const std::uint64_t key = Key(ch, size, style);
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) {
      // Cached glyphs further on in the text are not stamped yet, so a rebuild may evict them; the
      // loop then finds them gone and rasterizes them again.
      it->second.lastUse = stamp;
      continue;
    }
    Glyph glyph;
    Rasterize(ch, size, style, glyph);
    glyph.lastUse = stamp;
    // Stored before placing, so that a rebuild packs this glyph with the others. After Rebuild,
    // slot may point to an erased entry and must not be used.
    auto [slot, inserted] = glyphs_.emplace(key, std::move(glyph));
    added = true;
    if (!Place(slot->second)) {
      Rebuild(stamp);
      rebuilt = true;
    }
  }
  // Applied once after all glyphs are drawn, and before the listeners run, so they see the
  // finished texture.
  if (added) atlas_->Apply();
  if (rebuilt) {
    // Counts once per request, even if the atlas was rebuilt several times within it.
    ++rebuilds_;
    // Listeners may add or remove listeners: call a snapshot.
    std::vector<std::function<void(const Font&)>> calls;
    for (const auto& [id, listener] : RebuiltListeners().byId) calls.push_back(listener);
    // A listener removed by an earlier one in this round is still called, since the snapshot holds
    // its own copy.
    for (const auto& call : calls) call(*this);
  }
}

// Does not renew lastUse, so reading a glyph does not protect it from eviction; only a request
// does.
bool Font::GetCharacterInfo(char32_t ch, CharacterInfo& info, int size, FontStyle style) const {
  size = NormalizeSize(size);
  auto it = glyphs_.find(Key(ch, size, style));
  if (it == glyphs_.end()) return false;
  const Glyph& g = it->second;
  info.index = ch;
  info.size = size;
  info.style = style;
  info.minX = g.left;
  info.maxX = g.left + g.bitmapW;
  info.maxY = g.top;
  // With top 11 and a height of 14 the box reaches down to -3, below the baseline.
  info.minY = g.top - g.bitmapH;
  info.advance = g.advance;
  // Coordinates are divided by the atlas side as it is now, so they go out of date when the atlas
  // grows. At side 256, a glyph 10 wide at atlasX 1 spans 1/256 to 11/256.
  const float side = static_cast<float>(atlas_->width());
  const float u0 = static_cast<float>(g.atlasX) / side, v0 = static_cast<float>(g.atlasY) / side;
  const float u1 = static_cast<float>(g.atlasX + g.bitmapW) / side, v1 = static_cast<float>(g.atlasY + g.bitmapH) / side;
  info.uvBottomLeft = {u0, v0};
  info.uvBottomRight = {u1, v0};
  info.uvTopLeft = {u0, v1};
  info.uvTopRight = {u1, v1};
  return true;
}

int Font::AddTextureRebuiltListener(std::function<void(const Font&)> listener) {
  auto& l = RebuiltListeners();
  const int id = l.nextId++;
  l.byId.emplace(id, std::move(listener));
  return id;
}

// An unknown id is ignored, so removing a listener twice does no harm.
void Font::RemoveTextureRebuiltListener(int id) { RebuiltListeners().byId.erase(id); }

}  // namespace engine
