/*
 * Checks the text JsonWriter produces, the order of calls it accepts, and that writing a whole
 * tree gives the same text as writing its tokens one by one. The writer tracks which containers
 * are open and what may come next, and appends to its own buffer or to a string the caller
 * supplies. Small tests compare against literal text. The larger ones build a reference with
 * WriteByTokens and set it against ToString, ToFormatString or Write, for trees of odd values, of
 * several MiB, and with a node class the library does not know.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "framework/json/json.hpp"
#include "tests/framework/json/error_of.hpp"

namespace VelPlugin::Data::Json {
namespace {

using testing::ErrorOf;

// Builds a new tree at each call, so no test sees changes made by another.
JObjectPtr Example() {
  auto object = std::make_shared<JObject>();
  object->Set("a", 1);
  auto list = std::make_shared<JArray>();
  list->Add(1);
  list->Add(2);
  object->Set("b", list);
  object->Set("c", std::make_shared<JObject>());
  return object;
}

TEST(JsonWriterTest, CompactAndPrettyForms) {
  EXPECT_EQ(Example()->ToString(), R"({"a":1,"b":[1,2],"c":{}})");
  EXPECT_EQ(Example()->ToFormatString(),
            "{\n"
            "\t\"a\": 1,\n"
            "\t\"b\": [\n"
            "\t\t1,\n"
            "\t\t2\n"
            "\t],\n"
            "\t\"c\": {\n"
            "\t}\n"
            "}");
  EXPECT_EQ(JObject().ToString(), "{}");
  // An empty container still breaks the line between its brackets in the pretty form, while the
  // compact form keeps them together.
  EXPECT_EQ(JObject().ToFormatString(), "{\n}");
  EXPECT_EQ(JArray().ToFormatString(), "[\n]");
  EXPECT_EQ(JArray::Parse("[[1],{\"k\":[]}]")->ToFormatString(),
            "[\n\t[\n\t\t1\n\t],\n\t{\n\t\t\"k\": [\n\t\t]\n\t}\n]");
}

TEST(JsonWriterTest, StringEscapes) {
  JsonWriter writer;
  writer.WriteArrayStart();
  // Everything outside printable ASCII is written as an escape, DEL included; the slash stays as
  // it is.
  writer.Write("\t\xC3\xA9\"/\x7F");
  writer.Write(std::string_view("\b\f\n\r\\\x01\x0B", 7));
  writer.Write("\xF0\x9F\x98\x80");  // one character outside the BMP: two code units
  // A byte that is not valid UTF-8 is replaced by U+FFFD; the write does not fail.
  writer.Write("bad \xFF");
  // The cast selects the overload for C strings, where a null pointer is written as the JSON null.
  writer.Write(static_cast<const char*>(nullptr));
  writer.WriteArrayEnd();
  EXPECT_EQ(writer.ToString(),
            "[\"\\t\\u00E9\\\"/\\u007F\",\"\\b\\f\\n\\r\\\\\\u0001\\u000B\","
            "\"\\uD83D\\uDE00\",\"bad \\uFFFD\",null]");
}

TEST(JsonWriterTest, NumberTexts) {
  struct Case {
    double value;
    bool isFloat;
    const char* text;
  };
  // Floats carry seven significant digits and doubles fifteen. The exponent form begins where
  // those digits no longer reach the units, at 1e7 for a float and 1e15 for a double, and below
  // 0.0001. Values in plain form without a fraction get ".0", so they read back as reals, and
  // negative zero loses its sign.
  const Case cases[] = {
      {1, true, "1.0"},
      {2, true, "2.0"},
      {0.1, true, "0.1"},
      {123456789, true, "1.234568E+08"},
      {1e7, true, "1E+07"},
      {1.0 / 3, true, "0.3333333"},
      {1e15, false, "1E+15"},
      {123456789012345, false, "123456789012345.0"},
      {0.0001, false, "0.0001"},
      {1e-5, false, "1E-05"},
      {1.0 / 3, false, "0.333333333333333"},
      {1e20, false, "1E+20"},
      {-0.5, false, "-0.5"},
      {-0.0, false, "0.0"},
      {1e300, false, "1E+300"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    JsonWriter writer;
    // A number is refused outside a container, so each case is wrapped in an array.
    writer.WriteArrayStart();
    // The cast picks the float overload and with it the shorter precision: one third has seven
    // digits here and fifteen as a double.
    if (c.isFloat) writer.Write(static_cast<float>(c.value));
    else writer.Write(c.value);
    writer.WriteArrayEnd();
    EXPECT_EQ(writer.ToString(), std::string("[") + c.text + "]");
  }
  JsonWriter integers;
  integers.WriteArrayStart();
  integers.Write(2);
  integers.Write(std::int64_t{2});
  // Above the signed 64-bit maximum, so it has to be written as unsigned to keep its value.
  integers.Write(std::numeric_limits<std::uint64_t>::max());
  integers.Write(std::numeric_limits<std::int64_t>::min());
  integers.WriteArrayEnd();
  EXPECT_EQ(integers.ToString(), "[2,2,18446744073709551615,-9223372036854775808]");
}

TEST(JsonWriterTest, NonFiniteRealsAreWrittenAsNullAndReadBack) {
  auto record = std::make_shared<JObject>();
  record->Set("hp", 10);
  record->Set("speed", std::numeric_limits<float>::quiet_NaN());
  record->Set("range", std::numeric_limits<double>::infinity());
  record->Set("low", -std::numeric_limits<float>::infinity());
  std::string text = record->ToString();
  // JSON has no text for NaN or the infinities. Writing null keeps the member and leaves the text
  // parsable.
  EXPECT_EQ(text, R"({"hp":10,"speed":null,"range":null,"low":null})");
  JObjectPtr back = JObject::OptParse(text);
  EXPECT_EQ(back->Count(), 4);
  EXPECT_EQ((*back)["hp"]->OptInt(0), 10);
  // The value comes back as a null token, so the reader's fallback applies.
  EXPECT_EQ((*back)["speed"]->OptFloat(1.5f), 1.5f);
  EXPECT_TRUE((*back)["range"]->IsNull());
}

TEST(JsonWriterTest, ContextChecks) {
  {
    JsonWriter writer;
    writer.WriteObjectStart();
    writer.WriteObjectEnd();
    // Once the root is closed the text is complete and further writes raise. Reset drops both the
    // text and this state, which is why the end result is "{}" and not "{}{}".
    EXPECT_EQ(ErrorOf([&] { writer.WriteObjectStart(); }),
              "A complete JSON symbol has already been written");
    writer.Reset();
    writer.WriteObjectStart();
    writer.WriteObjectEnd();
    EXPECT_EQ(writer.ToString(), "{}");
  }
  struct Case {
    const char* expected;
    std::function<void(JsonWriter&)> writes;
  };
  // Each row makes valid calls up to the last one, which breaks the rule its message names. An
  // object wants a name before each value, a name wants a value before the next name or the
  // closing bracket, and an array takes no names.
  const Case cases[] = {
      {"Can't close an object here", [](JsonWriter& w) { w.WriteArrayStart(); w.WriteObjectEnd(); }},
      {"Can't add a property here", [](JsonWriter& w) { w.WriteArrayStart(); w.WritePropertyName("a"); }},
      {"Can't add a property here",
       [](JsonWriter& w) { w.WriteObjectStart(); w.WritePropertyName("a"); w.WritePropertyName("b"); }},
      {"Expected a property", [](JsonWriter& w) { w.WriteObjectStart(); w.WriteArrayStart(); }},
      {"Can't close an array here", [](JsonWriter& w) { w.WriteObjectStart(); w.WriteArrayEnd(); }},
      {"Can't close an object here",
       [](JsonWriter& w) { w.WriteObjectStart(); w.WritePropertyName("a"); w.WriteObjectEnd(); }},
      {"Can't add a value here", [](JsonWriter& w) { w.Write(1); }},
      {"Can't add a value here", [](JsonWriter& w) { w.WriteObjectStart(); w.Write(true); }},
      {"Can't add a property here", [](JsonWriter& w) { w.WritePropertyName("a"); }},
      {"Can't close an array here", [](JsonWriter& w) { w.WriteArrayEnd(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    JsonWriter writer;
    std::string before;
    EXPECT_EQ(ErrorOf([&] {
                try {
                  c.writes(writer);
                } catch (...) {
                  before = writer.ToString();
                  throw;
                }
              }),
              c.expected);
  }
  // A failed write writes nothing; what came before stays.
  JsonWriter writer;
  writer.WriteArrayStart();
  writer.Write(1);
  EXPECT_THROW(writer.WritePropertyName("x"), JsonException);
  // There is no comma after the 1: the context is checked before the separator is written.
  EXPECT_EQ(writer.ToString(), "[1");
}

TEST(JsonWriterTest, WithoutValidationAnythingGoes) {
  JsonWriter writer;
  // Turning validation off removes only the errors. Separators still follow the text so far, hence
  // the comma before the name.
  writer.SetValidate(false);
  writer.Write(1);
  writer.WriteArrayEnd();
  writer.WritePropertyName("a");
  EXPECT_EQ(writer.ToString(), "1],\"a\":");
}

TEST(JsonWriterTest, OutsideBufferAndIndentStep) {
  std::string buffer = "x=";
  JsonWriter writer(buffer);
  writer.WriteArrayStart();
  writer.Write("s");
  writer.WriteArrayEnd();
  EXPECT_EQ(buffer, "x=[\"s\"]");
  // The text lives in the caller's string, so the writer has nothing of its own to return.
  EXPECT_EQ(writer.ToString(), "");

  JsonWriter pretty;
  pretty.SetPrettyPrint(true);
  // The step counts tabs for each level, so the value is indented by two.
  pretty.SetIndentValue(2);
  pretty.WriteArrayStart();
  pretty.Write(1);
  pretty.WriteArrayEnd();
  EXPECT_EQ(pretty.ToString(), "[\n\t\t1\n]");
}

// Writes a node token by token through the writer's public calls, as a reference for the text
// that ToString() gives for whole trees.
void WriteByTokens(JsonWriter& writer, const JTokenPtr& node) {
  if (JObjectPtr object = node->GetObject()) {
    writer.WriteObjectStart();
    std::vector<std::string> keys = object->Keys();
    std::size_t i = 0;
    for (const JTokenPtr& value : *object) {
      // The name held by the node wins over the key it is stored under. The argument of value_or
      // is evaluated even when a name is present, so i moves on with every member and stays in
      // step with the keys.
      writer.WritePropertyName(value->Name().value_or(keys[i++]));
      WriteByTokens(writer, value);
    }
    writer.WriteObjectEnd();
  } else if (JArrayPtr array = node->GetArray()) {
    writer.WriteArrayStart();
    for (const JTokenPtr& element : *array) WriteByTokens(writer, element);
    writer.WriteArrayEnd();
  } else if (auto* text = dynamic_cast<const JString*>(node.get())) {
    writer.Write(std::string_view(text->Raw()));
  } else if (auto* flag = dynamic_cast<const JBool*>(node.get())) {
    writer.Write(flag->Raw());
  } else if (auto* i32 = dynamic_cast<const JInt*>(node.get())) {
    writer.Write(i32->Raw());
  } else if (auto* i64 = dynamic_cast<const JLong*>(node.get())) {
    writer.Write(i64->Raw());
  } else if (auto* f = dynamic_cast<const JFloat*>(node.get())) {
    writer.Write(f->Raw());
  } else if (auto* d = dynamic_cast<const JDouble*>(node.get())) {
    writer.Write(d->Raw());
  } else {
    node->Write(writer);  // null for JNull and JNone, and a node of another class as it writes itself
  }
}

TEST(JsonWriterTest, WholeTreesWriteAsTheirTokens) {
  auto root = std::make_shared<JObject>();
  root->Set("text", "tab\t \"q\" \xC3\xA9 \xF0\x9F\x98\x80 bad \xFF \x7F long enough to span words");
  root->Set("numbers", JArray::Parse("[0, -1, 2147483648, -9223372036854775808, 0.25, -0.0, 3.141592653589793, 1e300]"));
  root->Set("flags", JArray::Parse("[true, false, null]"));
  root->Set("gone", 1);
  root->Set("nested", JObject::Parse(R"({"a": {"b": [[], {}]}, "c": "\u0001"})"));
  // Takes a member out of the middle, so the writing has to cope with a removal between earlier
  // and later members.
  root->Remove("gone");
  root->Set("after", std::numeric_limits<float>::quiet_NaN());
  auto renamed = std::make_shared<JInt>(7);
  root->Set("old", renamed);
  // Renamed after it was stored under "old". The text is expected to show the node's own name,
  // which the check for "new" confirms.
  renamed->SetName("new");
  std::mt19937 random(11);
  auto reals = std::make_shared<JArray>();
  for (int i = 0; i < 2000; ++i) {
    std::uint32_t bits = random();
    float value;
    // Copying random bits into a float reaches all sorts of values, among them subnormals,
    // infinities and NaN, which a random number in a range would hardly give.
    std::memcpy(&value, &bits, sizeof value);
    reals->Add(value);
    // Adds ordinary values with up to two decimals, such as 123.45, beside the extreme ones.
    reals->Add(static_cast<float>(random() % 100000) / 100.0f);
    reals->Add(static_cast<double>(random()) / 7.0);
  }
  root->Set("reals", reals);

  JsonWriter reference;
  WriteByTokens(reference, root);
  EXPECT_EQ(root->ToString(), reference.ToString());
  EXPECT_NE(root->ToString().find("\"new\":7"), std::string::npos);

  // Inside a writer that already holds values, the tree's separators and context follow it.
  JsonWriter outer;
  outer.WriteArrayStart();
  outer.Write(1);
  // The tree must put a comma after the 1 and leave the writer inside the outer array, so that the
  // 2 and the closing bracket still fit.
  root->Write(outer);
  outer.Write(2);
  outer.WriteArrayEnd();
  JsonWriter outerReference;
  outerReference.WriteArrayStart();
  outerReference.Write(1);
  WriteByTokens(outerReference, root);
  outerReference.Write(2);
  outerReference.WriteArrayEnd();
  EXPECT_EQ(outer.ToString(), outerReference.ToString());
}

// A node of a class of its own: whole-tree writing gives up at it and writes token by token.
class Custom final : public JValue {
 public:
  // Reports the type of a string without being a JString. The cast in WriteByTokens therefore
  // fails and the node is written by its own Write.
  Custom() : JValue(JType::String) {}
  JPlainValue Value() const override { return std::string("custom"); }
  void Write(JsonWriter& writer) const override { writer.Write("custom"); }
  JTokenPtr Copy() const override { return std::make_shared<Custom>(); }
  // Equal only to itself, so the constant hash below is still consistent: equal nodes have equal
  // hashes.
  bool Equals(const JToken& other) const override { return this == &other; }
  std::size_t GetHashCode() const override { return 0; }
};

// A tree whose text runs to several MiB, past the part the writer writes in place.
JObjectPtr LargeTree() {
  auto records = std::make_shared<JArray>();
  const std::string words = "a record long enough to make the text large, with \"quotes\", a tab\t and \xC3\xA9 ";
  for (int i = 0; i < 40000; ++i) {
    auto record = std::make_shared<JObject>();
    record->Set("id", i);
    record->Set("text", words + std::to_string(i));
    // Eighths are exact in binary, and the largest, 39999 / 8 = 4999.875, just fits the seven
    // digits of a float.
    record->Set("ratio", static_cast<float>(i) / 8.0f);
    auto list = std::make_shared<JArray>();
    list->Add(i % 7 == 0);
    list->Add(nullptr);
    record->Set("list", list);
    records->Add(record);
  }
  auto root = std::make_shared<JObject>();
  root->Set("records", records);
  return root;
}

// The text before is taken by value, so the writer appends to this function's own copy, which is
// then returned with the tree's text behind it.
std::string ByTokens(const JTokenPtr& node, bool pretty, std::string before = "") {
  JsonWriter writer(before);
  writer.SetPrettyPrint(pretty);
  WriteByTokens(writer, node);
  return before;
}

TEST(JsonWriterTest, LargeTreesWriteAsTheirTokens) {
  JObjectPtr root = LargeTree();
  const std::string compact = ByTokens(root, false);
  const std::string pretty = ByTokens(root, true);
  // Makes sure the tree stays large enough to reach the code for long texts; a smaller one would
  // pass without testing it.
  ASSERT_GT(compact.size(), std::size_t{5} << 20);
  // Compared inside EXPECT_TRUE so that a failure does not print megabytes of text.
  EXPECT_TRUE(root->ToString() == compact);
  EXPECT_TRUE(root->ToFormatString() == pretty);

  // After text that was in the buffer before.
  for (bool form : {false, true}) {
    std::string buffer = "x=";
    JsonWriter writer(buffer);
    writer.SetPrettyPrint(form);
    root->Write(writer);
    EXPECT_TRUE(buffer == ByTokens(root, form, "x=")) << form;
  }

  // A node of another class after MiB of text: the text written so far is taken back and the
  // root written token by token (its large array again at once, after the text before it).
  root->Set("custom", std::make_shared<Custom>());
  const std::string withCustom = root->ToString();
  EXPECT_TRUE(withCustom == ByTokens(root, false));
  // The last 19 characters are the comma, the quoted name (8), the colon, the quoted value (8) and
  // the closing brace.
  EXPECT_EQ(withCustom.substr(withCustom.size() - 19), ",\"custom\":\"custom\"}");
  EXPECT_TRUE(root->ToFormatString() == ByTokens(root, true));
}

}  // namespace
}  // namespace VelPlugin::Data::Json
