/*
 * Checks that JsonMapper turns C++ objects into JSON text and back as the small types in
 * mapper_test describe themselves through DescribeJson overloads. Most read cases go through Box:
 * ReadBox wraps a value text in an object, maps it and hands back the member, while BoxError hands
 * back the message of the failure. Error messages are compared word for word, so a changed wording
 * in the mapper fails here. Custom exporters and importers are registered through static calls and
 * outlive the statement that adds them, so the last test has to unregister them before it checks
 * the built-in behaviour.
 */
#include "framework/json/mapper/json_mapper.hpp"

#include "tests/framework/json/error_of.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace mapper_test {

using namespace VelPlugin::Data::Json;

struct FieldAndProperty {
  std::int32_t a = 1;
  const std::string& b() const { return b_; }
  void SetB(std::string b) { b_ = std::move(b); }
  std::string b_ = "x";
};
inline void DescribeJson(JsonType<FieldAndProperty>& type) {
  // The field is registered before the property, the reverse of the order
  // PropertiesComeBeforeFields expects in the text, so that test can't pass on registration order
  // alone.
  type.Field("a", &FieldAndProperty::a).Property("b", &FieldAndProperty::b, &FieldAndProperty::SetB);
}

struct TwoInts {
  std::int32_t a = 0;
  std::int32_t b = 0;
};
// The name given here is the one error messages show, as in "The type TwoInts doesn't have the
// property 'zzz'".
inline void DescribeJson(JsonType<TwoInts>& type) { type.Name("TwoInts").Field("a", &TwoInts::a).Field("b", &TwoInts::b); }

// Each node holds at most one further node and no array lies between them, so the object depth of
// the written text equals the number of nodes.
struct Chain {
  std::shared_ptr<Chain> next;
};
inline void DescribeJson(JsonType<Chain>& type) { type.Name("Chain").Field("next", &Chain::next); }

// Each level adds both an object and an array. A vector of the still incomplete Tree is allowed as
// a member because Tree is complete before the vector is used.
struct Tree {
  std::vector<Tree> kids;
};
inline void DescribeJson(JsonType<Tree>& type) { type.Field("kids", &Tree::kids); }

enum class Rank : std::int32_t { Low = 1, High = 2 };
// The names serve as dictionary keys, while a Rank held as a plain member is written and read as
// its number.
inline void DescribeJson(JsonEnum<Rank>& type) { type.Name("Rank").Value("Low", Rank::Low).Value("High", Rank::High); }
// Has no description, so it goes through as its underlying number. Max is 18446744073709551615,
// which no signed 64-bit value can hold.
enum class Wide : std::uint64_t { Max = ~std::uint64_t{0} };

// One member of each kind, read and written through the mapper.
template <class M>
struct Box {
  M value{};
};
// One overload describes Box for whichever M a test picks, so the tests need no wrapper type of
// their own.
template <class M>
void DescribeJson(JsonType<Box<M>>& type) {
  type.Name("Box").Field("value", &Box<M>::value);
}

struct Wing {
  std::string Model;
  float Power = 0;
  std::int32_t Level() const { return level; }
  std::int32_t level = 0;  // read-only from JSON: the property has no setter
};
inline void DescribeJson(JsonType<Wing>& type) {
  type.Name("Wing").Property("Level", &Wing::Level).Field("Model", &Wing::Model).Field("Power", &Wing::Power);
}

struct Plane {
  std::int32_t Id = 0;
  std::int64_t Score = 0;
  double Far = 0;
  bool Active = false;
  std::string Name;
  std::uint8_t Tier = 0;
  std::int8_t Trim = 0;
  std::int16_t Small = 0;
  std::uint16_t Medium = 0;
  std::uint32_t Flags = 0;
  std::uint64_t Big = 0;
  char32_t Mark = 0;
  DateTime Built{};
  Rank Grade = Rank::Low;
  Wide Limit{};
  std::vector<std::int32_t> Levels;
  std::vector<std::vector<std::string>> Grid;
  std::map<std::string, Wing> Wings;
  std::map<Rank, std::int32_t> ByRank;
  std::unordered_map<std::int32_t, bool> Unlocked;
  std::optional<std::int32_t> Maybe;
  std::optional<std::int32_t> Never;
  std::shared_ptr<Wing> Spare;
  std::unique_ptr<Wing> Missing;
};
// The order of these calls is the order of the written members. NestedTypeRoundTrips compares runs
// of neighbours such as Built, Grade and Limit, and expects Missing at the very end, so moving a
// line here breaks it.
inline void DescribeJson(JsonType<Plane>& type) {
  type.Name("Plane")
      .Field("Id", &Plane::Id)
      .Field("Score", &Plane::Score)
      .Field("Far", &Plane::Far)
      .Field("Active", &Plane::Active)
      .Field("Name", &Plane::Name)
      .Field("Tier", &Plane::Tier)
      .Field("Trim", &Plane::Trim)
      .Field("Small", &Plane::Small)
      .Field("Medium", &Plane::Medium)
      .Field("Flags", &Plane::Flags)
      .Field("Big", &Plane::Big)
      .Field("Mark", &Plane::Mark)
      .Field("Built", &Plane::Built)
      .Field("Grade", &Plane::Grade)
      .Field("Limit", &Plane::Limit)
      .Field("Levels", &Plane::Levels)
      .Field("Grid", &Plane::Grid)
      .Field("Wings", &Plane::Wings)
      .Field("ByRank", &Plane::ByRank)
      .Field("Unlocked", &Plane::Unlocked)
      .Field("Maybe", &Plane::Maybe)
      .Field("Never", &Plane::Never)
      .Field("Spare", &Plane::Spare)
      .Field("Missing", &Plane::Missing);
}

struct Login {
  std::string user;
  std::string token;
};
// The token has a setter but no getter: reading runs the lambda, and writing has nothing to ask
// for a value, so the member is left out.
inline void DescribeJson(JsonType<Login>& type) {
  type.Field("user", &Login::user).WriteOnlyProperty<std::string>("token", [](Login& login, std::string token) {
    login.token = std::move(token);
  });
}

// A type known only through a custom exporter and importer.
struct Colour {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Colour&, const Colour&) = default;
};

struct Version {
  std::int32_t major = 0;
  std::int32_t minor = 0;
};
inline void DescribeJson(JsonType<Version>& type) {
  type.Name("Version").Field("major", &Version::major).Field("minor", &Version::minor);
  // Lets a Version be read from a JSON string: "2.7" gives major 2 and minor 7. A number that
  // sscanf can't match keeps its default of 0.
  type.ImplicitFrom<std::string>([](const std::string& text) {
    Version v;
    std::sscanf(text.c_str(), "%d.%d", &v.major, &v.minor);
    return v;
  });
}

}  // namespace mapper_test

namespace {

using namespace mapper_test;
using VelPlugin::Data::Json::testing::ErrorOf;

// The text goes in unchanged, so a JSON string must bring its own quotes: "2" is read as a number,
// "\"2\"" as a string.
template <class M>
M ReadBox(std::string_view valueJson) {
  return JsonMapper::ToObject<Box<M>>("{\"value\":" + std::string(valueJson) + "}").value;
}
template <class M>
std::string BoxError(std::string_view valueJson) {
  return ErrorOf([&] { ReadBox<M>(valueJson); });
}

TEST(JsonMapperWrite, PropertiesComeBeforeFields) {
  EXPECT_EQ(JsonMapper::ToJson(FieldAndProperty{}), R"({"b":"x","a":1})");
  EXPECT_EQ(JsonMapper::ToJson(FieldAndProperty{}, true), "{\n\t\"b\": \"x\",\n\t\"a\": 1\n}");
}

TEST(JsonMapperWrite, WriteOnlyPropertyIsReadButNeverWritten) {
  const auto login = JsonMapper::ToObject<Login>(R"({"user": "ace", "token": "t-1"})");
  EXPECT_EQ(login.user, "ace");
  EXPECT_EQ(login.token, "t-1");
  EXPECT_EQ(JsonMapper::ToJson(login), R"({"user":"ace"})");
}

TEST(JsonMapperWrite, TopLevelScalarAndAbsentObjectFail) {
  EXPECT_EQ(ErrorOf([] { JsonMapper::ToJson(5); }), "Can't add a value here");
  try {
    // Here the exception type and its parameter name matter, not only the message, so the error is
    // caught by hand instead of through ErrorOf.
    JsonMapper::ToJson(std::shared_ptr<TwoInts>());
    FAIL() << "no error";
  } catch (const ArgumentNullError& error) {
    EXPECT_EQ(error.ParamName(), "obj");
  }
}

TEST(JsonMapperWrite, DepthLimitIsOneHundredLevelsBelowTheTop) {
  auto chainOf = [](int nodes) {
    Chain top;
    Chain* last = &top;
    // The top counts as the first node, so the loop starts at 1: chainOf(3) allocates two more.
    for (int i = 1; i < nodes; ++i) {
      last->next = std::make_shared<Chain>();
      last = last->next.get();
    }
    return top;
  };
  // Node k is written at depth k; the last node's empty "next" one level further down.
  const std::string written = JsonMapper::ToJson(chainOf(100));
  // Each node opens one brace and the last "next" is null, so 100 braces mean that no node was cut
  // off. Counting the top as depth 0, that null lies at depth 100, the last one allowed; one more
  // node pushes it to 101.
  EXPECT_EQ(std::count(written.begin(), written.end(), '{'), 100);
  EXPECT_EQ(ErrorOf([&] { JsonMapper::ToJson(chainOf(101)); }),
            "Max allowed object depth reached while trying to export from type Chain");
}

TEST(JsonMapperRead, SkipsUnknownMembersWhole) {
  // The unknown member holds an object with an array inside and stands before "b", so reading b
  // correctly shows that the reader stopped skipping at the right bracket.
  const auto value = JsonMapper::ToObject<TwoInts>(R"({"a": 1, "zzz": {"q": [1, 2]}, "b": 2})");
  EXPECT_EQ(value.a, 1);
  EXPECT_EQ(value.b, 2);

  // Strictness is a setting of the reader, so it must be switched off before the reader is handed
  // to ToObject.
  JsonReader strict(R"({"a": 1, "zzz": 3})");
  strict.SetSkipNonMembers(false);
  EXPECT_EQ(ErrorOf([&] { JsonMapper::ToObject<TwoInts>(strict); }), "The type TwoInts doesn't have the property 'zzz'");
}

TEST(JsonMapperRead, ScalarConversionsFollowTheImporterTables) {
  // Reals that fit single precision are read as float; a double member takes the value the text names.
  EXPECT_EQ(ReadBox<double>("1.5"), 1.5);
  // Widening the float nearest to 0.1 would give about 0.10000000149, so this fails if the value
  // passes through single precision on its way to the double.
  EXPECT_EQ(ReadBox<double>("0.1"), 0.1);
  EXPECT_EQ(ReadBox<double>("3.0"), 3.0);
  EXPECT_EQ(ReadBox<double>("1"), 1.0);
  EXPECT_EQ(ReadBox<double>("1e300"), 1e300);
  EXPECT_EQ(ReadBox<float>("1.5"), 1.5f);
  EXPECT_EQ(ReadBox<float>("2"), 2.0f);
  EXPECT_EQ(ReadBox<Rank>("2"), Rank::High);
  // A name is refused for an enum member, though the same name is accepted as a dictionary key.
  EXPECT_EQ(BoxError<Rank>("\"High\""), "Can't assign value 'High' (type std::string) to type Rank");
  EXPECT_EQ(ReadBox<std::uint8_t>("255"), 255);
  EXPECT_EQ(BoxError<std::uint8_t>("256"), "Value was either too large or too small for uint8_t.");
  EXPECT_EQ(BoxError<std::uint64_t>("-1"), "Value was either too large or too small for uint64_t.");
  // 3000000000 is above the int32 maximum of 2147483647, so it is read as int64_t, and no
  // conversion leads from there to int32_t. The message therefore differs from the range error
  // that 256 gives for uint8_t, where a conversion exists but the value doesn't fit.
  EXPECT_EQ(BoxError<std::int32_t>("3000000000"), "Can't assign value '3000000000' (type int64_t) to type int32_t");
  EXPECT_EQ(ReadBox<std::uint32_t>("3000000000"), 3000000000u);
  EXPECT_EQ(ReadBox<std::uint64_t>("18446744073709551615"), ~std::uint64_t{0});
  EXPECT_EQ(BoxError<std::int64_t>("18446744073709551615"),
            "Can't assign value '18446744073709551615' (type uint64_t) to type int64_t");
  EXPECT_EQ(BoxError<bool>("1"), "Can't assign value '1' (type int32_t) to type bool");
  EXPECT_EQ(BoxError<std::string>("true"), "Can't assign value 'True' (type bool) to type std::string");
  // Three UTF-8 bytes form one code point, so length is counted in characters and not in bytes.
  EXPECT_EQ(ReadBox<char32_t>("\"\xE4\xB8\xAD\""), U'\u4E2D');
  EXPECT_EQ(BoxError<char32_t>("\"ab\""), "String must be exactly one character long.");
  // The month comes first: 01/02/2026 is 2 January.
  EXPECT_EQ(ReadBox<DateTime>("\"01/02/2026 03:04:05\""),
            std::chrono::sys_days(std::chrono::year(2026) / 1 / 2) + std::chrono::hours(3) + std::chrono::minutes(4) +
                std::chrono::seconds(5));
  // The fraction .250 is not kept, so both texts give the same moment.
  EXPECT_EQ(ReadBox<DateTime>("\"2026-01-02T03:04:05.250Z\""), ReadBox<DateTime>("\"01/02/2026 03:04:05\""));
  // The text has the right form, but February has no day 30; it is refused and not rolled over
  // into March.
  EXPECT_EQ(BoxError<DateTime>("\"02/30/2026\""), "String '02/30/2026' was not recognized as a valid DateTime.");
  EXPECT_EQ(BoxError<std::int32_t>("[1]"), "Type int32_t can't act as an array");
}

TEST(JsonMapperRead, NullGivesNoneOnlyWhereThereIsOne) {
  EXPECT_EQ(BoxError<std::int32_t>("null"), "Can't assign null to an Instance of type int32_t");
  EXPECT_EQ(BoxError<Rank>("null"), "Can't assign null to an Instance of type Rank");
  EXPECT_EQ(ReadBox<std::optional<std::int32_t>>("null"), std::nullopt);
  EXPECT_EQ(ReadBox<std::optional<std::int32_t>>("7"), 7);
  EXPECT_EQ(ReadBox<std::shared_ptr<TwoInts>>("null"), nullptr);
  // A null string reads as empty, so after reading it can't be told apart from "".
  EXPECT_EQ(ReadBox<std::string>("null"), "");
  EXPECT_THAT(ReadBox<std::vector<std::optional<std::int32_t>>>("[1, null, 3]"),
              ::testing::ElementsAre(1, std::nullopt, 3));
  EXPECT_EQ(BoxError<std::vector<std::int32_t>>("[1, null]"), "Can't assign null to an Instance of type int32_t");
}

TEST(JsonMapperRead, DictionaryKeysConvertFromMemberNames) {
  using ByRank = std::map<Rank, std::int32_t>;
  EXPECT_EQ(ReadBox<ByRank>(R"({"Low": 1, "High": 2})"), (ByRank{{Rank::Low, 1}, {Rank::High, 2}}));
  EXPECT_EQ(BoxError<ByRank>(R"({"Mid": 3})"), "The member name 'Mid' is no value of the key type Rank");
  using ById = std::map<std::int32_t, std::string>;
  EXPECT_EQ(ReadBox<ById>(R"({"-12": "a"})"), (ById{{-12, "a"}}));
  // The whole member name must be a number; the leading 12 is not taken on its own.
  EXPECT_EQ(BoxError<ById>(R"({"12x": "a"})"), "The member name '12x' is no value of the key type int32_t");
  // A repeated key is an error; the later value does not replace the earlier one.
  EXPECT_EQ(BoxError<ById>(R"({"1": "a", "1": "b"})"), "An item with the same key has already been added. Key: 1");
}

TEST(JsonMapperRead, NestingDeeperThanTheLimitIsRefused) {
  std::string deep;
  // Makes 400 objects and 400 arrays inside each other, all closed again by the next loop. The
  // text is well formed, so depth alone can make it fail.
  for (int i = 0; i < 400; ++i) deep += R"({"kids":[)";
  for (int i = 0; i < 400; ++i) deep += "]}";
  EXPECT_EQ(ErrorOf([&] { JsonMapper::ToObject<Tree>(deep); }), NestingTooDeepMessage());
  // Two levels are well within the limit, so input that ends early is reported as bad text and not
  // as too deep.
  EXPECT_EQ(ErrorOf([] { JsonMapper::ToObject<Tree>(R"({"kids":[{"kids":[)"); }),
            "Input doesn't evaluate to proper JSON text");
}

TEST(JsonMapper, NestedTypeRoundTrips) {
  Plane plane;
  plane.Id = 7;
  plane.Score = 1LL << 40;
  plane.Far = 1e300;  // a double that a float cannot hold reads back as a double
  plane.Active = true;
  plane.Name = "Falcon \"One\" \xE4\xB8\xAD";
  // The unsigned values lie above the maximum of the signed type of the same width (200 over 127,
  // 60000 over 32767, 4000000000 over 2147483647), so a detour through the signed type would show.
  plane.Tier = 200;
  plane.Trim = -5;
  plane.Small = -300;
  plane.Medium = 60000;
  plane.Flags = 4000000000u;
  plane.Big = ~std::uint64_t{0};
  plane.Mark = U'\u4E2D';
  plane.Built = std::chrono::sys_days(std::chrono::year(2026) / 12 / 31) + std::chrono::hours(23) +
                std::chrono::seconds(59);
  plane.Grade = Rank::High;
  plane.Limit = Wide::Max;
  plane.Levels = {1, 2, 3};
  plane.Grid = {{"a", "b"}, {}, {"c"}};
  plane.Wings["left"] = Wing{"W-1", 2.5f, 0};
  plane.ByRank = {{Rank::Low, 10}, {Rank::High, 20}};
  plane.Unlocked = {{5, true}};
  // Zero is a present value and must not turn into null; Never stays unset to cover the other
  // case.
  plane.Maybe = 0;
  // The level of 3 is written as "Level" but has no setter to come back through, so the copy ends
  // with 0.
  plane.Spare = std::make_shared<Wing>(Wing{"Spare", 1.0f, 3});

  const std::string json = JsonMapper::ToJson(plane);
  EXPECT_THAT(json, ::testing::HasSubstr(R"("Wings":{"left":{"Level":0,"Model":"W-1","Power":2.5}})"));
  EXPECT_THAT(json, ::testing::HasSubstr(R"("Built":"12/31/2026 23:00:59","Grade":2,"Limit":18446744073709551615)"));
  // std::map sorts by the enum's number, so Low (1) comes before High (2).
  EXPECT_THAT(json, ::testing::HasSubstr(R"("ByRank":{"Low":10,"High":20})"));
  EXPECT_THAT(json, ::testing::HasSubstr(R"("Maybe":0,"Never":null,"Spare":{"Level":3,)"));
  EXPECT_THAT(json, ::testing::EndsWith(R"("Missing":null})"));

  for (bool pretty : {false, true}) {
    const Plane back = JsonMapper::ToObject<Plane>(JsonMapper::ToJson(plane, pretty));
    EXPECT_EQ(back.Id, plane.Id);
    EXPECT_EQ(back.Score, plane.Score);
    EXPECT_EQ(back.Far, plane.Far);
    EXPECT_EQ(back.Active, plane.Active);
    EXPECT_EQ(back.Name, plane.Name);
    EXPECT_EQ(back.Tier, plane.Tier);
    EXPECT_EQ(back.Trim, plane.Trim);
    EXPECT_EQ(back.Small, plane.Small);
    EXPECT_EQ(back.Medium, plane.Medium);
    EXPECT_EQ(back.Flags, plane.Flags);
    EXPECT_EQ(back.Big, plane.Big);
    EXPECT_EQ(back.Mark, plane.Mark);
    EXPECT_EQ(back.Built, plane.Built);
    EXPECT_EQ(back.Grade, plane.Grade);
    EXPECT_EQ(back.Limit, plane.Limit);
    EXPECT_EQ(back.Levels, plane.Levels);
    EXPECT_EQ(back.Grid, plane.Grid);
    // The checks below use at() and dereference Spare, so a missing entry or a null pointer must
    // end the test before they run.
    ASSERT_EQ(back.Wings.count("left"), 1u);
    EXPECT_EQ(back.Wings.at("left").Model, "W-1");
    EXPECT_EQ(back.Wings.at("left").Power, 2.5f);
    EXPECT_EQ(back.ByRank, plane.ByRank);
    EXPECT_EQ(back.Unlocked, plane.Unlocked);
    EXPECT_EQ(back.Maybe, 0);
    EXPECT_EQ(back.Never, std::nullopt);
    ASSERT_NE(back.Spare, nullptr);
    EXPECT_EQ(back.Spare->Model, "Spare");
    EXPECT_EQ(back.Spare->level, 0) << "a property without a setter is read and dropped";
    EXPECT_EQ(back.Missing, nullptr);
  }
}

TEST(JsonMapper, CustomExportersAndImportersAndImplicitConversions) {
  // This must run before the exporter is registered, or there would be no error. Without a given
  // name, the message shows the qualified C++ name.
  EXPECT_EQ(ErrorOf([] { JsonMapper::ToJson(Box<Colour>{}); }),
            "Type mapper_test::Colour has no member description and no exporter");
  JsonMapper::RegisterExporter<Colour>([](const Colour& c, JsonWriter& writer) {
    // Holds '#', six hex digits and the closing zero, exactly 8 characters.
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
    writer.Write(text);
  });
  JsonMapper::RegisterImporter<std::string, Colour>([](const std::string& text) {
    // %x stores into an unsigned int, so the parts are read into wider variables and narrowed
    // afterwards; two hex digits never exceed 255.
    unsigned r = 0, g = 0, b = 0;
    std::sscanf(text.c_str(), "#%02x%02x%02x", &r, &g, &b);
    return Colour{static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b)};
  });
  // A custom exporter overrides a base one; one for a directly written type is never consulted.
  JsonMapper::RegisterExporter<std::uint8_t>([](const std::uint8_t&, JsonWriter& writer) { writer.Write("u8"); });
  JsonMapper::RegisterExporter<std::int32_t>([](const std::int32_t&, JsonWriter& writer) { writer.Write("i32"); });
  // An importer is chosen by the type read and the type wanted together: 42 is read as int32_t and
  // a string is wanted, so the result is "#42".
  JsonMapper::RegisterImporter<std::int32_t, std::string>([](const std::int32_t& n) { return "#" + std::to_string(n); });

  EXPECT_EQ(JsonMapper::ToJson(Box<Colour>{{255, 0, 16}}), R"({"value":"#ff0010"})");
  EXPECT_EQ(ReadBox<Colour>(R"("#0a0b0c")"), (Colour{10, 11, 12}));
  EXPECT_EQ(JsonMapper::ToJson(Box<std::uint8_t>{3}), R"({"value":"u8"})");
  EXPECT_EQ(JsonMapper::ToJson(Box<std::int32_t>{3}), R"({"value":3})");
  EXPECT_EQ(ReadBox<std::string>("42"), "#42");

  // Only the custom entries go; the base exporter for uint8_t takes over again and writes 3 as a
  // number.
  JsonMapper::UnregisterExporters();
  JsonMapper::UnregisterImporters();
  EXPECT_EQ(JsonMapper::ToJson(Box<std::uint8_t>{3}), R"({"value":3})");
  EXPECT_EQ(BoxError<std::string>("42"), "Can't assign value '42' (type int32_t) to type std::string");

  // A described conversion from a text, tried last.
  const Version v = ReadBox<Version>(R"("2.7")");
  EXPECT_EQ(v.major, 2);
  EXPECT_EQ(v.minor, 7);
  // The described conversion takes a string, and an unquoted 2 is a number, so it doesn't apply.
  EXPECT_EQ(BoxError<Version>("2"), "Can't assign value '2' (type int32_t) to type Version");
}

}  // namespace
