/*
 * Exercises the static helpers of Utils against real engine services: saved JSON records, local
 * tables, weighted picks, coin and number texts, week numbers, timed text and colour changes, and
 * equipment templates. The record tests share a fixture that gives each test its own preferences
 * folder and log. Other tests create an Engine first, since random numbers, frames and game
 * objects are used through it. Culture, time scale, the local text source and registered templates
 * are shared state, so tests set them before use, and those that change the last three put them
 * back.
 */
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/text/culture.hpp"
#include "framework/json/json_token.hpp"
#include "framework/security/md5_util.hpp"
#include "framework/security/player_prefs_aes.hpp"
#include "client/host/defines.hpp"
#include "engine/ui/text.hpp"
#include "game/data/equipment_rows.hpp"
#include "game/data/utils.hpp"
#include "tests/support/temp_folder.hpp"

using _Scripts::Decimal;
using _Scripts::Utils;
using VelPlugin::Data::Json::JObject;
using VelPlugin::Data::Json::JToken;
using VelPlugin::Security::PlayerPrefsAES;

namespace {

// Members are built before the constructor body and destroyed after the destructor body. The
// folder therefore exists before the store is pointed at it, and the store is closed before the
// folder object goes away.
class UtilsRecordTest : public ::testing::Test {
 protected:
  UtilsRecordTest() { engine::PlayerPrefs::SetDefaultFolder(dir_.path); }
  ~UtilsRecordTest() override { engine::PlayerPrefs::CloseDefault(); }
  testsupport::TempFolder dir_;
  engine::RecordingLogSink log_;
};

struct Weighted final : UI::IRandomItem {
  explicit Weighted(int w) : w_(w) {}
  int Weight() const override { return w_; }
  int w_;
};

// The class name matters: the error for an impossible pick quotes it, without the enclosing
// namespace.
class DropItemsData final : public UI::IRandomItem {
 public:
  int Weight() const override { return 0; }
};

// Dereferences the parse result unchecked, so the text must be a valid number.
Decimal D(std::string_view text) { return *Decimal::Parse(text); }

}  // namespace

TEST_F(UtilsRecordTest, MissingRecordIsEmptyAndSavedRecordReadsBack) {
  const auto missing = Utils::GetJson("Never");
  ASSERT_TRUE(missing->IsObject());
  EXPECT_EQ(missing->Count(), 0);
  EXPECT_EQ((*missing)["a"]->OptInt(7), 7);

  auto record = std::make_shared<JObject>();
  record->Set("a", 1);
  record->Set("Name", "金币");
  Utils::SaveJson("Rec", *record);
  // The stored text is the compact JSON text, nothing around it.
  EXPECT_EQ(PlayerPrefsAES::GetString("Rec"), "{\"a\":1,\"Name\":\"\\u91D1\\u5E01\"}");
  const auto back = Utils::GetJson("Rec");
  EXPECT_EQ((*back)["a"]->AsInt(), 1);
  EXPECT_EQ((*back)["Name"]->AsString(), "金币");

  // An array record is kept as an array.
  Utils::SaveJson("List", *JToken::Parse("[1,2]"));
  EXPECT_TRUE(Utils::GetJson("List")->IsArray());
  EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0u);
}

TEST_F(UtilsRecordTest, DamagedRecordIsBackedUpAndReadsEmpty) {
  // Cut off inside the literal true, so the text decodes but does not parse.
  PlayerPrefsAES::SetString("CommonInfo", "{\"IsGuideDone\":tru");
  const auto record = Utils::GetJson("CommonInfo");
  ASSERT_TRUE(record->IsObject());
  EXPECT_EQ(record->Count(), 0);
  // GetStored gives the encoded form and GetString the decoded one. Their equality here means the
  // backup holds the damaged record's encoded form as its text.
  EXPECT_EQ(PlayerPrefsAES::GetString("CommonInfo.bad"), PlayerPrefsAES::GetStored("CommonInfo"))
      << "the stored text as it stands";
  // The record itself is left as it is until its owner saves again.
  EXPECT_EQ(PlayerPrefsAES::GetString("CommonInfo"), "{\"IsGuideDone\":tru");
  ASSERT_EQ(log_.Count(engine::LogLevel::Error), 1u);
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "\"CommonInfo\""));
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "\"CommonInfo.bad\""));

  // A stored value the store cannot decode is kept in its stored form.
  engine::PlayerPrefs::Default().SetString(VelPlugin::Security::MD5Util::GetMD5("DriverInfo"), "!!not base64");
  // The raw value went straight into the preferences under the MD5 of the name, bypassing the
  // encoding, so decoding fails before any JSON is parsed.
  EXPECT_EQ(Utils::GetJson("DriverInfo")->Count(), 0);
  EXPECT_EQ(PlayerPrefsAES::GetString("DriverInfo.bad"), "!!not base64");

  // A value that is not a container is not a record either.
  PlayerPrefsAES::SetString("Plain", "12");
  // 12 is valid JSON, but a bare number still counts as damage.
  EXPECT_EQ(Utils::GetJson("Plain")->Count(), 0);
  EXPECT_EQ(PlayerPrefsAES::GetString("Plain.bad"), PlayerPrefsAES::GetStored("Plain"));
}

TEST_F(UtilsRecordTest, EachDamageIsKeptExactlyAndEarlierOnesStay) {
  std::vector<std::string> stored;
  for (const char* text : {"{\"a\":", "{\"b\":", "{\"b\":", "{\"c\":", "{\"d\":", "{\"e\":", "{\"f\":"}) {
    PlayerPrefsAES::SetString("DataJson", text);
    // Seven writes contain six different texts, since "b" comes twice in a row. Skipping a repeat
    // keeps the indexes of stored in step with the backups expected below.
    if (stored.empty() || stored.back() != PlayerPrefsAES::GetStored("DataJson")) stored.push_back(PlayerPrefsAES::GetStored("DataJson"));
    EXPECT_EQ(Utils::GetJson("DataJson")->Count(), 0);
  }
  // The same damage twice is kept once; past the bound the last name holds the latest damage.
  ASSERT_EQ(stored.size(), 6u);
  EXPECT_EQ(PlayerPrefsAES::GetString("DataJson.bad"), stored[0]);
  // The first damage goes to .bad and the next ones to .bad.2 up to .bad.5. The "e" text,
  // stored[4], first lands in .bad.5 and is then replaced by the "f" text, stored[5].
  for (int n = 2; n <= 4; ++n) EXPECT_EQ(PlayerPrefsAES::GetString("DataJson.bad." + std::to_string(n)), stored[n - 1]);
  EXPECT_EQ(PlayerPrefsAES::GetString("DataJson.bad.5"), stored[5]);
  EXPECT_FALSE(PlayerPrefsAES::GetString("DataJson.bad.6"));

  // Bytes that are not UTF-8 read as U+FFFD, and the record as stored is kept.
  PlayerPrefsAES::SetString("CommonInfo", "{\"MyID\":\"a\xff\xfe\"}");
  const auto record = Utils::GetJson("CommonInfo");
  // Each of the two invalid bytes becomes its own U+FFFD, three bytes in UTF-8. Unlike the cut-off
  // texts, this record is still returned with its content, yet a backup is made.
  EXPECT_EQ((*record)["MyID"]->AsString(), "a\xEF\xBF\xBD\xEF\xBF\xBD");
  EXPECT_EQ(PlayerPrefsAES::GetString("CommonInfo.bad"), PlayerPrefsAES::GetStored("CommonInfo"));
}

TEST(UtilsTables, LocalJsonIsStrict) {
  // Offers one complete table, one cut off and none for other paths. The last two must throw,
  // where a saved record would read as empty.
  Utils::SetLocalTextSource([](std::string_view path) -> std::optional<std::string> {
    if (path == "Good") return std::string("[{\"Key\":1}]");
    if (path == "Bad") return std::string("[{\"Key\":");
    return std::nullopt;
  });
  EXPECT_EQ((*(*Utils::GetLocalJson("Good"))[0])["Key"]->AsInt(), 1);
  EXPECT_ANY_THROW(Utils::GetLocalJson("Bad"));
  EXPECT_ANY_THROW(Utils::GetLocalJson("Missing"));
  // The source is shared, so without this reset later lookups would still reach this lambda.
  Utils::SetLocalTextSource(nullptr);
  // The resource manager's tables come back (the shipped ones here).
  engine::Engine engine;
  EXPECT_TRUE(Utils::GetLocalJson("MiscConfig")->IsArray());
}

TEST(UtilsRandom, WeightedPickFollowsTheWeights) {
  engine::Engine engine;
  // A fixed seed makes the counts repeatable, so the tolerance below cannot fail by chance from
  // run to run.
  engine::Random::InitState(12345);
  const std::vector<std::shared_ptr<Weighted>> items{std::make_shared<Weighted>(0), std::make_shared<Weighted>(3),
                                                     std::make_shared<Weighted>(1)};
  std::map<const Weighted*, int> counts;
  // Weights 0, 3 and 1 sum to 4, so about 3000 of the 4000 picks should go to the second item and
  // 1000 to the third.
  for (int i = 0; i < 4000; ++i) ++counts[Utils::RandomList(items).get()];
  EXPECT_EQ(counts[items[0].get()], 0);
  const double ratio = static_cast<double>(counts[items[1].get()]) / counts[items[2].get()];
  EXPECT_NEAR(ratio, 3.0, 0.35);

  // One seed, one sequence of picks.
  auto sequence = [&] {
    engine::Random::InitState(7);
    std::vector<const Weighted*> picks;
    for (int i = 0; i < 20; ++i) picks.push_back(Utils::RandomList(items).get());
    return picks;
  };
  // Each call seeds with 7 again, so both must yield the same twenty pointers.
  EXPECT_EQ(sequence(), sequence());

  // Values work as well as pointers.
  const std::vector<Weighted> values{Weighted(0), Weighted(5)};
  EXPECT_EQ(Utils::RandomList(values).Weight(), 5);
}

TEST(UtilsRandom, NothingToPickRaisesWithTheTypeName) {
  engine::Engine engine;
  const std::vector<std::shared_ptr<DropItemsData>> none;
  const std::vector<std::shared_ptr<DropItemsData>> zeros{std::make_shared<DropItemsData>()};
  // An empty list and a list whose weights sum to zero must fail in the same way.
  for (const auto* list : {&none, &zeros}) {
    try {
      Utils::RandomList(*list);
      // Records the failure and returns from the test, so a pick that does not throw cannot pass
      // unnoticed.
      FAIL() << "no error";
    } catch (const std::runtime_error& error) {
      EXPECT_STREQ(error.what(), "[DropItemsData] 权重配置错误");
    }
  }
}

TEST(UtilsRandom, PercentChances) {
  engine::Engine engine;
  // The int form counts out of 100 and the float form out of 1: 1.5f always hits, which 1.5
  // percent would not. Values beyond either end act as never or certain. The loop repeats the
  // draws because a single one could agree by luck.
  for (int i = 0; i < 200; ++i) {
    EXPECT_FALSE(Utils::GetRandom(0));
    EXPECT_TRUE(Utils::GetRandom(100));
    EXPECT_FALSE(Utils::GetRandom(-0.5f));
    EXPECT_TRUE(Utils::GetRandom(1.5f));
  }
}

TEST(UtilsText, FormatCoinIsExact) {
  engine::text::Culture::SetCurrent(engine::text::Culture::Invariant());
  struct Case {
    // Held as text because amounts such as 1e27 do not fit a 64-bit integer.
    const char* coin;
    // Number of decimals in a compacted amount; a negative count acts as 0, so 2500 with -3 turns
    // 2.5 into 3K.
    int fixNum;
    const char* shown;
  };
  // The amount is divided by its unit and then rounded: 1250 gives 1.25 and, with one decimal,
  // 1.3K. The unit ad stands for 1e24 and ae for 1e26, so 1e25 shows as 10.00ad and 1e26 as
  // 1.00ae. Larger amounts stay in ae, as with 123ae, and negative ones are not compacted.
  const Case cases[] = {
      {"999", 2, "999"},
      {"999.5", 2, "1000"},  // below the threshold the amount is rounded, not compacted
      {"1000", 2, "1.00K"},
      {"1005", 2, "1.01K"},  // half away from zero on the exact value 1.005
      {"1250", 1, "1.3K"},
      {"1500", 2, "1.50K"},
      {"1500", 0, "2K"},
      {"2500", -3, "3K"},
      {"2345678", 1, "2.3M"},
      {"999999", 2, "1000.00K"},  // the threshold is chosen before rounding
      {"1e25", 2, "10.00ad"},
      {"1e26", 2, "1.00ae"},
      {"5e26", 2, "5.00ae"},
      {"1e27", 2, "10.00ae"},
      {"1234567890123456789012345678", 4, "12.3457ae"},
      {"12345678901234567890123456789", 0, "123ae"},
      {"-1500", 2, "-1500"},
      {"0", 2, "0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utils::FormatCoinText(D(c.coin), c.fixNum), c.shown) << c.coin << " " << c.fixNum;
  }
  // The last argument places the extra text: 0 in front of the number, 1 behind it.
  EXPECT_EQ(Utils::FormatCoinText(10, 2, "x", 0), "x10");
  EXPECT_EQ(Utils::FormatCoinText(10, 2, "x", 1), "10x");
  EXPECT_EQ(Utils::FormatCoinText(1005, 2, "+", 0), "+1.01K");

  // The component form sets the text.
  struct FakeText {
    void SetText(std::string s) { text = std::move(s); }
    std::string text;
  } text;
  Utils::FormatCoin(&text, 1500, 0);
  EXPECT_EQ(text.text, "2K");
  // A null component must be tolerated. The cast is there because a bare nullptr gives the
  // template no type to deduce.
  Utils::FormatCoin(static_cast<FakeText*>(nullptr), 1500);
}

TEST(UtilsText, DecimalParsing) {
  // Malformed input gives an empty optional instead of an exception, including an exponent without
  // digits and a run of 129 digits.
  EXPECT_FALSE(Decimal::Parse(""));
  EXPECT_FALSE(Decimal::Parse("1.2.3"));
  EXPECT_FALSE(Decimal::Parse("12x"));
  EXPECT_FALSE(Decimal::Parse("1e"));
  EXPECT_FALSE(Decimal::Parse(std::string(129, '7')));
  EXPECT_EQ(Utils::FormatCoinText(D("0012.50"), 2), "13");
  // 0.05e5 is 5000, which shows that the exponent is applied before the unit is chosen.
  EXPECT_EQ(Utils::FormatCoinText(D("0.05e5"), 2), "5.00K");
  EXPECT_EQ(Utils::FormatCoinText(D("1.5E3"), 0), "2K");
  // The largest 64-bit value, about 9.22e18, shown in units of 1e18.
  EXPECT_EQ(Utils::FormatCoinText(9223372036854775807LL, 2), "9.22ab");
}

TEST(UtilsText, SmallTextRoutines) {
  engine::text::Culture::SetCurrent(engine::text::Culture::Invariant());
  EXPECT_EQ(Utils::GreenOrRedText(5, true), "<color=green>5</color>");
  EXPECT_EQ(Utils::GreenOrRedText("-3", false), "<color=red>-3</color>");
  // The float form returns text and takes a format; the double form below returns a whole number.
  EXPECT_EQ(Utils::ToPercent(0.256f), "25.6");
  EXPECT_EQ(Utils::ToPercent(0.5f, "F0"), "50");
  EXPECT_EQ(Utils::ToPercent(0.125), 12);  // 12.5 to the even neighbour
  EXPECT_EQ(Utils::ToPercent(0.135), 14);
  // Zeros at the end and in the middle must survive the conversion digit by digit.
  EXPECT_EQ(_Scripts::FastIntToString::ToStringFast(-100), "-100");
  EXPECT_EQ(_Scripts::FastIntToString::ToStringFast(7), "7");
  EXPECT_EQ(_Scripts::FastIntToString::ToStringFast(101), "101");

  std::vector<std::string> pieces;
  // The empty piece between the commas is handed to the converter and not dropped, so it is the
  // converter that decides on -1.
  const auto ints = Utils::Str2TargetArr<int>("1,,2", [&](const std::string& s) {
    pieces.push_back(s);
    return s.empty() ? -1 : std::stoi(s);
  });
  EXPECT_EQ(ints, (std::vector<int>{1, -1, 2}));
  EXPECT_EQ(pieces, (std::vector<std::string>{"1", "", "2"}));
  EXPECT_EQ(Utils::Str2TargetArr<float>("0.5|2", [](const std::string& s) { return std::stof(s); }, '|'),
            (std::vector<float>{0.5f, 2.0f}));
  // An exception from the converter reaches the caller; no partial list is returned.
  EXPECT_THROW(Utils::Str2TargetArr<int>("1,x", [](const std::string& s) { return std::stoi(s); }),
               std::invalid_argument);
}

TEST(UtilsTime, WeekInMonth) {
  // 2026-06-01 is a Monday, 2026-03-01 a Sunday, 2026-12-01 a Tuesday (UTC midnights).
  constexpr std::int64_t kJune1 = 1780272000;
  constexpr std::int64_t kMarch1 = 1772323200;
  constexpr std::int64_t kDec1 = 1796083200;
  constexpr std::int64_t kDay = 86400;
  // Weeks start on Monday and week 1 runs to the first Sunday, however short. The expected number
  // is (day - 1 + days from Monday to the 1st) / 7 + 1 in whole numbers. For the 9th of March,
  // whose 1st is a Sunday, that is (8 + 6) / 7 + 1 = 3.
  EXPECT_EQ(Utils::GetWeekInMonth(kJune1), 1);
  EXPECT_EQ(Utils::GetWeekInMonth(kJune1 + 6 * kDay + 86399), 1);  // Sunday the 7th, last second
  EXPECT_EQ(Utils::GetWeekInMonth(kJune1 + 7 * kDay), 2);          // Monday the 8th
  EXPECT_EQ(Utils::GetWeekInMonth(kJune1 + 29 * kDay), 5);         // Tuesday the 30th
  EXPECT_EQ(Utils::GetWeekInMonth(kMarch1), 1);
  EXPECT_EQ(Utils::GetWeekInMonth(kMarch1 + kDay), 2);      // the 2nd
  EXPECT_EQ(Utils::GetWeekInMonth(kMarch1 + 7 * kDay), 2);  // the 8th
  EXPECT_EQ(Utils::GetWeekInMonth(kMarch1 + 8 * kDay), 3);  // the 9th
  EXPECT_EQ(Utils::GetWeekInMonth(kDec1), 1);
  EXPECT_EQ(Utils::GetWeekInMonth(kDec1 + 5 * kDay), 1);  // Sunday the 6th
  EXPECT_EQ(Utils::GetWeekInMonth(kDec1 + 6 * kDay), 2);  // Monday the 7th
}

namespace {

// Keeps the whole history of texts, so a test can check the order of the steps and not just the
// final value. Being a Behaviour, it can also host the routine that writes to it.
struct CountingText : engine::Behaviour {
  void SetText(std::string s) { shown.push_back(std::move(s)); }
  std::vector<std::string> shown;
};

}  // namespace

TEST(UtilsPresentation, UpdateTextCountsToTheTarget) {
  engine::Engine engine;
  auto* go = engine::GameObject::Create("Counter");
  auto* text = go->AddComponent<CountingText>();
  // The routine runs up to its first wait inside this call, so the start value is shown before any
  // frame has passed.
  text->StartRoutine(Utils::UpdateText(0, 100, text, 0.8f));
  ASSERT_FALSE(text->shown.empty());
  EXPECT_EQ(text->shown.front(), "0");
  engine.RunFrames(60);
  EXPECT_EQ(text->shown.back(), "100");
  // The routine must end by itself once the target is shown.
  EXPECT_EQ(text->RunningRoutineCount(), 0);
  // Non-decreasing on the way up.
  for (std::size_t i = 1; i < text->shown.size(); ++i)
    EXPECT_LE(std::stoi(text->shown[i - 1]), std::stoi(text->shown[i]));

  text->shown.clear();
  text->StartRoutine(Utils::UpdateText(3, 9, text, 0.0f));
  // With a duration of 0 the start value 3 is skipped and the target is written once, without
  // waiting for a frame.
  EXPECT_EQ(text->shown, (std::vector<std::string>{"9"}));

  // No progress while the time scale is 0.
  text->shown.clear();
  engine::Time::SetTimeScale(0.0f);
  text->StartRoutine(Utils::UpdateText(0, 10, text, 0.5f));
  engine.RunFrames(30);
  for (const std::string& s : text->shown) EXPECT_EQ(s, "0");
  // The scale is shared, so it has to return to 1, both for the paused routine to finish and for
  // later tests that run frames.
  engine::Time::SetTimeScale(1.0f);
  engine.RunFrames(40);
  EXPECT_EQ(text->shown.back(), "10");
}

TEST(UtilsDefines, NamesAreTheStoredKeys) {
  // The texts are pinned because a saved record is found by its name: with another CommonInfo
  // text, an existing record would no longer be found.
  EXPECT_EQ(GameClient::Defines::SettingUDID, "UDID");
  EXPECT_EQ(GameClient::Defines::LogoutEvent, "User.Logout");
  EXPECT_EQ(GameClient::Defines::CommonInfo, "CommonInfo");
  EXPECT_EQ(GameClient::Defines::Skill, "Skill_");
  EXPECT_EQ(GameClient::Defines::PELLAR_CENTER_APPID.size(), 32u);
  EXPECT_TRUE(GameClient::Defines::PELLAR_SHARE_URL.empty());
}

TEST(UtilsPresentation, DoAlphaFadesTheImageColour) {
  engine::Engine engine;
  auto* image = engine::GameObject::Create("Icon")->AddComponent<engine::ui::Image>();
  image->SetColor(engine::Color{0.2f, 0.4f, 0.6f, 1.0f});
  bool done = false;
  // The fade advances with the engine's frames and needs no host routine. The callback holds done
  // by reference, so done must outlive the frames run below.
  Utils::DoAlpha(image, 0.0f, 1.0f).OnComplete([&] { done = true; });
  engine.RunFrames(30);
  // Thirty frames fall inside the one-second fade, so alpha must lie strictly between its ends; an
  // instant jump would fail here.
  EXPECT_GT(image->color().a, 0.0f);
  EXPECT_LT(image->color().a, 1.0f);
  engine.RunFrames(40);
  EXPECT_TRUE(done);
  EXPECT_FLOAT_EQ(image->color().a, 0.0f);
  // Only alpha may change; the other channels keep the colour set before the fade.
  EXPECT_FLOAT_EQ(image->color().r, 0.2f);
  EXPECT_FLOAT_EQ(image->color().b, 0.6f);
}

TEST(UtilsPresentation, TextComponentsTakeTheCoinAndCountTexts) {
  engine::Engine engine;
  engine::text::Culture::SetCurrent(engine::text::Culture::Invariant());
  auto* text = engine::GameObject::Create("Coins")->AddComponent<engine::ui::Text>();
  Utils::FormatCoin(text, 1005, 2, "x", 0);
  EXPECT_EQ(text->text(), "x1.01K");
  // Here the routine's host and its target differ: this component only runs the routine, while the
  // numbers go to the engine text.
  auto* host = text->gameObject()->AddComponent<CountingText>();
  host->StartRoutine(Utils::UpdateText(5, 7, text, 0.1f));
  engine.RunFrames(10);
  EXPECT_EQ(text->text(), "7");
}

TEST(UtilsPresentation, EquipmentModelsAreTheShippedTemplatesByTypeNameAndId) {
  engine::Engine engine;
  // The builders do nothing, because only the lookup by path and the naming of the instance are
  // checked.
  engine::Templates::Register("Player/1001", [](engine::GameObject&) {});
  engine::Templates::Register("wingman/5003", [](engine::GameObject&) {});
  const auto plane = Utils::GetPrefab(ModuleType::Player, 1001);
  ASSERT_NE(plane, nullptr);
  EXPECT_EQ(plane->path(), "Player/1001");
  const auto wingman = Utils::GetPrefab(ModuleType::Wingman, 5003);  // letter case does not matter
  ASSERT_NE(wingman, nullptr);
  // The path keeps the spelling used at registration, not the type name used in the lookup.
  EXPECT_EQ(wingman->path(), "wingman/5003");
  engine::GameObject* model = wingman->Instantiate();
  ASSERT_NE(model, nullptr);
  // An instance is named after the last part of its path.
  EXPECT_EQ(model->name(), "5003");
  // With no template registered for the type and id, the result is null and not an exception.
  EXPECT_EQ(Utils::GetPrefab(ModuleType::Armor, 2001), nullptr);
  EXPECT_EQ(Utils::GetPrefab(ModuleType::Player, 1002), nullptr);
  // The registry is shared, so entries left here would be visible to later tests.
  engine::Templates::Unregister("Player/1001");
  engine::Templates::Unregister("wingman/5003");
}
