// The shipped text tables: both languages hold every key of the catalogue, the same keys and
// the same placeholders, and every text formats.

#include <gmock/gmock.h>

#include <map>
#include <regex>
#include <set>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/text/culture.hpp"
#include "framework/localization/localization.hpp"
#include "framework/localization/localized_dict.hpp"
#include "framework/localization/localized_util.hpp"
#include "framework/localization/lstring.hpp"

namespace {

using VelPlugin::Localization::LanguageEnum;
using VelPlugin::Localization::Localization;
using VelPlugin::Localization::LocalizedDict;
using VelPlugin::Localization::LocalizedUtil;
using VelPlugin::Localization::LString;

using Texts = std::map<std::string, std::string, std::less<>>;

// The placeholder numbers a text uses ("{{" and "}}" are literal braces).
std::set<int> Placeholders(std::string text) {
  // Escaped pairs go first, or the "{0}" inside "{{0}}" would count as a placeholder: "{{0}}"
  // becomes "0}}", then "0".
  for (const char* pair : {"{{", "}}"}) {
    for (auto at = text.find(pair); at != std::string::npos; at = text.find(pair)) text.erase(at, 2);
  }
  // Matches "{0}", "{1,-5}" and "{2:F1}": the number, then an optional width and an optional
  // format. Group 1 holds the number alone. Being static, the pattern is compiled once.
  static const std::regex placeholder(R"(\{(\d+)(,[-+]?\d+)?(:[^{}]*)?\})");
  std::set<int> numbers;
  for (std::sregex_iterator it(text.begin(), text.end(), placeholder), end; it != end; ++it) {
    numbers.insert(std::stoi((*it)[1].str()));
  }
  return numbers;
}

class ShippedTextsTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Log::SetConsoleEnabled(false); }
  // Language, culture and dictionary are shared by the whole process, so they are put back for the
  // tests that follow.
  void TearDown() override {
    LocalizedDict::UnLoad();
    Localization::Init(LanguageEnum::unkonwn);
    engine::text::Culture::SetCurrent(engine::text::Culture::Invariant());
    engine::Log::SetConsoleEnabled(true);
  }

  // Returns a copy, so the zh texts outlive the UnLoad that the en load begins with. Emptying
  // first keeps keys of the former language from hiding gaps and from being logged as duplicates.
  // The language must be set before the tables load, since it picks the folder.
  Texts Load(LanguageEnum language) {
    LocalizedDict::UnLoad();
    Localization::Init(language);
    LString::Load_UIPrefabText();
    LString::Load_ClientScriptText();
    return LocalizedDict::Ins().Dict();
  }

  engine::Engine engine_;
  engine::RecordingLogSink log_;
};

TEST_F(ShippedTextsTest, BothLanguagesHoldEveryKeyWithTheSamePlaceholders) {
  const Texts zh = Load(LanguageEnum::zh);
  const Texts en = Load(LanguageEnum::en);
  // Both tables load in both languages, with no key defined twice.
  EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0u);

  EXPECT_EQ(LString::Keys().size(), 655u);
  for (std::string_view key : LString::Keys()) {
    // ASSERT stops the test here, as the find below would otherwise dereference end() for a
    // missing key.
    ASSERT_TRUE(zh.count(key)) << key;
    ASSERT_TRUE(en.count(key)) << key;
    EXPECT_FALSE(zh.find(key)->second.empty()) << key;
    EXPECT_FALSE(en.find(key)->second.empty()) << key;
  }
  std::set<std::string> zhKeys, enKeys;
  for (const auto& [key, text] : zh) zhKeys.insert(key);
  for (const auto& [key, text] : en) enKeys.insert(key);
  // Catches what the catalogue loop misses: a key that stands in one language's table but not in
  // the catalogue.
  EXPECT_EQ(zhKeys, enKeys);

  for (const auto& [key, text] : zh) {
    if (!en.count(key)) continue;
    EXPECT_EQ(Placeholders(text), Placeholders(en.at(key))) << key;
    // A Chinese text with words in it is written in Chinese ("{0}%" has none).
    EXPECT_TRUE(LocalizedUtil::ContainChinese(text) || !LocalizedUtil::ContainChineseOrEnglish(text)) << key << ": " << text;
  }
}

TEST_F(ShippedTextsTest, EveryTextFormatsWithTheArgumentsItsCallersPass) {
  // Keys with their own number of arguments. A key that is neither listed here nor in a family
  // below is taken to have none.
  const std::map<std::string, int> argumentCounts = {
      {"GotDiamondsByFree", 1}, {"GotCoins", 1}, {"TodaySurplusNum", 2}, {"RecCombat", 1},
      {"NowCombat", 1}, {"Round", 1}, {"Chapter", 1}, {"RecCombatColor", 2}, {"ChipItemName", 1},
      {"ChipItemDetail", 1}, {"UnlockByCoin", 1}, {"UnlockByRuby", 1}, {"UnlockBySign", 2},
      {"LevelTask_TimeLimit", 1}, {"LevelTask_KillEnemy", 1}, {"LevelTask_KeepBlood", 1}, {"Sign_Day", 1},
      {"ItemName", 1}, {"ItemAmount", 1}, {"DropLevel_Combat", 1}, {"HOMECONTROLLER_SHOWABYSSTRAILDIALOG", 1},
      {"ENDLESSMODEDIALOG_SETCHALLENGETTIMESSTATE", 2}, {"ENDLESSMODEDIALOG_SETCHALLENGETTIMESSTATE_1", 2},
      {"GAME_GAMEMANAGER_CHECKINENDLESSMODE_1", 1}, {"DRIVERDETAILITEM_REFRESH", 1},
      {"L_2001_Detail", 1}, {"Achievement_WatchAd_Dec", 2}, {"Achievement_Killer_Dec", 2},
      {"Achievement_PlayGame_Dec", 2},
  };
  for (LanguageEnum language : {LanguageEnum::zh, LanguageEnum::en}) {
    const Texts texts = Load(language);
    // Drops what the loads logged, so the count at the end is about formatting alone.
    log_.Clear();
    for (const auto& [key, text] : texts) {
      int count = 0;
      if (auto found = argumentCounts.find(key); found != argumentCounts.end()) count = found->second;
      // rfind with position 0 looks at the start alone, so this asks whether the key begins with
      // the prefix.
      if (key.rfind("LEADERBOARDINFO_VALUEDESC", 0) == 0 || key.rfind("DRIVERDETAILITEM_SETVALUESTEXT", 0) == 0 ||
          (key.rfind("L_20", 0) == 0 && key.ends_with("_Detail"))) {
        count = 1;
      }
      if (key.rfind("DriverSkill_Desc_", 0) == 0) count = 2;
      if (key.rfind("EndlessModeBuff_", 0) == 0) count = 2;
      const std::set<int> used = Placeholders(text);
      if (!used.empty()) {
        // Placeholders count from 0, so two arguments allow {0} and {1}; a highest number of 2
        // would fail.
        EXPECT_LT(*used.rbegin(), count) << key;
      }
      // Formatting with that many arguments leaves no placeholder and logs nothing.
      const engine::text::FormatArg args[] = {1, 2};
      // Takes the first count entries of args. args holds two, so a family with three arguments
      // needs a longer array, or the span would run past its end.
      const std::string shown = LocalizedDict::Localized(key, std::span(args, static_cast<std::size_t>(count)));
      if (count > 0) {
        EXPECT_TRUE(Placeholders(shown).empty()) << key << ": " << shown;
      }
    }
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0u);
  }
}

}  // namespace
