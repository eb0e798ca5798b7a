/*
 * Checks that JSON trees keep their values and their text through writing, parsing, copying and
 * freeing, under changed cultures and across threads. A seeded builder makes random trees; their
 * text is parsed back, and either a structural comparison or a plain text comparison judges the
 * result. A second path writes the same tree token by token through JsonWriter and expects exactly
 * what the tree's own Write gives. The seeds are fixed, so a failing tree comes up again when the
 * same build is run again.
 */
#include <gtest/gtest.h>

#include <random>
#include <thread>
#include <vector>

#include "engine/text/culture.hpp"
#include "framework/json/json.hpp"
#include "framework/json/json_writer.hpp"

namespace VelPlugin::Data::Json {
namespace {

using engine::text::Culture;

// Changes the current culture for the life of the object. The destructor sets the invariant
// culture, not the one that was current before, so the end of an inner scope does not bring back
// the culture of an outer one.
class CultureScope {
 public:
  explicit CultureScope(const char* name) { Culture::SetCurrent(Culture::Get(name)); }
  ~CultureScope() { Culture::SetCurrent(Culture::Invariant()); }
};

TEST(JsonCultureTest, PlainTextFollowsTheCultureWhileJsonTextDoesNot) {
  CultureScope french("fr-FR");
  auto record = std::make_shared<JObject>();
  record->Set("f", 1.5f);
  record->Set("d", -2.25);
  record->Set("i", -3);
  EXPECT_EQ((*record)["f"]->ToString(), "1,5");
  // A number has a plain text of its own, so the fallback "x" is not used; the text takes the
  // decimal comma of the culture.
  EXPECT_EQ((*record)["d"]->OptString("x"), "-2,25");
  EXPECT_EQ(record->ToString(), R"({"f":1.5,"d":-2.25,"i":-3})");
  EXPECT_EQ(JObject::Parse(record->ToString())->Get("f")->AsFloat(), 1.5f);
  EXPECT_EQ(JString("1,5").OptFloat(0), 1.5f);
  // In fr-FR the point is no decimal separator, so "1.5" does not parse and the fallback 0 comes
  // back.
  EXPECT_EQ(JString("1.5").OptFloat(0), 0.f);
  // Both scopes live to the end of the test; this one simply replaces the French culture for the
  // lines below.
  CultureScope german("de-DE");
  // Here the point groups thousands and the comma starts the fraction, so "1.234,5" is 1234.5.
  // Writing that number back gives no group separator.
  EXPECT_EQ(JString("1.234,5").OptDouble(0), 1234.5);
  EXPECT_EQ(JDouble(1234.5).ToString(), "1234,5");
}

// Builds a random tree of the kinds the writer keeps exactly: strings of any Unicode text, bools,
// nulls, ints, longs and floats (reals read back as floats).
class TreeBuilder {
 public:
  explicit TreeBuilder(unsigned seed) : random_(seed) {}

  // Kinds 7 and 8 are the containers. From depth 5 on only 0 to 6 can be picked, so containers sit
  // at depths 0 to 4 and the recursion ends. Strings own two of the numbers and so come up twice
  // as often as any other single kind.
  JTokenPtr Value(int depth) {
    int kind = Pick(depth < 5 ? 9 : 7);
    switch (kind) {
      case 0: return std::make_shared<JNull>();
      case 1: return std::make_shared<JBool>(Pick(2) == 1);
      case 2: return std::make_shared<JInt>(static_cast<std::int32_t>(random_()));
      // Setting bit 40 lifts every non-negative value above the 32-bit range, so its text can't be
      // read back as a JInt.
      case 3: return std::make_shared<JLong>(static_cast<std::int64_t>(
                  (static_cast<std::uint64_t>(random_()) << 32 | random_()) | (1ULL << 40)));
      case 4: return std::make_shared<JFloat>(RandomFloat());
      case 5:
      case 6: return std::make_shared<JString>(Text());
      case 7: {
        auto array = std::make_shared<JArray>();
        for (int n = Pick(5); n > 0; --n) array->Add(Value(depth + 1));
        return array;
      }
      default: {
        auto object = std::make_shared<JObject>();
        for (int n = Pick(5); n > 0; --n) object->Set(Text(), Value(depth + 1));
        return object;
      }
    }
  }

 private:
  // Gives a number from 0 to n - 1; n must be positive, since it is the divisor.
  int Pick(int n) { return static_cast<int>(random_() % static_cast<unsigned>(n)); }

  float RandomFloat() {
    // Seven significant digits at a random scale, so the text form is exact.
    std::uniform_int_distribution<int> digits(-9999999, 9999999);
    // The largest magnitude is 9999999e20, about 1e27, and the smallest above zero is 1e-20. Both
    // are normal floats, so std::stof has no reason to throw. For example 1234567 with scale -3
    // gives the text "1234567e-3" and the value 1234.567.
    std::uniform_int_distribution<int> scale(-20, 20);
    return std::stof(std::to_string(digits(random_)) + "e" + std::to_string(scale(random_)));
  }

  std::string Text() {
    // The pieces are what a writer or parser could trip over: characters that need escapes, UTF-8
    // sequences of two, three and four bytes, brackets, comment openers and number-like text that
    // must stay a string. Each piece is whole, so any joined text is still valid UTF-8.
    static const char* const pieces[] = {"a", "Z", " ", "\"", "\\", "/", "\t", "\n", "\x01",
                                         "\x7F", "\xC3\xA9", "\xE4\xB8\xAD", "\xF0\x9F\x98\x80",
                                         "'", "{", "]", "//", "/*", "0", "-1.5"};
    std::string text;
    // The 20 has to match the number of pieces, or the index runs past the array or leaves pieces
    // unused. Zero rounds are possible, so empty strings occur as values and as keys.
    for (int n = Pick(8); n > 0; --n) text += pieces[Pick(20)];
    return text;
  }

  // Every choice draws from this one generator, so adding or removing a draw changes all the trees
  // that follow it.
  std::mt19937 random_;
};

// Compares structure and values, not the exact node class. Keys are compared as whole lists, so
// two objects with the same members in another order count as different.
bool SameTree(const JTokenPtr& a, const JTokenPtr& b) {
  if (a->Type() != b->Type()) return false;
  if (auto object = a->GetObject()) {
    auto other = b->GetObject();
    if (object->Keys() != other->Keys()) return false;
    for (const std::string& key : object->Keys()) {
      if (!SameTree((*object)[key], (*other)[key])) return false;
    }
    return true;
  }
  if (auto array = a->GetArray()) {
    auto other = b->GetArray();
    if (array->Count() != other->Count()) return false;
    for (int i = 0; i < array->Count(); ++i) {
      if (!SameTree((*array)[i], (*other)[i])) return false;
    }
    return true;
  }
  if (a->IsNumber() && b->IsNumber()) {
    // Reals read back as floats, integers by size: compare values within their kind.
    if (dynamic_cast<JFloat*>(a.get())) return a->AsFloat() == b->AsFloat();
    // AsLong widens a JInt, so only the value matters here and not which integer class the parser
    // chose.
    return a->AsLong() == b->AsLong();
  }
  return a->Equals(*b);
}

TEST(JsonRoundTripTest, RandomTreesSurviveBothForms) {
  TreeBuilder builder(20240517);
  for (int i = 0; i < 300; ++i) {
    auto root = std::make_shared<JObject>();
    // The random values sit in an object because a bare number or null can't be the root of
    // formatted text: the writer refuses a value outside a container.
    root->Set("v", builder.Value(0));
    root->Set("w", builder.Value(0));
    std::string compact = root->ToString();
    JTokenPtr fromCompact = JToken::Parse(compact);
    ASSERT_TRUE(SameTree(root, fromCompact)) << compact;
    // Writing the parsed tree again must give the same text, which also catches differences that
    // the looser tree comparison lets through.
    EXPECT_EQ(fromCompact->ToString(), compact);
    JTokenPtr fromPretty = JToken::Parse(root->ToFormatString());
    ASSERT_TRUE(SameTree(root, fromPretty)) << root->ToFormatString();
    ASSERT_TRUE(SameTree(root, root->Copy()));
  }
}

// Writes a tree token by token, as a caller of the writer would.
void WriteTokens(JsonWriter& writer, const JToken& node) {
  if (const auto* object = dynamic_cast<const JObject*>(&node)) {
    writer.WriteObjectStart();
    for (const std::string& key : object->Keys()) {
      writer.WritePropertyName(key);
      WriteTokens(writer, *(*object)[key]);
    }
    writer.WriteObjectEnd();
  } else if (const auto* array = dynamic_cast<const JArray*>(&node)) {
    writer.WriteArrayStart();
    for (const JTokenPtr& element : *array) WriteTokens(writer, *element);
    writer.WriteArrayEnd();
  } else if (const auto* i = dynamic_cast<const JInt*>(&node)) {
    writer.Write(i->Raw());
  } else if (const auto* l = dynamic_cast<const JLong*>(&node)) {
    writer.Write(l->Raw());
  } else if (const auto* f = dynamic_cast<const JFloat*>(&node)) {
    writer.Write(f->Raw());
  } else if (const auto* b = dynamic_cast<const JBool*>(&node)) {
    writer.Write(b->Raw());
  } else if (const auto* text = dynamic_cast<const JString*>(&node)) {
    writer.Write(std::string_view(text->Raw()));
  } else {
    // JNull ends here. A JDouble would end here too and come out as null, so the trees given to
    // this function must hold none, as those of TreeBuilder do.
    writer.Write(nullptr);
  }
}

// Containers write their children at once; the text is the one their tokens give, in both forms,
// at any indentation step and after text already in the buffer.
TEST(JsonRoundTripTest, ContainersWriteWhatTheirTokensWrite) {
  TreeBuilder builder(31337);
  for (int i = 0; i < 200; ++i) {
    auto root = std::make_shared<JArray>();
    root->Add(builder.Value(0));
    root->Add(builder.Value(0));
    for (bool pretty : {false, true}) {
      for (int step : {1, 2, 0}) {
        // Each writer appends to the string it was built on, so both begin with the same earlier
        // text and must leave it in place.
        std::string expected = "earlier";
        std::string actual = expected;
        JsonWriter tokens(expected);
        JsonWriter whole(actual);
        for (JsonWriter* writer : {&tokens, &whole}) {
          writer->SetPrettyPrint(pretty);
          writer->SetIndentValue(step);
        }
        WriteTokens(tokens, *root);
        root->Write(whole);
        ASSERT_EQ(actual, expected) << pretty << " " << step;
      }
    }
    // The lambda is called on the spot and builds the reference with the writer's default
    // indentation step, the one ToFormatString is expected to use.
    ASSERT_EQ(root->ToFormatString(), [&] {
      JsonWriter writer;
      writer.SetPrettyPrint(true);
      WriteTokens(writer, *root);
      return writer.ToString();
    }());
  }
}

// A document of many records, parsed, written and freed again and again: every generation of
// the tree gives the same text, while trees of other sizes come and go between them.
TEST(JsonRoundTripTest, TreesBuiltAndFreedAgainGiveTheSameText) {
  TreeBuilder builder(77);
  auto source = std::make_shared<JArray>();
  // Starting at depth 1 leaves room for one level of containers less than starting at 0.
  for (int i = 0; i < 400; ++i) source->Add(builder.Value(1));
  const std::string compact = source->ToString();
  const std::string pretty = source->ToFormatString();
  std::vector<JTokenPtr> survivors;  // a node kept from some generations, as callers do
  for (int generation = 0; generation < 12; ++generation) {
    JTokenPtr tree = JToken::Parse(generation % 2 ? pretty : compact);
    ASSERT_EQ(tree->ToString(), compact) << generation;
    ASSERT_EQ(tree->ToFormatString(), pretty) << generation;
    ASSERT_EQ(tree->Copy()->ToString(), compact) << generation;
    // Generations 0, 3, 6 and 9 each leave one element behind, at the index equal to the
    // generation. The rest of that tree is released at the end of the round, and the element has
    // to stay usable without it.
    if (generation % 3 == 0) survivors.push_back((*tree)[generation]);
    JTokenPtr small = JToken::Parse(R"({"a":[1,2.5,"three",{"b":null}]})");
    ASSERT_EQ(small->ToString(), R"({"a":[1,2.5,"three",{"b":null}]})");
  }
  for (std::size_t i = 0; i < survivors.size(); ++i) {
    // Survivor i came from generation 3 * i and so from index 3 * i: survivor 2 is element 6 of
    // generation 6.
    EXPECT_EQ(survivors[i]->ToString(), (*source)[static_cast<int>(i) * 3]->ToString());
  }
}

// Trees may move between threads: built on workers and freed here, built here and freed on
// workers, while every thread goes on building its own.
TEST(JsonRoundTripTest, TreesMoveBetweenThreads) {
  TreeBuilder builder(5);
  auto source = std::make_shared<JArray>();
  for (int i = 0; i < 200; ++i) source->Add(builder.Value(1));
  const std::string text = source->ToString();

  // Sized before the threads start, so each worker assigns to its own slot and the vector never
  // reallocates under them.
  std::vector<JTokenPtr> fromWorkers(4);
  std::vector<std::thread> workers;
  for (std::size_t t = 0; t < fromWorkers.size(); ++t) {
    // The index is captured by value because the loop goes on changing it; everything else is
    // captured by reference and outlives the join.
    workers.emplace_back([&, t] { fromWorkers[t] = JToken::Parse(text); });
  }
  // Joining comes before any read of the slots: it makes the workers' writes visible here.
  for (std::thread& worker : workers) worker.join();
  workers.clear();
  for (JTokenPtr& tree : fromWorkers) {
    ASSERT_EQ(tree->ToString(), text);
    tree.reset();
  }

  std::vector<JTokenPtr> toWorkers;
  for (int i = 0; i < 4; ++i) toWorkers.push_back(JToken::Parse(text));
  // Ints rather than bools, since std::vector<bool> packs its elements into shared words and the
  // workers would race on them.
  std::vector<int> same(toWorkers.size(), 0);
  for (std::size_t t = 0; t < toWorkers.size(); ++t) {
    workers.emplace_back([&, t] {
      JTokenPtr own = JToken::Parse(text);
      same[t] = toWorkers[t]->ToString() == text && own->ToString() == text;
      // Drops the vector's reference, the only one to this tree, so the nodes are freed on the
      // worker.
      toWorkers[t].reset();
    });
  }
  for (int i = 0; i < 20; ++i) ASSERT_EQ(JToken::Parse(text)->ToString(), text);
  for (std::thread& worker : workers) worker.join();
  for (int ok : same) EXPECT_EQ(ok, 1);
  EXPECT_EQ(JToken::Parse(text)->ToString(), text);
}

}  // namespace
}  // namespace VelPlugin::Data::Json
