/*
 * Checks the JSON tree classes: member order, names, path lookup, list editing, merging, copying
 * and very deep trees. Nodes are held by shared pointers, and one node may sit in several
 * containers while carrying a single name of its own. An object finds a member by the key it was
 * stored under, but writes the node's current name into its text. Lookups of missing members give
 * a None node that can be queried further, whereas a bad array index raises. ErrorOf turns a
 * raised exception into its message so that the exact wording can be compared.
 */
#include <gtest/gtest.h>

#include "framework/json/json.hpp"
#include "tests/framework/json/error_of.hpp"

namespace VelPlugin::Data::Json {
namespace {

using testing::ErrorOf;

std::vector<std::string> Keys(const JObject& object) { return object.Keys(); }

TEST(JObjectTest, MemberOrderReusesTheLastFreedPlaceFirst) {
  auto object = std::make_shared<JObject>();
  object->Set("a", 1);
  object->Set("b", 2);
  object->Set("c", 3);
  object->Set("b", 20);  // replacing keeps the place
  EXPECT_EQ(Keys(*object), (std::vector<std::string>{"a", "b", "c"}));
  object->Remove("b");
  object->Remove("c");
  // Freed places are reused last in, first out. Removing b and then c frees places 1 and 2, so d
  // takes place 2 and e takes place 1, which gives a, e, d.
  object->Add("d", 4);
  object->Add("e", 5);
  EXPECT_EQ(Keys(*object), (std::vector<std::string>{"a", "e", "d"}));
  EXPECT_EQ(object->ToString(), R"({"a":1,"e":5,"d":4})");
  object->Remove("x");  // nothing happens
  // Clear also forgets the freed places, so z and y come out in the order they were added.
  object->Clear();
  object->Add("z", 0);
  object->Add("y", 0);
  EXPECT_EQ(Keys(*object), (std::vector<std::string>{"z", "y"}));
  // Removing the second of three and adding d puts d second.
  JObject three;
  three.Set("a", 1);
  three.Set("b", 2);
  three.Set("c", 3);
  three.Remove("b");
  three.Set("d", 4);
  EXPECT_EQ(Keys(three), (std::vector<std::string>{"a", "d", "c"}));
}

TEST(JObjectTest, LargeObjectsKeepTheirOrderAndLookups) {
  JObject object;
  for (int i = 0; i < 100; ++i) object.Set("k" + std::to_string(i), i);
  for (int i = 0; i < 100; i += 2) object.Remove("k" + std::to_string(i));
  object.Set("new", -1);  // takes the place of k98, freed last
  EXPECT_EQ(object.Count(), 51);
  EXPECT_EQ(object["k51"]->AsInt(), 51);
  EXPECT_TRUE(object["k50"]->IsNone());
  std::vector<std::string> keys = object.Keys();
  // Enumeration skips freed places. The odd names k1 to k97 are 49 keys at indexes 0 to 48, then
  // comes "new" in the place of k98, then k99: 51 in all.
  EXPECT_EQ(keys[48], "k97");
  EXPECT_EQ(keys[49], "new");
  EXPECT_EQ(keys[50], "k99");
}

TEST(JObjectTest, StoringStampsTheName) {
  auto first = std::make_shared<JObject>();
  auto second = std::make_shared<JObject>();
  auto shared = std::make_shared<JInt>(7);
  first->Set("a", shared);
  second->Set("b", shared);
  EXPECT_EQ(shared->Name(), "b");
  // The node is still stored under "a" here, but the second Set renamed it to "b", and the text
  // uses the node's name.
  EXPECT_EQ(first->ToString(), R"({"b":7})");
  // A null pointer or an empty optional is stored as a real JNull member, which differs from the
  // None node that a missing member gives.
  first->Set("x", nullptr);
  EXPECT_TRUE((*first)["x"]->IsNull());
  EXPECT_EQ(first->ToString(), R"({"b":7,"x":null})");
  first->Set("o", std::optional<int>());
  EXPECT_TRUE((*first)["o"]->IsNull());
  // An integer key is turned into text, so 5 and "5" name the same member; on an object it is not
  // a position.
  first->Set(5, "five");
  EXPECT_EQ((*first)["5"]->AsString(), "five");
  EXPECT_EQ((*first)[5]->AsString(), "five");
}

TEST(JObjectTest, ParseForms) {
  // Parse gives a null pointer when the text holds the other kind of collection. OptParse gives an
  // empty collection instead, or the caller's default if one is passed, even when that default is
  // null and the text is malformed.
  EXPECT_EQ(JObject::Parse("[1]"), nullptr);
  EXPECT_EQ(JObject::OptParse("[1]")->Count(), 0);
  EXPECT_EQ(JObject::OptParse("{'a':1}")->Count(), 1);
  auto def = std::make_shared<JArray>();
  EXPECT_EQ(JArray::OptParse("", def), def);
  EXPECT_EQ(JArray::OptParse("{}")->Count(), 0);
  EXPECT_EQ(JArray::Parse("[1,2]")->Count(), 2);
  EXPECT_EQ(JObject::OptParse("{bad", nullptr), nullptr);
}

TEST(JCollectionTest, PathLookup) {
  JObjectPtr root = JObject::Parse(R"({"a": {}, "list": [1, 2], "n": 5, "": {"": 3}})");
  // Once a step finds nothing, the walk continues through None nodes, and the result carries the
  // name of the last segment. Stepping into a plain number, as with n.m, behaves the same way.
  EXPECT_EQ(root->Get("a.b.c")->Name(), "c");
  EXPECT_TRUE(root->Get("a.b.c")->IsNone());
  EXPECT_EQ(root->Get("a.b")->Name(), "b");
  EXPECT_EQ(root->Get("n.m")->Name(), "m");
  EXPECT_EQ(root->Get("list.1")->AsInt(), 2);
  EXPECT_EQ(root->Get(".")->AsInt(), 3);  // two empty segments
  // Arrays are stricter than objects: a segment that is a number past the end raises, and so does
  // one that is not a number.
  EXPECT_EQ(ErrorOf([&] { root->Get("list.3"); }),
            "Index 3 out of array range! (count=2,name=\"list\")");
  EXPECT_THROW(root->Get("list.3"), JIndexOutOfRangeException);
  EXPECT_EQ(ErrorOf([&] { root->Get("list.x"); }),
            "Try to do Get[string]() on Array token! (name=\"list\")");
  // Called on a plain value, Get does not split the path, so the None node is named by the whole
  // text.
  EXPECT_EQ(JInt(1).Get("p.q")->Name(), "p.q");
}

TEST(JArrayTest, ListOperations) {
  auto array = std::make_shared<JArray>(std::vector<int>{1, 2, 3});
  EXPECT_EQ((*array)["1"]->AsInt(), 2);
  EXPECT_EQ(ErrorOf([&] { (*array)[-1]; }), "Index -1 out of array range! (count=3,name=\"\")");
  // Set replaces existing elements only, so index 3 is refused with three elements, while
  // Insert(3, ...) below is allowed and appends.
  EXPECT_EQ(ErrorOf([&] { array->Set(3, 1); }), "Index 3 out of array range! (count=3,name=\"\")");
  EXPECT_EQ(ErrorOf([&] { array->Set("x", 1); }),
            "Try to do Set[string]() on Array token! (name=\"\")");
  array->Set(0, nullptr);
  EXPECT_TRUE((*array)[0]->IsNull());
  array->Insert(3, "end");
  array->Insert(0, 0.5);
  EXPECT_THROW(array->Insert(9, 1), std::out_of_range);
  EXPECT_THROW(array->RemoveAt(9), std::out_of_range);
  EXPECT_EQ(array->ToString(), R"([0.5,null,2,3,"end"])");
  // Equality takes in the number class as well as the value: a JInt 2 is found, a JLong 2 is not.
  // A JNull node matches the stored null, but a null pointer matches nothing.
  EXPECT_TRUE(array->Contains(std::make_shared<JInt>(2)));
  EXPECT_FALSE(array->Contains(std::make_shared<JLong>(2)));
  EXPECT_EQ(array->IndexOf(std::make_shared<JNull>()), 1);
  EXPECT_EQ(array->IndexOf(nullptr), -1);
  EXPECT_TRUE(array->Remove(std::make_shared<JInt>(3)));
  EXPECT_FALSE(array->Remove(std::make_shared<JInt>(3)));
  array->RemoveAt(0);
  EXPECT_EQ(array->ToString(), R"([null,2,"end"])");
  std::vector<JTokenPtr> target(4);
  // Three elements fill places 1 to 3 of the four, so target[2] is the array's second element.
  // Starting at 2 would need a fifth place and raises.
  array->CopyTo(target, 1);
  EXPECT_EQ(target[2]->AsInt(), 2);
  EXPECT_THROW(array->CopyTo(target, 2), std::out_of_range);
  EXPECT_EQ(array->First()->Type(), JType::Null);
  EXPECT_EQ(array->Last()->AsString(), "end");
  array->Clear();
  // On an empty array these give a null pointer and not a None node, so callers must test before
  // dereferencing.
  EXPECT_EQ(array->First(), nullptr);
  EXPECT_EQ(array->Last(), nullptr);
  // Storing into an array leaves the node's name alone.
  auto named = std::make_shared<JInt>(1);
  named->SetName("keep");
  array->Add(named);
  EXPECT_EQ(named->Name(), "keep");
  // A node's name seen through Name() follows a rename of a node held nowhere else.
  const std::optional<std::string>& seen = named->Name();
  named->SetName("kept");
  EXPECT_EQ(seen, "kept");
  // A member renamed after it was stored is still found under the name it was stored with.
  auto object = std::make_shared<JObject>();
  object->Set("stored", named);
  named->SetName("renamed");
  EXPECT_EQ((*object)["stored"], named);
  EXPECT_TRUE((*object)["renamed"]->IsNone());
  EXPECT_EQ(object->Keys(), std::vector<std::string>{"stored"});
  EXPECT_EQ(object->ToString(), R"({"renamed":1})");
}

TEST(JArrayTest, Conversions) {
  JArrayPtr array = JArray::Parse("[1, 2, 3]");
  std::function<int(const JTokenPtr&)> twice = [](const JTokenPtr& t) { return t->AsInt() * 2; };
  EXPECT_EQ(array->ToList(twice), (std::vector<int>{2, 4, 6}));
  EXPECT_EQ(array->ToArray(twice), (std::vector<int>{2, 4, 6}));
  // With an empty converter ToList returns no elements, but ToArray keeps the count and fills it
  // with default values.
  EXPECT_TRUE(array->ToList(std::function<int(const JTokenPtr&)>()).empty());
  EXPECT_EQ(array->ToArray(std::function<int(const JTokenPtr&)>()), (std::vector<int>{0, 0, 0}));
  struct Record : IToJson {
    int id;
    explicit Record(int i) : id(i) {}
    JObjectPtr ToJson() const override {
      auto object = std::make_shared<JObject>();
      object->Set("id", id);
      return object;
    }
  };
  std::vector<Record> records{Record(1), Record(2)};
  EXPECT_EQ(JArray::From(records)->ToString(), R"([{"id":1},{"id":2}])");
  // A converter may return a null pointer; it ends up in the array as a null element.
  EXPECT_EQ(JArray::From(std::vector<int>{1, 2}, [](int i) -> JTokenPtr {
              return i == 1 ? nullptr : std::make_shared<JInt>(i);
            })->ToString(),
            "[null,2]");
}

TEST(JCollectionTest, ChangingWhileEnumeratingFails) {
  JArrayPtr array = JArray::Parse("[1, 2]");
  // Without the check this loop would append one element per step and never reach the end.
  EXPECT_THROW(
      {
        for (const JTokenPtr& element : *array) array->Add(element->AsInt());
      },
      JCollectionModified);
  JObjectPtr object = JObject::Parse(R"({"a": 1})");
  // The object has one member, so the change comes during the last step and must still be
  // reported.
  EXPECT_THROW(
      {
        for (const JTokenPtr& value : *object) object->Set("b" + value->ToString(), 1);
      },
      JCollectionModified);
}

TEST(JCollectionTest, Merge) {
  JObjectPtr target = JObject::Parse(R"({"a": {"y": 2}, "b": [9], "c": {"z": 0}})");
  JObjectPtr other = JObject::Parse(R"({"a": {"x": 1}, "b": [1, 2], "c": 3})");
  EXPECT_EQ(target->Merge(*other), target);
  // Objects on both sides merge member by member, so a keeps y and gains x. Arrays merge by index:
  // 9 is replaced by 1 and 2 is appended. For differing kinds, as in c, the other side's value
  // replaces the target's.
  EXPECT_EQ(target->ToString(), R"({"a":{"y":2,"x":1},"b":[1,2],"c":3})");
  EXPECT_EQ(other->ToString(), R"({"a":{"x":1},"b":[1,2],"c":3})");
  // What the target gains is a copy.
  target->Get("a")->AsObject()->Set("x", 5);
  EXPECT_EQ(other->Get("a.x")->AsInt(), 1);
  JArrayPtr list = JArray::Parse(R"([{"j": 0}])");
  list->Merge(*JArray::Parse(R"([{"k": 1}, 5])"));
  EXPECT_EQ(list->ToString(), R"([{"j":0,"k":1},5])");
  // Elements beyond the other's count stay.
  JArrayPtr longer = JArray::Parse("[1, 2, 3]");
  longer->Merge(*JArray::Parse("[7]"));
  EXPECT_EQ(longer->ToString(), "[7,2,3]");
  // Merging a tree into itself reads and writes the same nodes; it must neither raise nor add
  // members.
  target->Merge(*target);
  EXPECT_EQ(target->Count(), 3);
}

TEST(JCollectionTest, CopyIsDeep) {
  JArrayPtr source = JArray::Parse(R"([{"k": [1]}])");
  JArrayPtr copy = source->Copy()->AsArray();
  EXPECT_NE((*copy)[0], (*source)[0]);
  (*copy)[0]->AsObject()->Set("k", 2);
  copy->Add(3);
  EXPECT_EQ(source->ToString(), R"([{"k":[1]}])");
  EXPECT_EQ(source->Count(), 1);
  EXPECT_EQ(copy->ToString(), R"([{"k":2},3])");
}

TEST(JCollectionTest, NoneOfTheLenientFormsAttachesAnything) {
  auto parent = std::make_shared<JObject>();
  // OptObject on a missing member returns a new object that belongs to nobody; a caller who wants
  // to keep it has to store it.
  JObjectPtr fresh = (*parent)["missing"]->OptObject();
  fresh->Set("x", 1);
  EXPECT_EQ(parent->Count(), 0);
  EXPECT_EQ((*parent)["missing"]->OptArray()->Count(), 0);
  EXPECT_TRUE((*parent)["missing"]->OptCollection()->IsArray());
  // A node that already has the wanted kind is returned itself, not a copy. For the wrong kind,
  // Get... gives a null pointer and As... raises.
  EXPECT_EQ(parent->OptObject(), parent);
  EXPECT_EQ(parent->AsCollection(), parent);
  EXPECT_EQ(parent->GetArray(), nullptr);
  EXPECT_THROW(parent->AsArray(), JInvalidTypeException);
}

TEST(JCollectionTest, DeepTreesAreBoundedAndFreedWithoutRecursion) {
  // A tree far deeper than any text may hold is still destroyed without a deep recursion.
  auto root = std::make_shared<JArray>();
  JArrayPtr tip = root;
  for (int i = 0; i < 200000; ++i) {
    auto next = std::make_shared<JArray>();
    tip->Add(next);
    tip = next;
  }
  // This drops the extra reference to the deepest array, so root alone keeps the chain alive and
  // its reset below frees all 200000 levels. One nested destructor call per level could exhaust
  // the stack.
  tip.reset();
  EXPECT_EQ(ErrorOf([&] { root->ToString(); }), NestingTooDeepMessage());
  EXPECT_THROW(root->Copy(), JsonException);
  root.reset();
}

}  // namespace
}  // namespace VelPlugin::Data::Json
