// The dictionary: loading tables, lookups, formatting and line breaks.

#include "framework/localization/localized_dict.hpp"

#include <gmock/gmock.h>

#include "framework/json/json.hpp"
#include "framework/localization/localized_util.hpp"
#include "tests/framework/localization/localization_fixture.hpp"

namespace localization_test {
namespace {

using VelPlugin::Data::Json::JsonException;
using VelPlugin::Localization::LocalizedUtil;

class LocalizedDictTest : public LocalizationTest {
 protected:
  // Writes a table below the shipped resources. Load takes the same path without ".json", so
  // Table("zh/Texts.json") serves Load("Texts") when the language is zh.
  void Table(const std::string& relative, const std::string& json) { testsupport::WriteFile(Shipped(relative), json); }
};

TEST_F(LocalizedDictTest, LookupsFormatFirstAndThenBreakLines) {
  Table("Texts.json", R"({"k": "A$$$B", "f": "{0}+{1}", "one": "got {0}"})");
  LocalizedDict::Load("Texts");

  EXPECT_EQ(LocalizedUtil::T("k"), "A\r\nB");
  EXPECT_EQ(LocalizedUtil::T("f", 1, 2), "1+2");
  // No arguments: the text as it stands, braces and all.
  EXPECT_EQ(LocalizedUtil::T("f"), "{0}+{1}");
  EXPECT_EQ(LocalizedUtil::ToLocalized("f"), "{0}+{1}");
  // A "$$$" inside an argument breaks the line as well.
  EXPECT_EQ(LocalizedUtil::T("one", "x$$$y"), "got x\r\ny");
  // Texts keep their placeholder in the dictionary.
  EXPECT_EQ(LocalizedDict::Ins().Dict().at("k"), "A$$$B");
  // None of the lookups above counts as a failure, not even the text with unfilled braces.
  EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0u);
}

TEST_F(LocalizedDictTest, ArgumentsOfSeveralKindsInTheCurrentCulture) {
  Table("Texts.json", R"({"f": "{0}|{1}|{2}|{3}|{4:F1}|{5}"})");
  LocalizedDict::Load("Texts");
  Localization::Init(LanguageEnum::en);
  // 2.25 with F1 shows as 2.3, so a tie rounds away from zero, where round-to-even would give 2.2.
  // A bool comes out as "True" or "False" in both cultures.
  EXPECT_EQ(LocalizedUtil::T("f", "text", true, 42, 9000000000LL, 2.25, 0.5f), "text|True|42|9000000000|2.3|0.5");
  Localization::Init(LanguageEnum::fr);
  // French writes a decimal comma: 2.25 becomes "2,3" and 1.5f becomes "1,5", while whole numbers
  // look the same as in English.
  EXPECT_EQ(LocalizedUtil::T("f", std::string("t"), false, -1, 0LL, 2.25, 1.5f), "t|False|-1|0|2,3|1,5");
}

TEST_F(LocalizedDictTest, MissingOrEmptyTextsGiveTheKey) {
  Table("Texts.json", R"({"empty": "", "only": "{0}"})");
  LocalizedDict::Load("Texts");
  EXPECT_EQ(LocalizedUtil::T("nothing", 5), "nothing");
  EXPECT_EQ(LocalizedUtil::T("empty"), "empty");
  // A text that is empty once formatted is missing too.
  EXPECT_EQ(LocalizedUtil::T("only", ""), "only");
  EXPECT_EQ(LocalizedUtil::T("only", "x"), "x");
  // Each of the three lookups that fell back to its key logs one error naming it; the lookup that
  // gave "x" logs none.
  EXPECT_EQ(log_.Messages(engine::LogLevel::Error),
            (std::vector<std::string>{"没有找到相应的本地化字符串:nothing", "没有找到相应的本地化字符串:empty",
                                      "没有找到相应的本地化字符串:only"}));
}

TEST_F(LocalizedDictTest, ATextThatDoesNotFitItsArgumentsIsShownUnformatted) {
  Table("Texts.json", R"({"far": "{0} of {2}$$$", "brace": "{0", "ok": "{0}"})");
  LocalizedDict::Load("Texts");
  // Two arguments reach {0} and {1}, so {2} has no value. The whole text is then shown raw, with
  // {0} unfilled too, but its "$$$" still becomes a line break.
  EXPECT_EQ(LocalizedUtil::T("far", 1, 2), "{0} of {2}\r\n");
  EXPECT_EQ(LocalizedUtil::T("brace", 1), "{0");
  EXPECT_EQ(log_.Count(engine::LogLevel::Error), 2u);
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "far"));
  // Surplus arguments are fine.
  EXPECT_EQ(LocalizedUtil::T("ok", 1, 2, 3), "1");
}

TEST_F(LocalizedDictTest, LaterTablesReplaceKeysAndUnLoadEmpties) {
  Table("One.json", R"({"a": "first", "b": "kept"})");
  Table("Two.json", R"({"a": "second"})");
  LocalizedDict::Load("One");
  LocalizedDict::Load("Two");
  EXPECT_EQ(LocalizedUtil::T("a"), "second");
  EXPECT_EQ(LocalizedUtil::T("b"), "kept");
  // Load adds to what is already there: the key found twice is replaced and logged, while "b" from
  // the first table stays.
  EXPECT_EQ(log_.Messages(engine::LogLevel::Error), (std::vector<std::string>{"发现重复的keya,将替换该key对应的值"}));
  LocalizedDict::UnLoad();
  EXPECT_TRUE(LocalizedDict::Ins().Dict().empty());
}

TEST_F(LocalizedDictTest, TheLanguageFolderIsTriedFirst) {
  Table("Texts.json", R"({"hello": "plain"})");
  Table("zh/Texts.json", R"({"hello": "你好"})");
  Localization::Init(LanguageEnum::zh);
  LocalizedDict::Load("Texts");
  EXPECT_EQ(LocalizedUtil::T("hello"), "你好");
  // Without this the second Load would meet "hello" again, replace it and log a duplicate.
  LocalizedDict::UnLoad();
  // No en/Texts.json exists, so Load falls back to the plain table.
  Localization::Init(LanguageEnum::en);
  LocalizedDict::Load("Texts");
  EXPECT_EQ(LocalizedUtil::T("hello"), "plain");
}

TEST_F(LocalizedDictTest, BadTables) {
  LocalizedDict::Load("Missing");
  EXPECT_EQ(log_.Messages(engine::LogLevel::Error), (std::vector<std::string>{"没有找到当前语言对应的资源Missing"}));
  EXPECT_TRUE(LocalizedDict::Ins().Dict().empty());

  Table("Broken.json", R"({"a": "x",)");
  EXPECT_THROW(LocalizedDict::Load("Broken"), JsonException);
  // This is well-formed JSON, but its root is an array rather than an object of texts, which Load
  // also refuses by throwing.
  Table("List.json", R"(["a", "b"])");
  EXPECT_THROW(LocalizedDict::Load("List"), JsonException);

  // A member that is not a text stops the load; the members before it stay.
  Table("Mixed.json", R"({"a": "x", "n": 5, "z": "never"})");
  EXPECT_THROW(LocalizedDict::Load("Mixed"), JsonException);
  EXPECT_EQ(LocalizedUtil::T("a"), "x");
  EXPECT_EQ(LocalizedDict::Ins().Dict().count("z"), 0u);
}

}  // namespace
}  // namespace localization_test
