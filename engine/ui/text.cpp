/*
 * Turns a UTF-8 string with optional tags into textured quads for a canvas. The setters store a
 * value and mark the graphic dirty; the work is done when OnPopulateMesh or a preferred-size query
 * calls Layout, which decodes the string, walks the tags, asks the font for glyphs, measures them
 * and cuts the lines. Both paths write into the one Laid object kept by Scratch, so each Layout
 * replaces the result of the one before. Enabled texts are also kept in a shared list, through
 * which a rebuilt font texture marks the texts using that font dirty.
 */
#include "engine/ui/text.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/enabled_list.hpp"

namespace engine::ui {
namespace {

// Each Text constructor calls this, but the static flag lets only the first call register. The
// single listener serves all texts through RebuildForFont.
void EnsureFontListener() {
  static bool added = false;
  if (added) return;
  added = true;
  Font::AddTextureRebuiltListener([](const Font& font) { Text::RebuildForFont(font); });
}

// Gives -1 for a character that is not a hex digit; ParseHtmlColor relies on this to check a value
// before converting it.
int HexDigit(char32_t c) {
  if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a') + 10;
  if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A') + 10;
  return -1;
}

// Folds ASCII letters only; other characters must match exactly.
char32_t LowerChar(char32_t c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }

// Whether `s` in lower case is `lower` (which is lower case already).
bool EqualsLower(std::u32string_view s, std::u32string_view lower) {
  if (s.size() != lower.size()) return false;
  for (std::size_t i = 0; i < s.size(); ++i)
    if (LowerChar(s[i]) != lower[i]) return false;
  return true;
}

bool StartsWith(std::u32string_view s, std::u32string_view prefix) {
  return s.size() >= prefix.size() && EqualsLower(s.substr(0, prefix.size()), prefix);
}

FontStyle Combine(FontStyle a, FontStyle b) {
  return static_cast<FontStyle>(static_cast<int>(a) | static_cast<int>(b));
}

}  // namespace

bool ParseHtmlColor(std::u32string_view value, Color32& out) {
  // Drops one pair of matching quotes, so "red" in quotes reads as red. The size check keeps a
  // lone quote from counting as both the first and the last character.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
    value = value.substr(1, value.size() - 2);
  if (!value.empty() && value[0] == '#') {
    std::u32string_view hex = value.substr(1);
    // All digits are checked before any is converted, so the lambdas below never see -1 and `out`
    // stays untouched on failure.
    for (char32_t c : hex)
      if (HexDigit(c) < 0) return false;
    auto pair = [&](std::size_t i) { return static_cast<std::uint8_t>(HexDigit(hex[i]) * 16 + HexDigit(hex[i + 1])); };
    // Multiplying by 17 repeats the digit, as the short form means: F gives 15 * 17 = 255 and 8
    // gives 136, the same as the pair 88.
    auto single = [&](std::size_t i) { return static_cast<std::uint8_t>(HexDigit(hex[i]) * 17); };
    switch (hex.size()) {
      case 3: out = {single(0), single(1), single(2), 255}; return true;
      case 4: out = {single(0), single(1), single(2), single(3)}; return true;
      case 6: out = {pair(0), pair(2), pair(4), 255}; return true;
      case 8: out = {pair(0), pair(2), pair(4), pair(6)}; return true;
      default: return false;
    }
  }
  static const std::pair<std::u32string_view, Color32> names[] = {
      {U"red", {255, 0, 0, 255}},       {U"green", {0, 128, 0, 255}},     {U"blue", {0, 0, 255, 255}},
      {U"white", {255, 255, 255, 255}}, {U"black", {0, 0, 0, 255}},       {U"yellow", {255, 255, 0, 255}},
      {U"cyan", {0, 255, 255, 255}},    {U"aqua", {0, 255, 255, 255}},    {U"magenta", {255, 0, 255, 255}},
      {U"fuchsia", {255, 0, 255, 255}}, {U"grey", {128, 128, 128, 255}},  {U"gray", {128, 128, 128, 255}},
      {U"orange", {255, 165, 0, 255}},  {U"purple", {128, 0, 128, 255}},  {U"brown", {165, 42, 42, 255}},
      {U"lime", {0, 255, 0, 255}},      {U"navy", {0, 0, 128, 255}},      {U"silver", {192, 192, 192, 255}},
      {U"teal", {0, 128, 128, 255}},    {U"olive", {128, 128, 0, 255}},   {U"maroon", {128, 0, 0, 255}},
  };
  for (const auto& [name, color] : names) {
    if (EqualsLower(value, name)) {
      out = color;
      return true;
    }
  }
  return false;
}

namespace {

// An entry of the tag stack. Only the field that goes with `kind` is read: `color` for Color,
// `size` for Size, neither for Bold and Italic.
struct OpenTag {
  enum Kind { Color, Bold, Italic, Size } kind;
  Color32 color;
  int size;
};

// Walks `text`, calling emit(character, attributes) for every character left once the tags
// are taken out; `open` is the stack of open tags (kept by the caller for its storage).
template <typename Emit>
void WalkRichText(std::u32string_view text, bool richText, std::vector<OpenTag>& open, Emit emit) {
  open.clear();
  // Goes from the outermost tag to the innermost, so the inner colour or size wins while bold and
  // italic add up.
  auto current = [&]() {
    RichTextRun r;
    for (const OpenTag& o : open) {
      if (o.kind == OpenTag::Color) { r.color = o.color; r.hasColor = true; }
      if (o.kind == OpenTag::Bold) r.style = Combine(r.style, FontStyle::Bold);
      if (o.kind == OpenTag::Italic) r.style = Combine(r.style, FontStyle::Italic);
      if (o.kind == OpenTag::Size) r.size = o.size;
    }
    return r;
  };
  // Removes the innermost open tag of this kind even when other tags were opened after it: after
  // <b><i>x</b> the italic stays open. False means nothing of the kind was open.
  auto close = [&](OpenTag::Kind kind) {
    for (auto it = open.rbegin(); it != open.rend(); ++it)
      if (it->kind == kind) {
        // A reverse iterator's base() points one element past it, hence the std::next to erase the
        // element found.
        open.erase(std::next(it).base());
        return true;
      }
    return false;
  };
  // The attributes change only at tags: they are worked out again only after one.
  RichTextRun attributes = current();
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char32_t c = text[i];
    if (richText && c == '<') {
      // With no '>' ahead, or a tag that does not parse, only the '<' is emitted and the walk goes
      // on at the next character. In "a < b <b>c" the first '<' is therefore shown and the later
      // <b> still works.
      const std::size_t end = text.find('>', i + 1);
      if (end != std::u32string_view::npos) {
        std::u32string_view tag = text.substr(i + 1, end - i - 1);
        bool ok = false;
        if (EqualsLower(tag, U"b")) { open.push_back({OpenTag::Bold, {}, 0}); ok = true; }
        else if (EqualsLower(tag, U"i")) { open.push_back({OpenTag::Italic, {}, 0}); ok = true; }
        else if (EqualsLower(tag, U"/b")) ok = close(OpenTag::Bold);
        else if (EqualsLower(tag, U"/i")) ok = close(OpenTag::Italic);
        else if (EqualsLower(tag, U"/color")) ok = close(OpenTag::Color);
        else if (EqualsLower(tag, U"/size")) ok = close(OpenTag::Size);
        else if (StartsWith(tag, U"color=")) {
          Color32 col;
          if (ParseHtmlColor(tag.substr(6), col)) { open.push_back({OpenTag::Color, col, 0}); ok = true; }
        } else if (StartsWith(tag, U"size=")) {
          std::u32string_view num = tag.substr(5);
          int v = 0;
          // At most four digits are read, so the value cannot overflow.
          bool digits = !num.empty() && num.size() <= 4;
          for (std::size_t k = 0; digits && k < num.size(); ++k) {
            const char32_t d = num[k];
            if (d < '0' || d > '9') digits = false;
            else v = v * 10 + static_cast<int>(d - '0');
          }
          // Zero is refused because a size of 0 in RichTextRun stands for the text's own size.
          if (digits && v > 0) { open.push_back({OpenTag::Size, {}, v}); ok = true; }
        }
        if (ok) {
          // Lands on the '>', which the loop's increment then steps over.
          i = end;
          attributes = current();
          continue;
        }
      }
    }
    emit(c, attributes);
  }
}

bool SameAttributes(const RichTextRun& a, const RichTextRun& b) {
  return a.hasColor == b.hasColor && a.color == b.color && a.style == b.style && a.size == b.size;
}

}  // namespace

std::vector<RichTextRun> ParseRichText(std::u32string_view text, bool richText) {
  std::vector<OpenTag> open;
  std::vector<RichTextRun> runs;
  // A run starts only where the attributes really differ, so "a<b></b>c" gives the single run
  // "ac". Text with no characters left gives no runs.
  WalkRichText(text, richText, open, [&](char32_t c, const RichTextRun& r) {
    if (runs.empty() || !SameAttributes(runs.back(), r)) {
      runs.push_back(r);
      runs.back().text.clear();
    }
    runs.back().text.push_back(c);
  });
  return runs;
}

// The result of one Layout together with its working storage. The header only declares it, so the
// destructor of Text, which frees it through a unique_ptr, has to be defined below this point.
struct Text::Laid {
  struct Char {
    char32_t ch = 0;
    Color32 color;
    bool hasColor = false;
    FontStyle style = FontStyle::Normal;
    // The size in font pixels, canvas scale included, whereas `advance` is in the text's own
    // units.
    int px = 1;
    float advance = 0.0f;
  };
  struct Line {
    int start = 0;
    int end = 0;  // one past the last character
    // Leaves out trailing spaces and line breaks, though these still lie between `start` and
    // `end`.
    float width = 0.0f;
    float height = 0.0f;
    float ascent = 0.0f;
  };
  struct Request {
    int px = 0;
    int style = 0;
    std::u32string chars;
  };
  std::vector<Char> chars;
  std::vector<Line> lines;
  float maxWidth = 0.0f;
  float totalHeight = 0.0f;
  // Working storage, kept between builds so a changed text allocates nothing once warm.
  std::u32string decoded;
  std::vector<OpenTag> open;
  std::vector<Request> requests;  // the first `requestCount` are in use
  std::size_t requestCount = 0;

  // Empties the strings but keeps the Request entries, so their buffers can be used again.
  void Clear() {
    chars.clear();
    lines.clear();
    maxWidth = 0.0f;
    totalHeight = 0.0f;
    for (std::size_t i = 0; i < requestCount; ++i) requests[i].chars.clear();
    requestCount = 0;
  }
  // Finds or opens the batch for one pixel size and style. The reference holds only until the next
  // call, which may grow the vector and move the strings.
  std::u32string& RequestsFor(int px, int style) {
    for (std::size_t i = 0; i < requestCount; ++i)
      if (requests[i].px == px && requests[i].style == style) return requests[i].chars;
    if (requestCount == requests.size()) requests.emplace_back();
    Request& r = requests[requestCount++];
    r.px = px;
    r.style = style;
    r.chars.clear();
    return r.chars;
  }
};

// Const because the preferred-size queries need it too; `laid_` is mutable and made on first use.
Text::Laid& Text::Scratch() const {
  if (!laid_) laid_ = std::make_unique<Laid>();
  return *laid_;
}

Text::Text() { EnsureFontListener(); }

// RebuildForFont walks raw pointers, so a destroyed text must not stay in the list.
Text::~Text() { detail::Enabled<Text>().Remove(this); }

void Text::OnEnable() {
  Graphic::OnEnable();
  detail::Enabled<Text>().Add(this);
}

void Text::OnDisable() {
  Graphic::OnDisable();
  detail::Enabled<Text>().Remove(this);
}

void Text::RebuildForFont(const Font& font) {
  // Compares with font() and not `font_`, so texts standing on the built-in font are found as
  // well. They are only marked dirty here, which matters because a glyph request inside Layout may
  // be what rebuilt the atlas.
  for (Text* t : detail::Enabled<Text>().items())
    if (t->font().get() == &font) t->FontTextureChanged();
}

void Text::SetText(std::string utf8) {
  if (utf8 == text_) return;
  text_ = std::move(utf8);
  SetVerticesDirty();
}

const std::shared_ptr<Font>& Text::font() const {
  if (font_) return font_;
  static const std::shared_ptr<Font> builtin = Font::Builtin();
  return builtin;
}

void Text::SetFont(std::shared_ptr<Font> font) {
  if (font == font_) return;
  font_ = std::move(font);
  // The texture comes from the font, so more than the vertices has to be refreshed.
  SetAllDirty();
}

void Text::SetFontByPath(std::string_view path) { SetFont(Font::Load(path)); }

void Text::SetFontSize(int size) {
  // Zero is a legal size: OnPopulateMesh then makes no quads.
  size = std::clamp(size, 0, 512);
  if (size == fontSize_) return;
  fontSize_ = size;
  SetVerticesDirty();
}

void Text::SetFontStyle(FontStyle style) { if (style != fontStyle_) { fontStyle_ = style; SetVerticesDirty(); } }
void Text::SetLineSpacing(float spacing) {
  // NaN never equals itself, so it would pass the equality test every time and spoil every line
  // height.
  if (!std::isfinite(spacing) || spacing == lineSpacing_) return;
  lineSpacing_ = spacing;
  SetVerticesDirty();
}
void Text::SetSupportRichText(bool v) { if (v != richText_) { richText_ = v; SetVerticesDirty(); } }
void Text::SetAlignment(TextAnchor a) { if (a != alignment_) { alignment_ = a; SetVerticesDirty(); } }
void Text::SetHorizontalOverflow(HorizontalWrapMode m) { if (m != hWrap_) { hWrap_ = m; SetVerticesDirty(); } }
void Text::SetVerticalOverflow(VerticalWrapMode m) { if (m != vWrap_) { vWrap_ = m; SetVerticesDirty(); } }
void Text::SetMaxVisibleCharacters(int count) {
  // All negative counts become -1, so they compare as one value: no limit.
  if (count < -1) count = -1;
  if (count == maxVisible_) return;
  maxVisible_ = count;
  SetVerticesDirty();
}

std::shared_ptr<Texture2D> Text::mainTexture() const {
  const auto& t = font()->texture();
  return t ? t : Graphic::mainTexture();
}

float Text::PixelScale() const {
  Canvas* c = canvas();
  const float s = c ? c->scaleFactor() : 1.0f;
  // The lower bound keeps the divisions by scale in Layout and OnPopulateMesh away from zero.
  return std::clamp(s, 0.05f, 32.0f);
}

// Works in three passes: collect characters and glyph requests, read the advances, then cut lines.
// The font measures in scaled pixels, and dividing by the scale brings the results back to the
// text's units.
void Text::Layout(float width, bool wrap, Laid& out) const {
  out.Clear();
  const float scale = PixelScale();
  Font& f = *font();
  Font::DecodeUtf8(text_, out.decoded);
  // Measuring needs some size even when the font size is 0, so 14 stands in.
  const int baseSize = fontSize_ > 0 ? fontSize_ : 14;

  // Ask the font for every glyph first: a request may rebuild the atlas.
  int lastSize = -1, lastPx = 1;
  WalkRichText(out.decoded, richText_, out.open, [&](char32_t c, const RichTextRun& run) {
    const int size = run.size > 0 ? run.size : baseSize;
    const FontStyle style = Combine(fontStyle_, run.style);
    // The font draws sizes up to 512 pixels; larger ones (a huge size tag) are drawn at that.
    if (size != lastSize) {
      lastSize = size;
      // Size 14 at a canvas scale of 1.5 is asked for at 21 pixels. The result is kept while the
      // size stays the same, to spare the rounding for each character.
      lastPx = std::clamp(static_cast<int>(std::lround(static_cast<float>(size) * scale)), 1, 512);
    }
    const int px = lastPx;
    Laid::Char ch;
    ch.ch = c;
    ch.color = run.color;
    ch.hasColor = run.hasColor;
    ch.style = style;
    ch.px = px;
    out.chars.push_back(ch);
    // Control characters are never asked for; they stay in `chars` with an advance of 0, so they
    // still get their quad.
    if (c >= 0x20) out.RequestsFor(px, static_cast<int>(style)).push_back(c);
  });
  // In the order of (size, style), as the requests always went.
  std::sort(out.requests.begin(), out.requests.begin() + static_cast<std::ptrdiff_t>(out.requestCount),
            [](const Laid::Request& a, const Laid::Request& b) {
              return a.px != b.px ? a.px < b.px : a.style < b.style;
            });
  for (std::size_t i = 0; i < out.requestCount; ++i) {
    const Laid::Request& r = out.requests[i];
    f.RequestCharacters(std::u32string_view(r.chars), r.px, static_cast<FontStyle>(r.style));
  }
  for (Laid::Char& ch : out.chars) {
    if (ch.ch < 0x20) continue;
    CharacterInfo info;
    // A glyph still absent after the batches is asked for once more by itself. If that fails too,
    // the character keeps an advance of 0.
    if (!f.GetCharacterInfo(ch.ch, info, ch.px, ch.style)) {
      f.RequestCharacters(std::u32string_view(&ch.ch, 1), ch.px, ch.style);
      if (!f.GetCharacterInfo(ch.ch, info, ch.px, ch.style)) continue;
    }
    ch.advance = static_cast<float>(info.advance) / scale;
  }

  // Lines.
  const int n = static_cast<int>(out.chars.size());
  auto closeLine = [&](int start, int end) {
    Laid::Line line;
    line.start = start;
    line.end = end;
    int last = end;
    // Trailing blanks are left out of the width so that centred and right-aligned lines are placed
    // by their visible part.
    while (last > start && (out.chars[last - 1].ch == ' ' || out.chars[last - 1].ch == '\n' ||
                            out.chars[last - 1].ch == '\r'))
      --last;
    // The line is as tall as its largest characters (an empty line: the text's size).
    int tallest = std::clamp(static_cast<int>(std::lround(static_cast<float>(baseSize) * scale)), 1, 512);
    if (end > start) {
      tallest = out.chars[start].px;
      for (int i = start; i < end; ++i) tallest = std::max(tallest, out.chars[i].px);
    }
    for (int i = start; i < last; ++i) line.width += out.chars[i].advance;
    // Line spacing stretches the height but not the ascent; OnPopulateMesh undoes it to place the
    // baseline.
    line.height = static_cast<float>(f.LineHeight(tallest)) / scale * lineSpacing_;
    line.ascent = static_cast<float>(f.Ascent(tallest)) / scale;
    out.lines.push_back(line);
  };
  int lineStart = 0;
  float w = 0.0f;
  int lastSpace = -1;
  for (int i = 0; i < n; ++i) {
    const Laid::Char& c = out.chars[i];
    if (c.ch == '\n') {
      closeLine(lineStart, i + 1);
      lineStart = i + 1;
      w = 0.0f;
      lastSpace = -1;
      continue;
    }
    // A space never causes a break, so spaces may hang past the edge. Requiring i > lineStart
    // gives each line at least one character however narrow the width, and the small tolerance
    // absorbs rounding when the text fits exactly.
    if (wrap && c.ch != ' ' && i > lineStart && w + c.advance > width + 1e-3f) {
      // With advances of 10 and a width of 45, "aa bbb" overflows at index 4 (40 + 10). The last
      // space is at 2, so the line takes 0 to 2 and the next starts at 3. With no space on the
      // line, the break falls at i itself.
      const int breakAt = lastSpace >= lineStart ? lastSpace + 1 : i;
      closeLine(lineStart, breakAt);
      lineStart = breakAt;
      w = 0.0f;
      // The characters between the break and i move to the new line, so their widths are counted
      // again: 10 in the example, for index 3.
      for (int k = breakAt; k < i; ++k) w += out.chars[k].advance;
      lastSpace = -1;
    }
    if (c.ch == ' ') lastSpace = i;
    w += c.advance;
  }
  // Runs even with nothing left, so an empty text has one line and a text ending in a line break
  // has an empty last line.
  closeLine(lineStart, n);
  for (const Laid::Line& line : out.lines) {
    out.maxWidth = std::max(out.maxWidth, line.width);
    out.totalHeight += line.height;
  }
}

float Text::preferredWidth() const {
  Laid& laid = Scratch();
  // The width argument is not used without wrapping; only line breaks in the text end a line here.
  Layout(0.0f, false, laid);
  return laid.maxWidth;
}

// Depends on the rectangle's current width when wrapping, so the width has to be settled before
// this is read.
float Text::preferredHeight() const {
  Laid& laid = Scratch();
  RectTransform* rt = rectTransform();
  Layout(rt ? rt->rect().width : 0.0f, hWrap_ == HorizontalWrapMode::Wrap, laid);
  return laid.totalHeight;
}

void Text::OnPopulateMesh(VertexHelper& vh) {
  vh.Clear();
  lines_.clear();
  chars_.clear();
  visibleCount_ = 0;
  Rect r = GetPixelAdjustedRect();
  Laid& laid = Scratch();
  Layout(r.width, hWrap_ == HorizontalWrapMode::Wrap, laid);
  Font& f = *font();
  // Filled before the early return, so characters() is right even at font size 0, when lines()
  // stays empty.
  for (const Laid::Char& c : laid.chars) chars_.push_back(c.ch);
  if (fontSize_ <= 0) return;

  // Lines that fit.
  std::size_t lineCount = laid.lines.size();
  float height = laid.totalHeight;
  if (vWrap_ == VerticalWrapMode::Truncate) {
    float h = 0.0f;
    lineCount = 0;
    for (const Laid::Line& line : laid.lines) {
      // Stops at the first line that does not fit, even if a later one would. Three lines of 20 in
      // a height of 50 keep two, since 60 passes 50, and alignment then uses their height of 40.
      if (h + line.height > r.height + 1e-3f) break;
      h += line.height;
      ++lineCount;
    }
    height = h;
  }
  // An alignment value of 5 gives row 1 and column 2: middle right.
  const int row = static_cast<int>(alignment_) / 3;  // 0 upper, 1 middle, 2 lower
  const int col = static_cast<int>(alignment_) % 3;  // 0 left, 1 centre, 2 right
  float top = r.YMax();
  if (row == 1) top = r.Center().y + height * 0.5f;
  if (row == 2) top = r.YMin() + height;

  const float scale = PixelScale();
  const int limit = maxVisible_ < 0 ? static_cast<int>(laid.chars.size()) : maxVisible_;
  const Color32 base = color();
  int emitted = 0;
  for (std::size_t li = 0; li < lineCount; ++li) {
    const Laid::Line& line = laid.lines[li];
    // Recorded for every line that fits, including those past the character limit.
    lines_.push_back({line.start, top, line.height});
    float x = r.XMin();
    if (col == 1) x = r.Center().x - line.width * 0.5f;
    if (col == 2) x = r.XMax() - line.width;
    // Dividing by the spacing recovers the natural height, and half of the extra goes above the
    // glyphs. A natural height of 20 at spacing 1.5 makes a line of 30, so the baseline sits 5
    // lower.
    const float baseline = top - line.ascent - (line.height - line.height / std::max(lineSpacing_, 1e-3f)) * 0.5f;
    for (int i = line.start; i < line.end && emitted < limit; ++i, ++emitted) {
      const Laid::Char& c = laid.chars[i];
      // A tag at half alpha inside a label at half alpha ends up at a quarter.
      Color32 col32 = base;
      // A colour tag gives its own colour; the label's alpha still fades it.
      if (c.hasColor) col32 = Color(c.color).WithAlpha(Color(c.color).a * Color(base).a);
      CharacterInfo info;
      // Looked up again after all of Layout's requests, so the texture coordinates match the atlas
      // as it now stands.
      const bool ink = c.ch >= 0x20 && f.GetCharacterInfo(c.ch, info, c.px, c.style) && info.glyphWidth() > 0 &&
                       info.glyphHeight() > 0;
      std::array<UIVertex, 4> q;
      if (ink) {
        const float x0 = x + static_cast<float>(info.minX) / scale, x1 = x + static_cast<float>(info.maxX) / scale;
        const float y0 = baseline + static_cast<float>(info.minY) / scale, y1 = baseline + static_cast<float>(info.maxY) / scale;
        q[0] = UIVertex::Simple({x0, y0, 0}, col32, info.uvBottomLeft);
        q[1] = UIVertex::Simple({x0, y1, 0}, col32, info.uvTopLeft);
        q[2] = UIVertex::Simple({x1, y1, 0}, col32, info.uvTopRight);
        q[3] = UIVertex::Simple({x1, y0, 0}, col32, info.uvBottomRight);
      } else {
        // All four corners fall on the pen position, which keeps character k at vertex 4k without
        // drawing anything.
        for (UIVertex& v : q) v = UIVertex::Simple({x, baseline, 0}, col32, {0, 0});
      }
      vh.AddUIVertexQuad(q);
      x += c.advance;
    }
    top -= line.height;
  }
  // Counts spaces and line breaks too, since each of them took a quad.
  visibleCount_ = emitted;
}

}  // namespace engine::ui
