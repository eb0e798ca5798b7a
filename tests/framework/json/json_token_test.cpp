/*
 * Pins what JSON tokens answer when they are read, converted, compared, created, parsed and
 * copied. Reads come in three styles: As accessors raise an exception when the token is of the
 * wrong kind, Get accessors on scalars give an empty optional, and Opt accessors give the caller's
 * fallback. ErrorOf turns a raised error into its message, so the exact wording is part of what is
 * checked. The tests share the current culture, which one of them changes and sets to invariant
 * again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/text/culture.hpp"
#include "framework/json/json.hpp"
#include "tests/framework/json/error_of.hpp"

namespace VelPlugin::Data::Json {
namespace {

using testing::ErrorOf;

TEST(JTokenTest, MissingMemberAnswersEveryAccessor) {
  auto record = std::make_shared<JObject>();
  // Looking up a missing member gives a None token that remembers the name asked for, not a null
  // pointer. That is why the messages below can say name="hp".
  JTokenPtr hp = (*record)["hp"];
  EXPECT_TRUE(hp->IsNone());
  EXPECT_FALSE(hp->IsValid());
  EXPECT_EQ(hp->Name(), "hp");
  EXPECT_EQ(hp->OptInt(7), 7);
  EXPECT_EQ(hp->GetInt(), std::nullopt);
  EXPECT_EQ(hp->OptString(), "");
  EXPECT_EQ(hp->OptString("x"), "x");
  EXPECT_EQ(ErrorOf([&] { hp->AsInt(); }), "Try to do AsInt() on None token! (name=\"hp\")");
  EXPECT_EQ(ErrorOf([&] { hp->AsString(); }), "Try to do AsString() on None token! (name=\"hp\")");
  EXPECT_EQ(ErrorOf([&] { hp->Count(); }), "Try to do Count() on None token! (name=\"hp\")");
  // The bracket in the message gives the type of the key: string for a lookup by name, int for the
  // Set by index below.
  EXPECT_EQ(ErrorOf([&] { (*hp)["x"]; }), "Try to do Get[string]() on None token! (name=\"hp\")");
  EXPECT_EQ(ErrorOf([&] { hp->Set(0, 1); }), "Try to do Set[int]() on None token! (name=\"hp\")");
  EXPECT_THROW(hp->AsInt(), JInvalidTypeException);
  EXPECT_EQ(record->Count(), 0);  // nothing was stored
  // A chain of lookups through missing members never fails.
  EXPECT_EQ(record->Get("a.b.c")->OptInt(3), 3);
  // The fallback of OptArray is an empty array rather than null, so the call on its result is
  // valid.
  EXPECT_EQ((*record)["list"]->OptArray()->Count(), 0);
}

TEST(JTokenTest, StringsParseInTheCurrentCulture) {
  JString twelve("12");
  // Only the Opt accessors parse the text of a string. GetInt and AsInt go by the kind of the
  // token and turn the same "12" down.
  EXPECT_EQ(twelve.OptInt(0), 12);
  EXPECT_EQ(twelve.GetInt(), std::nullopt);
  EXPECT_EQ(ErrorOf([&] { twelve.AsInt(); }), "Try to do AsInt() on String token! (name=\"\")");
  JString half("12.5");
  // A fraction does not parse as an integer and is not cut to 12, so the fallback 0 comes back.
  EXPECT_EQ(half.OptInt(0), 0);
  EXPECT_EQ(half.OptFloat(0), 12.5f);
  EXPECT_EQ(half.OptDouble(0), 12.5);
  // Spaces around the number are skipped.
  EXPECT_EQ(JString(" 3000000000 ").OptLong(0), 3000000000LL);
  EXPECT_EQ(JString("3000000000").OptInt(-1), -1);  // does not fit
  EXPECT_EQ(JString("1e39").OptFloat(-1), -1.f);    // overflows single precision
  EXPECT_EQ(JString("1e39").OptDouble(-1), 1e39);
  EXPECT_EQ(JString(" TRUE ").OptBool(false), true);
  // Only a text that parses as a boolean counts; "no" does not, so the fallback true is returned.
  EXPECT_EQ(JString("no").OptBool(true), true);
  EXPECT_EQ(JInt(1).OptBool(false), false);  // numbers are no booleans
  engine::text::Culture::SetCurrent(engine::text::Culture::Get("fr-FR"));
  // The same token read 12.5 above, so the text is parsed at each read under the culture of that
  // moment and not once when the token is made.
  EXPECT_EQ(half.OptDouble(0), 0);
  EXPECT_EQ(JString("12,5").OptDouble(0), 12.5);
  // Must be set back by hand, or tests that run later would format and parse with a decimal comma.
  engine::text::Culture::SetCurrent(engine::text::Culture::Invariant());
}

TEST(JTokenTest, NumberConversions) {
  // Reals lose their fraction toward zero, so -2.9 gives -2 and not -3.
  EXPECT_EQ(JFloat(2.9f).OptInt(0), 2);
  EXPECT_EQ(JFloat(-2.9f).OptInt(0), -2);
  // A real beyond the range of the integer is held at the nearest limit, and infinities behave the
  // same way.
  EXPECT_EQ(JDouble(1e20).OptInt(0), 2147483647);
  EXPECT_EQ(JDouble(-1e20).AsLong(), std::numeric_limits<std::int64_t>::min());
  // NaN turns into 0 and not into the fallback 5: the token is a number, so the conversion counts
  // as possible.
  EXPECT_EQ(JDouble(std::nan("")).OptInt(5), 0);
  EXPECT_EQ(JFloat(std::numeric_limits<float>::infinity()).AsLong(),
            std::numeric_limits<std::int64_t>::max());
  // Integers are narrowed by keeping the low 32 bits, unlike reals, which stop at the limits. 2^32
  // + 1 leaves 1, and 0xFFFFFFFF leaves all bits set, which is -1.
  EXPECT_EQ(JLong((1LL << 32) + 1).OptInt(0), 1);
  EXPECT_EQ(JLong(0xFFFFFFFFLL).AsInt(), -1);
  EXPECT_EQ(JInt(-5).AsLong(), -5);
  EXPECT_EQ(JDouble(0.1).AsFloat(), 0.1f);
  // Narrowing to float gives infinity when the value is too large; nothing is raised.
  EXPECT_EQ(JDouble(1e300).AsFloat(), std::numeric_limits<float>::infinity());
  EXPECT_EQ(JFloat(0.5f).AsDouble(), 0.5);
  EXPECT_EQ(JLong(1LL << 62).AsDouble(), 4611686018427387904.0);
  EXPECT_THROW(JInt(1).AsBool(), JInvalidTypeException);
  EXPECT_THROW(JBool(true).AsInt(), JInvalidTypeException);
  EXPECT_EQ(JBool(true).OptInt(4), 4);
  // The variant keeps the stored width, so a JLong must be taken out as a 64-bit integer.
  EXPECT_EQ(std::get<std::int64_t>(JLong(9).AsValue()), 9);
  EXPECT_EQ(std::get<std::string>(JString("t").OptValue(1)), "t");
  EXPECT_EQ(std::get<std::int32_t>(JNull().OptValue(1)), 1);
  enum class Kind { A = 1, B = 2 };
  EXPECT_EQ(JInt(2).AsEnum<Kind>(), Kind::B);
  EXPECT_EQ(JNone().OptEnum(Kind::A), Kind::A);
  // No enumerator has the value 9; the number is cast without a check against the declared ones.
  EXPECT_EQ(static_cast<int>(JInt(9).AsEnum<Kind>()), 9);
}

TEST(JTokenTest, PlainTexts) {
  EXPECT_EQ(JInt(5).OptString("x"), "5");
  EXPECT_EQ(JBool(true).OptString("x"), "True");
  // Null has no plain text for OptString, so the fallback is used, while ToString still gives
  // "null".
  EXPECT_EQ(JNull().OptString("x"), "x");
  EXPECT_EQ(JNull().ToString(), "null");
  EXPECT_EQ(JNone().ToString(), "null");
  // A string token on its own gives its raw text, without quotes or escapes. Those appear only
  // when it is written as part of a container.
  EXPECT_EQ(JString("a\"b").ToString(), "a\"b");
  EXPECT_EQ(JFloat(1).ToString(), "1");
  // Floats show seven significant digits and doubles fifteen. Whole values get no ".0" here,
  // unlike in JSON text.
  EXPECT_EQ(JFloat(123456789).ToString(), "1.234568E+08");
  EXPECT_EQ(JDouble(1.0 / 3).ToString(), "0.333333333333333");
  EXPECT_EQ(JLong(-3000000000LL).ToString(), "-3000000000");
  // The writer takes no value outside a container, so formatted text of a single scalar raises
  // although ToString works.
  EXPECT_EQ(ErrorOf([] { JInt(1).ToFormatString(); }), "Can't add a value here");
  EXPECT_EQ(ErrorOf([] { JNull().ToFormatString(); }), "Can't add a value here");
}

TEST(JTokenTest, Equality) {
  auto one = std::make_shared<JInt>(1);
  // The class of the number counts as well as its value: an int 1 and a long 1 are different.
  EXPECT_FALSE(JToken::AreEqual(one, std::make_shared<JLong>(1)));
  EXPECT_TRUE(JToken::AreEqual(one, std::make_shared<JInt>(1)));
  // Names play no part in the comparison.
  EXPECT_TRUE(JToken::AreEqual(std::make_shared<JNone>(), std::make_shared<JNone>("x")));
  EXPECT_FALSE(JToken::AreEqual(std::make_shared<JNull>(), std::make_shared<JNone>()));
  // A None token is still an object and so differs from a null pointer; two null pointers are
  // equal.
  EXPECT_FALSE(JToken::AreEqual((*std::make_shared<JObject>())["m"], nullptr));
  EXPECT_TRUE(JToken::AreEqual(nullptr, nullptr));
  EXPECT_FALSE(JDouble(std::nan("")) == JDouble(std::nan("")));
  EXPECT_TRUE(JDouble(0.0) == JDouble(-0.0));
  EXPECT_TRUE(JString("a") == JString("a"));
  EXPECT_FALSE(JString("1") == JInt(1));
  // Two separate objects are unequal even when both are empty, so comparing contents needs a walk
  // over the tree.
  EXPECT_FALSE(JObject() == JObject());
  EXPECT_EQ(JString("a").GetHashCode(), JString("a").GetHashCode());
  EXPECT_EQ(JNull().GetHashCode(), 0u);
}

TEST(JTokenTest, Create) {
  EXPECT_TRUE(JToken::Create(nullptr)->IsNull());
  EXPECT_TRUE(JToken::Create(JTokenPtr())->IsNull());
  EXPECT_TRUE(JToken::Create(std::optional<int>())->IsNull());
  auto node = std::make_shared<JString>("s");
  // An existing token is handed back as the same node, not as a copy.
  EXPECT_EQ(JToken::Create(node), node);
  EXPECT_EQ(JToken::Create("text")->AsString(), "text");
  EXPECT_EQ(JToken::Create(std::string("s"))->AsString(), "s");
  EXPECT_TRUE(JToken::Create(true)->IsBool());
  EXPECT_NE(dynamic_cast<JInt*>(JToken::Create(3).get()), nullptr);
  EXPECT_NE(dynamic_cast<JLong*>(JToken::Create(3L).get()), nullptr);
  EXPECT_NE(dynamic_cast<JFloat*>(JToken::Create(3.f).get()), nullptr);
  EXPECT_NE(dynamic_cast<JDouble*>(JToken::Create(3.0).get()), nullptr);
  EXPECT_NE(dynamic_cast<JInt*>(JToken::Create(std::optional<int>(4)).get()), nullptr);
  JArrayPtr ints = JToken::Create(std::vector<int>{1, 2, 3})->AsArray();
  ASSERT_EQ(ints->Count(), 3);
  EXPECT_NE(dynamic_cast<JInt*>((*ints)[2].get()), nullptr);
  enum class Kind { A };
  // The expected text names the scope in which the enum is declared, including this test's class,
  // so renaming the suite or the test changes the message.
  EXPECT_EQ(ErrorOf([] { JToken::Create(Kind::A); }),
            "Can not cast from VelPlugin.Data.Json.(anonymous "
            "namespace).JTokenTest_Create_Test.TestBody().Kind "
            "to VelPlugin.Data.Json.JToken!");
  // Only some of the arithmetic types are accepted; char, short and unsigned int are refused
  // rather than widened.
  EXPECT_THROW(JToken::Create('c'), JInvalidTypeException);
  EXPECT_THROW(JToken::Create(static_cast<short>(1)), JInvalidTypeException);
  EXPECT_THROW(JToken::Create(1u), JInvalidTypeException);
  // A failing element stops the range; what came before stays.
  JArray mixed;
  // The empty inner vector becomes an empty array and is added. The second one holds an unsigned,
  // which can't be a token, so it raises and the count stays at 1.
  std::vector<std::vector<unsigned>> nested{{}, {1u}};
  EXPECT_THROW(mixed.AddRange(nested), JInvalidTypeException);
  EXPECT_EQ(mixed.Count(), 1);
}

TEST(JTokenTest, ParseEntryPoints) {
  EXPECT_EQ(JToken::Parse(""), nullptr);
  // Text of only blanks and comments is no error; it parses to a null pointer.
  EXPECT_EQ(JToken::Parse(" \n// note\n/* x */ "), nullptr);
  auto def = std::make_shared<JObject>();
  // The fallback stands in for a failed parse only. Text without any value parses to null, and
  // that null is what comes back.
  EXPECT_EQ(JToken::OptParse("", def), nullptr);
  EXPECT_EQ(JToken::OptParse("{", def), def);
  EXPECT_EQ(JToken::OptParse("[1]", def)->Count(), 1);
  EXPECT_THROW(JToken::Parse("{"), JsonException);
}

TEST(JTokenTest, ExplicitConversions) {
  JObjectPtr record = JObject::Parse(R"({"n":3000000000,"f":2.5,"b":true,"s":"x","i":7})");
  // The inner star reaches the object, the brackets give a token pointer, and the outer star gives
  // the token the cast works on.
  EXPECT_EQ(static_cast<std::int64_t>(*(*record)["n"]), 3000000000LL);
  EXPECT_EQ(static_cast<double>(*(*record)["f"]), 2.5);
  EXPECT_EQ(static_cast<float>(*(*record)["i"]), 7.f);
  EXPECT_TRUE(static_cast<bool>(*(*record)["b"]));
  EXPECT_EQ(static_cast<std::string>(*(*record)["s"]), "x");
  // A cast goes through the matching As accessor, so a missing member raises with the AsInt
  // wording.
  EXPECT_EQ(ErrorOf([&] { (void)static_cast<std::int32_t>(*(*record)["hp"]); }),
            "Try to do AsInt() on None token! (name=\"hp\")");
}

TEST(JTokenTest, CopyHasNoName) {
  auto object = std::make_shared<JObject>();
  object->Set("s", "text");
  JTokenPtr copy = (*object)["s"]->Copy();
  EXPECT_EQ(copy->AsString(), "text");
  // The name belongs to the node stored in the object. The copy starts without one, and the
  // original keeps its own.
  EXPECT_EQ(copy->Name(), std::nullopt);
  EXPECT_EQ((*object)["s"]->Name(), "s");
  EXPECT_TRUE(JNone("n").Copy()->IsNone());
  EXPECT_EQ(JNone("n").Copy()->Name(), std::nullopt);
}

}  // namespace
}  // namespace VelPlugin::Data::Json
