// The language state: folders, cultures, the change hook, the system language and the
// start-up choice.

#include "framework/localization/localization.hpp"

#include <gmock/gmock.h>

#include <utility>
#include <vector>

#include "framework/json/json.hpp"
#include "framework/localization/localized_util.hpp"
#include "framework/security/player_prefs_aes.hpp"
#include "tests/framework/localization/localization_fixture.hpp"

namespace localization_test {
namespace {

using ::testing::ElementsAre;
using ::testing::Pair;
using engine::text::Culture;
using VelPlugin::Localization::LocalizedUtil;
using VelPlugin::Localization::ParseLanguage;
using VelPlugin::Localization::ToString;
using VelPlugin::Security::PlayerPrefsAES;

TEST_F(LocalizationTest, FoldersFollowTheLanguage) {
  // The fixture starts each test with the language unkonwn, whose folder is empty, so asset paths
  // come back unchanged.
  EXPECT_EQ(Localization::CurrentPath(), "");
  EXPECT_EQ(Localization::ConvertAssetPath("UIPrefabText"), "UIPrefabText");
  Localization::Init(LanguageEnum::en);
  EXPECT_EQ(Localization::CurrentPath(), "en/");
  EXPECT_EQ(Localization::ConvertAssetPath("UIPrefabText"), "en/UIPrefabText");
  Localization::Init(LanguageEnum::zht);
  EXPECT_EQ(Localization::CurrentPath(), "zht/");
  // There is one culture fewer than there are folders because unkonwn has a folder entry but no
  // culture. Adding a language to both tables changes both counts.
  EXPECT_EQ(Localization::LanguagePath().size(), 14u);
  EXPECT_EQ(Localization::CultureInfos().size(), 13u);
  EXPECT_EQ(Localization::CultureInfos().count(LanguageEnum::unkonwn), 0u);
}

TEST_F(LocalizationTest, LanguageNamesParseExactlyOrIgnoringCase) {
  EXPECT_EQ(ParseLanguage("zht", false), LanguageEnum::zht);
  EXPECT_EQ(ParseLanguage("ZHT", false), std::nullopt);
  EXPECT_EQ(ParseLanguage("ZhT", true), LanguageEnum::zht);
  // The member is spelled this way in the enum, and the parser accepts just that spelling.
  EXPECT_EQ(ParseLanguage("unkonwn", false), LanguageEnum::unkonwn);
  // Numbers and near names are not members.
  EXPECT_EQ(ParseLanguage("1000", true), std::nullopt);
  // The parser does not trim. Blanks around the name in language.txt are removed before the text
  // gets here.
  EXPECT_EQ(ParseLanguage("zh ", true), std::nullopt);
  EXPECT_EQ(ParseLanguage("", true), std::nullopt);
  EXPECT_EQ(ToString(LanguageEnum::nl), "nl");
  // A value without a member is printed as its number.
  EXPECT_EQ(ToString(static_cast<LanguageEnum>(42)), "42");
}

TEST_F(LocalizationTest, EverySetLogsSetsTheCultureAndCallsTheHook) {
  std::vector<std::pair<LanguageEnum, LanguageEnum>> calls;
  // The hook keeps a reference to the local calls. TearDown clears the hook before it sets the
  // language again, so the hook isn't run after calls is gone.
  Localization::OnLanguageChanged = [&](LanguageEnum old, LanguageEnum newer) { calls.emplace_back(old, newer); };

  const struct {
    LanguageEnum language;
    const char* culture;
  } cases[] = {
      {LanguageEnum::zh, "zh-CN"}, {LanguageEnum::zht, "zh-TW"}, {LanguageEnum::vi, "fr-FR"},
      {LanguageEnum::unkonwn, "en-US"}, {LanguageEnum::de, "de-DE"}, {LanguageEnum::jp, "ja-JP"},
  };
  // Two rows are not what the name suggests: vi uses the French culture, and unkonwn falls back to
  // en-US although it has no entry in CultureInfos.
  for (const auto& c : cases) {
    Localization::SetLanguage(c.language);
    EXPECT_EQ(Localization::Language(), c.language);
    EXPECT_EQ(Culture::Current().Name(), c.culture) << ToString(c.language);
  }
  // The same language again still logs and still calls the hook.
  Localization::SetLanguage(LanguageEnum::de);
  Localization::SetLanguage(LanguageEnum::de);
  // Six calls come from the table and two from setting de twice. The first call reports unkonwn as
  // the old language because the fixture left it so.
  ASSERT_EQ(calls.size(), 8u);
  EXPECT_THAT(calls.front(), Pair(LanguageEnum::unkonwn, LanguageEnum::zh));
  EXPECT_THAT(calls.back(), Pair(LanguageEnum::de, LanguageEnum::de));
  EXPECT_EQ(log_.Messages(engine::LogLevel::Info).back(), "设置语言:de");
}

TEST_F(LocalizationTest, NumberTextsFollowTheCultureButJsonTextDoesNot) {
  namespace Json = VelPlugin::Data::Json;
  // The same node is printed under both cultures, so a difference in the text can come only from
  // the culture at the time of the call.
  const auto node = Json::JObject::Parse("{\"v\": 1234.5}");
  ASSERT_TRUE(node);

  Localization::Init(LanguageEnum::en);
  EXPECT_EQ(engine::text::Format("{0}", 1234.5), "1234.5");
  EXPECT_EQ(engine::text::Format("{0:N1}", 1234.5), "1,234.5");
  const std::string enJson = node->ToString();

  Localization::Init(LanguageEnum::de);
  EXPECT_EQ(engine::text::Format("{0}", 1234.5), "1234,5");
  EXPECT_EQ(engine::text::Format("{0:N1}", 1234.5), "1.234,5");
  // The plain text of a value node follows the culture too.
  EXPECT_EQ(node->operator[]("v")->ToString(), "1234,5");
  // JSON text is written and read the same in every culture.
  EXPECT_EQ(node->ToString(), enJson);
  // Parsed while German is current: the point must still be the decimal sign and not a group
  // separator, which would give 12345.
  EXPECT_EQ(Json::JObject::Parse("{\"v\": 1234.5}")->operator[]("v")->AsDouble(), 1234.5);
  EXPECT_NE(enJson.find("1234.5"), std::string::npos);
}

TEST_F(LocalizationTest, SystemLanguageComesFromTheLanguageFileFirst) {
  // Swedish has no member and would give unkonwn, so zht can come only from the file.
  ScopedEnv device("LANGUAGE", "sv_SE");
  testsupport::WriteFile(Streaming("language.txt"), "  zht\r\n");
  EXPECT_EQ(Localization::SystemLang(), LanguageEnum::zht);
  // The log shows the file's text as it was read, with its blanks and line end, while the language
  // comes from the trimmed text.
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Info, "使用StreamingAsset中的语言:  zht\r\n => zht"));
  // SystemLang leaves the language alone.
  EXPECT_EQ(Localization::Language(), LanguageEnum::unkonwn);
}

TEST_F(LocalizationTest, ALanguageFileNamingNoLanguageReadsAsAbsent) {
  ScopedEnv device("LANGUAGE", "ja_JP");
  // "ZH" fails because names in the file must match in letter case, unlike a stored choice. An
  // empty file counts as naming no language and logs an error too.
  for (const char* text : {"Chinese", "ZH", "1000", ""}) {
    testsupport::WriteFile(Streaming("language.txt"), text);
    // Cleared in each round so that the count of one error belongs to this text alone.
    log_.Clear();
    EXPECT_EQ(Localization::SystemLang(), LanguageEnum::jp) << text;
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 1u) << text;
    EXPECT_TRUE(log_.Contains(engine::LogLevel::Info, "使用系统语言:Japanese => jp")) << text;
  }
}

TEST_F(LocalizationTest, DeviceLanguagesMapToTheirMembers) {
  const struct {
    const char* locale;
    LanguageEnum expected;
  } cases[] = {
      {"zh_CN.UTF-8", LanguageEnum::zh}, {"zh", LanguageEnum::zh},         {"zh_TW", LanguageEnum::zht},
      {"en_GB", LanguageEnum::en},       {"fr_FR", LanguageEnum::fr},      {"vi_VN", LanguageEnum::vi},
      {"ja_JP", LanguageEnum::jp},       {"ko_KR", LanguageEnum::kr},      {"de_AT", LanguageEnum::de},
      {"ru_RU", LanguageEnum::ru},       {"pt_BR", LanguageEnum::pt},      {"es_MX", LanguageEnum::es},
      {"it_IT", LanguageEnum::it},       {"nl_BE", LanguageEnum::nl},      {"sv_SE", LanguageEnum::unkonwn},
      {"tr_TR", LanguageEnum::unkonwn},
  };
  // The region decides only between the two Chinese members: zh_TW gives zht, zh_CN and plain zh
  // give zh. Elsewhere the language code is enough, as with de_AT or pt_BR.
  for (const auto& c : cases) {
    ScopedEnv device("LANGUAGE", c.locale);
    EXPECT_EQ(Localization::SystemLang(), c.expected) << c.locale;
  }
}

TEST_F(LocalizationTest, StartupLanguageTable) {
  const struct {
    std::optional<const char*> stored;
    std::optional<const char*> languageFile;
    const char* device;
    LanguageEnum expected;
  } cases[] = {
      // A stored choice in any letter case is used as it stands.
      {"zh", std::nullopt, "en_US", LanguageEnum::zh},
      {"ZHT", std::nullopt, "en_US", LanguageEnum::zht},
      {"En", "zh", "zh_CN", LanguageEnum::en},
      {"jp", std::nullopt, "en_US", LanguageEnum::jp},
      // Without one (or with one naming nothing), the system language narrowed to zh or en.
      {std::nullopt, std::nullopt, "zh_CN", LanguageEnum::zh},
      {std::nullopt, std::nullopt, "zh_TW", LanguageEnum::zh},
      {std::nullopt, std::nullopt, "fr_FR", LanguageEnum::en},
      {std::nullopt, std::nullopt, "sv_SE", LanguageEnum::en},
      {"klingon", std::nullopt, "zh_HK", LanguageEnum::zh},
      {"unkonwn", std::nullopt, "zh_CN", LanguageEnum::zh},
      {std::nullopt, "zht", "en_US", LanguageEnum::zh},
      {std::nullopt, "de", "zh_CN", LanguageEnum::en},
      {std::nullopt, "nonsense", "zh_CN", LanguageEnum::zh},
  };
  // The order is stored choice, then language file, then device. With nothing stored, a file with
  // "de" on a zh_CN device gives de, which is narrowed to en. A file with "zht" is narrowed to zh,
  // whereas a stored "ZHT" stays zht.
  for (const auto& c : cases) {
    ScopedEnv device("LANGUAGE", c.device);
    if (c.stored) {
      // Goes through the encrypted store, which needs the key asset that the fixture copies in.
      PlayerPrefsAES::SetString("lang", *c.stored);
    } else {
      // The rows share one store, so the choice of an earlier row must be removed or it would win
      // again.
      engine::PlayerPrefs::Default().DeleteAll();
    }
    // Removing a file that isn't there is no error, so the first row needs no special case.
    fs::remove(Streaming("language.txt"));
    if (c.languageFile) testsupport::WriteFile(Streaming("language.txt"), *c.languageFile);
    EXPECT_EQ(Localization::StartupLanguage(), c.expected)
        << c.stored.value_or("-") << " / " << c.languageFile.value_or("-") << " / " << c.device;
  }
}

TEST_F(LocalizationTest, ScriptTests) {
  EXPECT_FALSE(LocalizedUtil::ContainChineseOrEnglish("0123 456"));
  // One Chinese character among others is enough; digits and blanks count for neither script.
  EXPECT_TRUE(LocalizedUtil::ContainChinese("a中"));
  EXPECT_FALSE(LocalizedUtil::ContainChinese("abc"));
  EXPECT_TRUE(LocalizedUtil::ContainChineseOrEnglish("42x"));
  // U+9FA5 is the last character counted, U+9FA6 is not; a cut sequence does not count.
  EXPECT_TRUE(LocalizedUtil::ContainChinese("\xE9\xBE\xA5"));
  EXPECT_FALSE(LocalizedUtil::ContainChinese("\xE9\xBE\xA6"));
  EXPECT_FALSE(LocalizedUtil::ContainChinese("\xE4\xB8"));
  // Japanese kana and Korean are not in the range.
  EXPECT_FALSE(LocalizedUtil::ContainChinese("かな한"));
}

TEST_F(LocalizationTest, LineBreakPlaceholders) {
  EXPECT_EQ(LocalizedUtil::RecoverNewLine("a$$$b$$$"), "a\r\nb\r\n");
  // "\r\n" has to be taken as one break before a lone "\r" or "\n" is looked for, or it would give
  // two placeholders.
  EXPECT_EQ(LocalizedUtil::ReplaceNewLine("a\r\nb\rc\nd"), "a$$$b$$$c$$$d");
  // The way back always writes "\r\n", so only text with that line end survives unchanged; "b\rc"
  // would return as "b\r\nc".
  EXPECT_EQ(LocalizedUtil::RecoverNewLine(LocalizedUtil::ReplaceNewLine("x\r\ny")), "x\r\ny");
}

}  // namespace
}  // namespace localization_test
