#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/effects.hpp"
#include "engine/ui/text.hpp"
#include "ui_test_support.hpp"

namespace engine::ui {
namespace {

using testing::UiTest;

class TextTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    canvas_ = MakeCanvas("Canvas");
    rect_ = MakeRect("Label", canvas_->transform(), {200, 200}, {300, 100});
    text_ = rect_->gameObject()->AddComponent<Text>();
    text_->SetFontSize(20);
  }
  // The quad of character k.
  std::array<UIVertex, 4> Quad(int k) const {
    const auto& v = text_->mesh().vertices;
    return {v[4 * k], v[4 * k + 1], v[4 * k + 2], v[4 * k + 3]};
  }
  Canvas* canvas_ = nullptr;
  RectTransform* rect_ = nullptr;
  Text* text_ = nullptr;
};

TEST(RichText, TagsSplitRunsAndBadTagsStayText) {
  auto runs = ParseRichText(U"a<color=#ff0000>b<b>c</b></color><color=nope>d</i>", true);
  ASSERT_EQ(runs.size(), 4u);
  EXPECT_EQ(runs[0].text, U"a");
  EXPECT_FALSE(runs[0].hasColor);
  EXPECT_EQ(runs[1].text, U"b");
  EXPECT_EQ(runs[1].color, Color32(255, 0, 0, 255));
  EXPECT_EQ(runs[2].text, U"c");
  EXPECT_EQ(runs[2].style, FontStyle::Bold);
  // The last run is the literal text of the tags that did not parse.
  EXPECT_EQ(runs[3].text, U"<color=nope>d</i>");
  EXPECT_FALSE(runs[3].hasColor);
  EXPECT_EQ(runs[3].style, FontStyle::Normal);
  EXPECT_EQ(ParseRichText(U"<b>x</b>", false)[0].text, U"<b>x</b>");
  // A size of more than four digits is no tag, however long its number.
  const std::u32string longSize = U"<size=" + std::u32string(80, U'2') + U">x";
  EXPECT_EQ(ParseRichText(longSize, true)[0].text, longSize);

  Color32 c;
  EXPECT_TRUE(ParseHtmlColor(U"#11223344", c));
  EXPECT_EQ(c, Color32(0x11, 0x22, 0x33, 0x44));
  EXPECT_TRUE(ParseHtmlColor(U"\"yellow\"", c));
  EXPECT_EQ(c, Color32(255, 255, 0, 255));
  EXPECT_FALSE(ParseHtmlColor(U"#12345", c));
}

TEST_F(TextTest, EveryCharacterGetsOneQuadAndColourTagsColourTheirGlyphs) {
  text_->SetText("a <color=#00ff00>bc</color>\nd");
  Canvas::ForceUpdateCanvases();
  // Characters without the tags: "a bc\nd".
  EXPECT_EQ(text_->characters(), U"a bc\nd");
  EXPECT_EQ(text_->characterCountVisible(), 6);
  ASSERT_EQ(text_->mesh().vertices.size(), 6u * 4u);
  EXPECT_EQ(Quad(0)[0].color, Color32(255, 255, 255, 255));
  EXPECT_EQ(Quad(2)[0].color, Color32(0, 255, 0, 255));
  EXPECT_EQ(Quad(3)[3].color, Color32(0, 255, 0, 255));
  EXPECT_EQ(Quad(5)[0].color, Color32(255, 255, 255, 255));
  // Ink has area; the space and the line break do not.
  auto area = [](const std::array<UIVertex, 4>& q) {
    return (q[2].position.x - q[0].position.x) * (q[2].position.y - q[0].position.y);
  };
  EXPECT_GT(area(Quad(0)), 0.0f);
  EXPECT_EQ(area(Quad(1)), 0.0f);
  EXPECT_EQ(area(Quad(4)), 0.0f);
  // Two lines; the second starts after the line break and lies lower.
  ASSERT_EQ(text_->lines().size(), 2u);
  EXPECT_EQ(text_->lines()[1].startCharIdx, 5);
  EXPECT_LT(Quad(5)[1].position.y, Quad(0)[0].position.y + 1.0f);
  // A tag's colour replaces the label's; the label's alpha still applies.
  text_->SetColor(Color(0.5f, 0.5f, 0.5f, 0.5f));
  Canvas::ForceUpdateCanvases();
  EXPECT_EQ(Quad(2)[0].color, Color32(0, 255, 0, 128));
  EXPECT_EQ(Quad(0)[0].color, Color32(128, 128, 128, 128));
  // The label's texture is its font's glyph atlas.
  EXPECT_EQ(text_->mainTexture(), text_->font()->texture());
}

TEST_F(TextTest, ChineseTextDrawsInkFromTheFontAtlas) {
  text_->SetText("中文测试");
  Canvas::ForceUpdateCanvases();
  ASSERT_EQ(text_->mesh().vertices.size(), 16u);
  for (int k = 0; k < 4; ++k) {
    auto q = Quad(k);
    EXPECT_GT(q[2].position.x - q[0].position.x, 1.0f) << k;
    EXPECT_GT(q[2].position.y - q[0].position.y, 1.0f) << k;
    EXPECT_NE(q[0].uv0, q[2].uv0) << k;
  }
  // The glyphs carry ink in the atlas.
  const Texture2D& atlas = *text_->font()->texture();
  auto q = Quad(0);
  const Vector2 mid = (q[0].uv0 + q[2].uv0) * 0.5f;
  int inked = 0;
  for (float du = -0.4f; du <= 0.4f; du += 0.1f)
    for (float dv = -0.4f; dv <= 0.4f; dv += 0.1f) {
      const float u = mid.x + (q[2].uv0.x - q[0].uv0.x) * du, v = mid.y + (q[2].uv0.y - q[0].uv0.y) * dv;
      if (atlas.Sample(u, v).a > 0) ++inked;
    }
  EXPECT_GT(inked, 0);
}

TEST_F(TextTest, VisibleCharacterLimitWrappingAndAlignment) {
  text_->SetText("hello world");
  text_->SetMaxVisibleCharacters(3);
  Canvas::ForceUpdateCanvases();
  EXPECT_EQ(text_->characterCountVisible(), 3);
  EXPECT_EQ(text_->mesh().vertices.size(), 12u);

  text_->SetMaxVisibleCharacters(-1);
  rect_->SetSizeDelta({80, 100});  // narrower than the two words
  Canvas::ForceUpdateCanvases();
  ASSERT_EQ(text_->lines().size(), 2u);
  EXPECT_EQ(text_->lines()[1].startCharIdx, 6);  // "world" after the space

  text_->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
  Canvas::ForceUpdateCanvases();
  EXPECT_EQ(text_->lines().size(), 1u);
  EXPECT_GT(text_->preferredWidth(), 80.0f);

  // Right alignment puts the last glyph's right edge near the rectangle's right edge.
  text_->SetText("x");
  text_->SetAlignment(TextAnchor::MiddleRight);
  Canvas::ForceUpdateCanvases();
  EXPECT_NEAR(Quad(0)[2].position.x, 40.0f, 3.0f);

  // A rectangle lower than one line truncates everything.
  rect_->SetSizeDelta({80, 2});
  Canvas::ForceUpdateCanvases();
  EXPECT_EQ(text_->characterCountVisible(), 0);
}

TEST_F(TextTest, BadTextIsDrawnSafely) {
  // Broken UTF-8, a huge size tag and an unclosed tag.
  text_->SetText(std::string("a\xff\xfe") + "<size=9999>b<color=red>c");
  text_->SetVerticalOverflow(VerticalWrapMode::Overflow);
  Canvas::ForceUpdateCanvases();
  EXPECT_EQ(text_->characters(), U"a\uFFFD\uFFFDbc");
  EXPECT_EQ(text_->characterCountVisible(), 5);
  const auto& v = text_->mesh().vertices;
  ASSERT_EQ(v.size(), 20u);
  EXPECT_EQ(v[16].color, Color32(255, 0, 0, 255));
  EXPECT_LE(v[14].position.y - v[12].position.y, 600.0f);  // drawn at the largest size the font has
}

TEST_F(TextTest, MissingFontFallsBackToTheBuiltInFontWithALogLine) {
  text_->SetFontByPath("Fonts/NoSuchFont");
  text_->SetText("ok");
  Canvas::ForceUpdateCanvases();
  EXPECT_GE(log_.Count(LogLevel::Warning) + log_.Count(LogLevel::Error), 1u);
  EXPECT_EQ(text_->characterCountVisible(), 2);
}

TEST_F(TextTest, ATextModifierSeesPerCharacterQuads) {
  // Lifts every second character by 5 units, the way per-character effects work.
  struct Lift final : public Behaviour, public IMeshModifier {
    void ModifyMesh(VertexHelper& vh) override {
      for (int q = 1; 4 * q + 3 < vh.currentVertCount(); q += 2)
        for (int i = 0; i < 4; ++i) {
          UIVertex v = vh.PopulateUIVertex(4 * q + i);
          v.position.y += 5.0f;
          vh.SetUIVertex(v, 4 * q + i);
        }
    }
  };
  text_->SetText("abab");
  Canvas::ForceUpdateCanvases();
  const float before = Quad(1)[0].position.y;
  text_->gameObject()->AddComponent<Lift>();
  text_->SetVerticesDirty();
  Canvas::ForceUpdateCanvases();
  EXPECT_FLOAT_EQ(Quad(1)[0].position.y, before + 5.0f);
  EXPECT_FLOAT_EQ(Quad(0)[0].position.y, Quad(2)[0].position.y);
}

TEST_F(TextTest, AFontAtlasRebuildRebuildsItsTextsOncePerUpdate) {
  text_->SetText("abc");
  Canvas::ForceUpdateCanvases();
  const auto builds = text_->rebuildCount();
  Text::RebuildForFont(*text_->font());
  Text::RebuildForFont(*text_->font());
  Canvas::ForceUpdateCanvases();
  EXPECT_EQ(text_->rebuildCount(), builds + 1);
}

}  // namespace
}  // namespace engine::ui

namespace engine::ui {
namespace {

// A label keeps its layout storage between builds: whatever it showed before, a text builds
// the mesh, characters and lines a fresh label builds for it.
TEST_F(TextTest, AReusedLabelBuildsWhatAFreshOneBuilds) {
  const char* texts[] = {"<size=30><b>Long</b> label</size> with <color=red>red</color> and 金币\nsecond line",
                         "x", "", "<i>slanted</i> <color=#00ff0080>half</color>", "12345678"};
  for (const char* shown : texts) {
    for (const char* before : texts) {
      text_->SetText(before);
      Canvas::ForceUpdateCanvases();
      text_->SetText(shown);
      Canvas::ForceUpdateCanvases();
      RectTransform* other = MakeRect("Fresh", canvas_->transform(), {200, 200}, {300, 100});
      Text* fresh = other->gameObject()->AddComponent<Text>();
      fresh->SetFontSize(20);
      fresh->SetText(shown);
      Canvas::ForceUpdateCanvases();
      SCOPED_TRACE(std::string(before) + " -> " + shown);
      EXPECT_EQ(text_->characters(), fresh->characters());
      ASSERT_EQ(text_->lines().size(), fresh->lines().size());
      for (std::size_t i = 0; i < fresh->lines().size(); ++i) {
        EXPECT_EQ(text_->lines()[i].startCharIdx, fresh->lines()[i].startCharIdx);
        EXPECT_EQ(text_->lines()[i].topY, fresh->lines()[i].topY);
      }
      ASSERT_EQ(text_->mesh().vertices.size(), fresh->mesh().vertices.size());
      for (std::size_t i = 0; i < fresh->mesh().vertices.size(); ++i) {
        EXPECT_EQ(text_->mesh().vertices[i].position, fresh->mesh().vertices[i].position);
        EXPECT_EQ(text_->mesh().vertices[i].color, fresh->mesh().vertices[i].color);
        EXPECT_EQ(text_->mesh().vertices[i].uv0, fresh->mesh().vertices[i].uv0);
      }
      EXPECT_EQ(text_->mesh().indices, fresh->mesh().indices);
      EXPECT_EQ(text_->preferredWidth(), fresh->preferredWidth());
      DestroyImmediate(other->gameObject());
    }
  }
}

}  // namespace
}  // namespace engine::ui
