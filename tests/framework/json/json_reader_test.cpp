/*
 * Feeds JSON texts to the parser and compares the outcome with short descriptions written as
 * strings. There are two ways in, JToken::Parse and a JsonReader whose tokens go to
 * JToken::ParseToken, and both must give the same tree or the same error. Describe flattens a tree
 * into text that shows the class of each value, so a number of the wrong width is noticed even if
 * it prints alike. The remaining tests cover the reader's options, its token sequence, the nesting
 * limit and repeated member names.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "framework/json/json.hpp"

namespace VelPlugin::Data::Json {
namespace {

// What Parse gives: "absent", the compact text with each element's class, or the error.
std::string Describe(const JTokenPtr& token);

std::string ClassOf(const JToken& token) {
  // The number classes are told apart by their C++ type; other values use the name of their JType,
  // such as Bool or String.
  if (dynamic_cast<const JInt*>(&token)) return "Int";
  if (dynamic_cast<const JLong*>(&token)) return "Long";
  if (dynamic_cast<const JFloat*>(&token)) return "Float";
  if (dynamic_cast<const JDouble*>(&token)) return "Double";
  return std::string(ToString(token.Type()));
}

std::string Describe(const JTokenPtr& token) {
  if (!token) return "absent";
  if (auto object = token->GetObject()) {
    std::string out = "{";
    for (const std::string& key : object->Keys()) {
      // A length above 1 means that something already follows the opening bracket, so a comma is
      // due. The text {"a":[1,2]} comes out as {a:[Int 1,Int 2]}.
      if (out.size() > 1) out += ",";
      out += key + ":" + Describe((*object)[key]);
    }
    return out + "}";
  }
  if (auto array = token->GetArray()) {
    std::string out = "[";
    for (const JTokenPtr& element : *array) {
      if (out.size() > 1) out += ",";
      out += Describe(element);
    }
    return out + "]";
  }
  return ClassOf(*token) + " " + token->ToString();
}

std::string ParseResult(std::string_view text) {
  try {
    return Describe(JToken::Parse(text));
  } catch (const JsonException& error) {
    // Only JsonException is turned into text; any other exception escapes and fails the test.
    return std::string("error: ") + error.what();
  }
}

// The same through the token reader and the node builder alone.
std::string ReaderResult(std::string_view text) {
  try {
    JsonReader reader(text);
    // ParseToken builds from the token the reader stands on, so one Read() has to come first. Its
    // result is ignored, because empty input is expected to come out as "absent".
    reader.Read();
    return Describe(JToken::ParseToken(reader));
  } catch (const JsonException& error) {
    return std::string("error: ") + error.what();
  }
}

// The root must be an object or an array, so true or a quoted string alone is an error. After a
// complete root, a further well-formed token is ignored, as in "[1] 2", but a character that can't
// start a token still fails, as in "{}x". Errors about punctuation give the character's code: in
// "[1,]" the 93 is the closing bracket.
TEST(JsonReaderTest, InputsAndResults) {
  struct Case {
    const char* text;
    const char* result;
  };
  // Integers take the narrowest class that fits: 3000000000 is too big for 32 bits and becomes
  // Long, 18446744073709551615 is too big for a signed 64-bit value and becomes Double, and one
  // too big even for unsigned 64 bits gives Int 0. Fractions and exponents start as Float; 1e39
  // exceeds its range and becomes Double, 1e999 exceeds that too and gives Int 0, while 1e-999
  // shrinks to Float 0. An unpaired surrogate or an invalid byte is replaced by U+FFFD.
  const Case cases[] = {
      {"", "absent"},
      {"  \t\r\n", "absent"},
      {"/* only */ // a comment", "absent"},
      {"[1,2]", "[Int 1,Int 2]"},
      {"[1.5]", "[Float 1.5]"},
      {"[1e39]", "[Double 1E+39]"},
      {"[1e999]", "[Int 0]"},
      {"[1e-999]", "[Float 0]"},
      {"[3000000000]", "[Long 3000000000]"},
      {"[9223372036854775807]", "[Long 9223372036854775807]"},
      {"[18446744073709551615]", "[Double 1.84467440737096E+19]"},
      {"[99999999999999999999]", "[Int 0]"},
      {"[-2147483648]", "[Int -2147483648]"},
      {"[-0]", "[Int 0]"},
      {"[-0.0]", "[Float 0]"},
      {"[3.141592653589793]", "[Float 3.141593]"},
      {"[1E+2, 2e-1, 0.5e1]", "[Float 100,Float 0.2,Float 5]"},
      {"[1e+]", "[Int 0]"},
      {"[true, false, null]", "[Bool True,Bool False,Null null]"},
      {"{'a': 'b'}", "{a:String b}"},
      {"{\"a\": 'it\"s'}", "{a:String it\"s}"},
      {"{\"a\": 1 // one\n}", "{a:Int 1}"},
      {"/*x*/[/*y*/1 /*z*/,//w\n2]/**/", "[Int 1,Int 2]"},
      {"[1/*z*/]", "error: Invalid character '/' in input string"},
      {"[\"\\u00e9\\t\"]", "[String \xC3\xA9\t]"},
      {"[\"\\\"\\\\\\/\\b\\f\\n\\r\\t\\'\"]", "[String \"\\/\b\f\n\r\t']"},
      {"[\"\\uD83D\\uDE00\"]", "[String \xF0\x9F\x98\x80]"},
      {"[\"\\uD83D!\", \"\\uDE00\"]", "[String \xEF\xBF\xBD!,String \xEF\xBF\xBD]"},
      {"[\"caf\xC3\xA9 \xE4\xB8\xAD\"]", "[String caf\xC3\xA9 \xE4\xB8\xAD]"},
      {"[\"bad \xFF byte\"]", "[String bad \xEF\xBF\xBD byte]"},
      {"{\"a\": 1, \"a\": 2}", "{a:Int 2}"},
      {"{}{", "{}"},
      {"[1] 2", "[Int 1]"},
      {"[] // trailing", "[]"},
      {"{\"a\":[{}, []]}", "{a:[{},[]]}"},
      {"123", "absent"},
      {"0", "error: Invalid character '\xEF\xBF\xBF' in input string"},
      {"1 ", "error: Invalid token 'Number' in input string"},
      {"\"s\"", "error: Invalid token '34' in input string"},
      {"true", "error: Invalid token 'True' in input string"},
      {"[1,]", "error: Invalid token '93' in input string"},
      {"{\"a\" 1}", "error: Invalid token 'Number' in input string"},
      {"{\"a\":1,}", "error: Invalid token '125' in input string"},
      {"[1 2]", "error: Invalid token 'Number' in input string"},
      {"{1:2}", "error: Invalid character ':' in input string"},
      {"{1 :2}", "error: Invalid token 'Number' in input string"},
      {"[1", "error: Input doesn't evaluate to proper JSON text"},
      {"[\"abc", "error: Input doesn't evaluate to proper JSON text"},
      {"{\"a\":", "error: Input doesn't evaluate to proper JSON text"},
      {"[01]", "error: Invalid character '1' in input string"},
      {"{}x", "error: Invalid character 'x' in input string"},
      {"[\"\\x\"]", "error: Invalid character 'x' in input string"},
      {"[\"\\u00g0\"]", "error: Invalid character 'g' in input string"},
      {"[tru]", "error: Invalid character ']' in input string"},
      {"[1.]", "error: Invalid character ']' in input string"},
      {"[1.", "error: Invalid character '\xEF\xBF\xBF' in input string"},
      {"[+1]", "error: Invalid character '+' in input string"},
      {"[.5]", "error: Invalid character '.' in input string"},
      {"[1e]", "error: Invalid character ']' in input string"},
      {"[\xC3\xA9]", "error: Invalid character '\xC3\xA9' in input string"},
      {"[1]\xC3\xA9", "error: Invalid character '\xC3\xA9' in input string"},
      {"/x", "error: Invalid character 'x' in input string"},
      {"['a\"]", "error: Input doesn't evaluate to proper JSON text"},
  };
  for (const Case& c : cases) {
    // Adds the input text to a failure message, since every case shares the same two checks.
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseResult(c.text), c.result);
    EXPECT_EQ(ReaderResult(c.text), c.result);
  }
}

TEST(JsonReaderTest, ValueKindsAndExactValues) {
  JArrayPtr array = JArray::Parse("[0.1, -0.0, 3.141592653589793, 1e39, 2147483648]");
  EXPECT_EQ((*array)[0]->AsFloat(), 0.1f);
  // -0.0 compares equal to 0.0, so only the sign bit shows that the minus was kept.
  EXPECT_TRUE(std::signbit((*array)[1]->AsFloat()));
  EXPECT_EQ((*array)[2]->AsFloat(), 3.1415927f);
  EXPECT_EQ((*array)[3]->AsDouble(), 1e39);
  // One more than the largest 32-bit signed integer, the first positive value that needs a Long.
  EXPECT_EQ((*array)[4]->AsLong(), 2147483648LL);
}

TEST(JsonReaderTest, OptionsAndTokens) {
  JsonReader strict("['a']");
  // Options are set between construction and the first Read(), which is early enough to govern the
  // first token.
  strict.SetAllowSingleQuotedStrings(false);
  EXPECT_THROW(strict.Read(), JsonException);  // the look-ahead after '[' is the quote
  JsonReader noComments("[1 /* c */]");
  noComments.SetAllowComments(false);
  // The first Read() looks ahead only as far as the 1. The second has to look past the 1, meets
  // the comment and raises.
  EXPECT_TRUE(noComments.Read());
  EXPECT_THROW(noComments.Read(), JsonException);

  // One reader reads texts in a row.
  JsonReader reader("{\"k\": 5} [true]");
  std::vector<JsonToken> tokens;
  while (reader.Read()) tokens.push_back(reader.Token());
  EXPECT_EQ(tokens, (std::vector<JsonToken>{JsonToken::ObjectStart, JsonToken::PropertyName,
                                            JsonToken::Int, JsonToken::ObjectEnd,
                                            JsonToken::ArrayStart, JsonToken::Boolean,
                                            JsonToken::ArrayEnd}));
  // Reaching the end is not an error, and calling Read() again just returns false once more.
  EXPECT_TRUE(reader.EndOfInput());
  EXPECT_FALSE(reader.Read());
}

TEST(JsonReaderTest, ErrorsCarryTheirKind) {
  try {
    JToken::Parse("[1,]");
    FAIL();
  } catch (const JsonException& error) {
    // A syntax error reaches the caller of Parse as an outer exception that keeps its cause.
    EXPECT_NE(error.Inner(), nullptr);
  }
}

TEST(JsonReaderTest, NestingIsBounded) {
  std::string within(kMaxNestingDepth, '[');
  within += std::string(kMaxNestingDepth, ']');
  JTokenPtr deep = JToken::Parse(within);
  ASSERT_NE(deep, nullptr);
  // The writer accepts the same depth as the parser, so whatever could be read at the limit can be
  // written and read back, in the indented form too.
  EXPECT_EQ(deep->ToString(), within);
  EXPECT_EQ(JToken::Parse(deep->ToFormatString())->ToString(), within);
  std::string beyond = "[" + within + "]";
  try {
    JToken::Parse(beyond);
    FAIL();
  } catch (const JsonException& error) {
    EXPECT_EQ(error.what(), NestingTooDeepMessage());
  }
  // About a million open brackets: the limit has to stop the parser early, before its depth can
  // grow with the input.
  std::string huge(1 << 20, '[');
  EXPECT_THROW(JToken::Parse(huge), JsonException);
  EXPECT_EQ(JToken::OptParse(huge + "{", nullptr), nullptr);
}

// Member names of every length up to past the kept ones, sharing prefixes and suffixes,
// repeated inside one object and across records, and with escapes: the fast path keeps the
// reader's own members (a repeated name keeps its first place and its last value).
TEST(JsonReaderTest, RecurringNamesKeepTheReadersMembers) {
  std::string text = "[";
  for (int record = 0; record < 3; ++record) {
    if (record) text += ',';
    text += '{';
    // A length not divisible by 3 gets a closing letter from b to f, so length 3 gives "aaa" and
    // length 4 gives "aaaaf". Values differ by record: length 4 in record 2 is 42.
    for (int length = 0; length <= 40; ++length) {
      const std::string name = std::string(static_cast<std::size_t>(length), 'a') +
                               (length % 3 == 0 ? "" : std::string(1, static_cast<char>('b' + length % 5)));
      text += '"' + name + "\":" + std::to_string(length * 10 + record) + ',';
      // Every seventh length appears twice in a row. The name of length 7 first gets 70 plus the
      // record number and then -7, and -7 must remain.
      if (length % 7 == 0) text += "\"" + name + "\":" + std::to_string(-length) + ',';
    }
    // The loop leaves a trailing comma, so this piece has to begin with a member. Its first name
    // is "ab" spelled with an escape: it must count as the same member as the plain "ab" after it,
    // whose value 2 wins.
    text += "\"a\\u0062\":1,\"ab\":2,\"\":3,\"b\":4}";
  }
  text += ']';
  const std::string direct = ParseResult(text);
  EXPECT_EQ(direct, ReaderResult(text));
  // Two identical error texts would satisfy the comparison above, so errors are ruled out
  // separately. The names use only the letters a to f and can't produce the word themselves.
  EXPECT_EQ(direct.find("error"), std::string::npos) << direct;
}

}  // namespace
}  // namespace VelPlugin::Data::Json
