/*
 * Checks callback entries and named member access against small components whose members are
 * registered by string. EventDelegate entries hold either a plain callable or a component and
 * method name, and a list of them is run by Execute while its callbacks may edit that same list.
 * PropertyReference reads and writes one registered member, converting the value first. The
 * Delegates fixture supplies a live component and a recording log, and many tests compare the
 * exact log messages, so an extra message fails them.
 */
#include "ui/toolkit/tween/event_delegate.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "ui/toolkit/tween/property_reference.hpp"

namespace {

using ::testing::ElementsAre;
using VelUI::EventDelegate;
using VelUI::PropertyReference;
using VelUI::ValueType;
using Callback = EventDelegate::Callback;

// Target component whose members cover the cases the tests need: a void method, one with a result,
// one with parameters, plain fields, a property with a setter and one without.
class Foo : public engine::Behaviour {
 public:
  // The strings given here are what the tests look members up by, and they are case-sensitive:
  // "score" is the field, "Score" the method. Clicks is registered without a setter, which makes
  // it read-only through a PropertyReference.
  static void ExposeMembers(VelUI::Exposer<Foo>& e) {
    e.Name("Game.Foo")
        .Method("OnClick", &Foo::OnClick)
        .Method("Score", &Foo::Score)
        .Method("SetScore", &Foo::SetScore, {"score", "why"})
        .Field("score", &Foo::score)
        .Field("label", &Foo::label)
        .Field("ratio", &Foo::ratio)
        .Property("Level", &Foo::Level, &Foo::SetLevel)
        .Property("Clicks", &Foo::Clicks);
  }
  void OnClick() { ++clicks; }
  int Score() const { return score; }
  void SetScore(int s, std::string why) {
    score = s;
    label = why;
  }
  int Level() const { return level; }
  void SetLevel(int l) { level = l; }
  int Clicks() const { return clicks; }

  int score = 0;
  std::string label;
  // A float to feed where an int is expected; see the parameter test.
  float ratio = 0.5f;
  int level = 1;
  int clicks = 0;
};

// Inherits Foo's members and adds its own.
class Bar : public Foo {
 public:
  // Base<Foo> links the two registrations; it lets a lookup on a Bar find "OnClick", which Bar
  // does not list itself.
  static void ExposeMembers(VelUI::Exposer<Bar>& e) { e.Name("Game.Bar").Base<Foo>().Method("Ping", &Bar::Ping); }
  void Ping() { ++pings; }
  int pings = 0;
};

// GoogleTest builds a new fixture for each test, so the counters of foo_ and the recorded log
// start empty every time.
class Delegates : public ::testing::Test {
 protected:
  void SetUp() override {
    foo_ = engine::GameObject::Create("Foo")->AddComponent<Foo>();
    // Registers Foo's members up front, before a test looks one up by name.
    VelUI::ExposedMembers::Ensure<Foo>();
  }
  engine::Engine engine_;
  engine::RecordingLogSink log_;
  Foo* foo_ = nullptr;
};

TEST_F(Delegates, ListExecutionFollowsWhatTheCallbacksDoToTheList) {
  struct Case {
    const char* name;
    // Fills the list; the callbacks note their name in `ran`.
    std::function<void(EventDelegate::List&, std::vector<std::string>& ran, Foo* foo)> fill;
    // Names in the order the callbacks ran, so a skipped, repeated or reordered entry shows up.
    std::vector<std::string> expectRan;
    // Entries still in the list after Execute, whether or not they can call anything.
    std::size_t expectLeft;
  };
  const std::vector<Case> cases = {
      {"the same callable added twice is one entry",
       [](EventDelegate::List& l, std::vector<std::string>& ran, Foo*) {
         Callback once([&ran] { ran.push_back("a"); });
         EventDelegate::Add(&l, once);
         // The second Add returns the existing entry instead of a new one, hence one "a" and one
         // entry left.
         EXPECT_EQ(EventDelegate::Add(&l, once), l[0]);
       },
       {"a"}, 1},
      {"a one-shot entry runs once and is gone, a plain one stays",
       [](EventDelegate::List& l, std::vector<std::string>& ran, Foo*) {
         EventDelegate::Add(&l, Callback([&ran] { ran.push_back("once"); }), true);
         EventDelegate::Add(&l, Callback([&ran] { ran.push_back("plain"); }));
       },
       {"once", "plain"}, 1},
      {"removing the next entry: it does not run",
       [](EventDelegate::List& l, std::vector<std::string>& ran, Foo*) {
         Callback second([&ran] { ran.push_back("second"); });
         // Runs at index 0 and takes out index 1, so "third" moves from 2 to 1 and is the next to
         // run. Two of the three entries remain.
         EventDelegate::Add(&l, Callback([&ran, &l, second] {
                              ran.push_back("first");
                              EventDelegate::Remove(&l, second);
                            }));
         EventDelegate::Add(&l, second);
         EventDelegate::Add(&l, Callback([&ran] { ran.push_back("third"); }));
       },
       {"first", "third"}, 2},
      {"removing itself: the entry now at its index runs next",
       [](EventDelegate::List& l, std::vector<std::string>& ran, Foo*) {
         // The callable must pass itself to Remove, so it reaches itself through a shared slot
         // filled after the slot exists. Slot and callable then own each other, and emptying the
         // slot at the end breaks that cycle.
         auto self = std::make_shared<Callback>();
         *self = Callback([&ran, &l, self] {
           ran.push_back("self");
           EventDelegate::Remove(&l, *self);
           *self = Callback();  // the running callable lets go of itself
         });
         EventDelegate::Add(&l, *self);
         EventDelegate::Add(&l, Callback([&ran] { ran.push_back("next"); }));
         l[0]->oneShot = false;
       },
       {"self", "next"}, 1},
      {"the last entry removing itself ends the run",
       [](EventDelegate::List& l, std::vector<std::string>& ran, Foo*) {
         // With two entries, the one at index 1 removes itself and the list shrinks to one; the
         // run must stop there without reading past the end.
         EventDelegate::Add(&l, Callback([&ran] { ran.push_back("first"); }));
         auto self = std::make_shared<Callback>();
         *self = Callback([&ran, &l, self] {
           ran.push_back("last");
           EventDelegate::Remove(&l, *self);
           *self = Callback();
         });
         EventDelegate::Add(&l, *self);
       },
       {"first", "last"}, 1},
      {"a destroyed component's entry calls nothing",
       [](EventDelegate::List& l, std::vector<std::string>& ran, Foo* foo) {
         EventDelegate::Add(&l, Callback::Method(foo, "OnClick"));
         EventDelegate::Add(&l, Callback([&ran] { ran.push_back("after"); }));
         // The component dies after its entry was added but before Execute. The dead entry is
         // passed over yet stays in the list, so two are left.
         engine::DestroyImmediate(foo->gameObject());
       },
       {"after"}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Foo* foo = engine::GameObject::Create("Foo")->AddComponent<Foo>();
    // The callbacks hold references to list and ran, so both have to outlive Execute.
    EventDelegate::List list;
    std::vector<std::string> ran;
    c.fill(list, ran, foo);
    EventDelegate::Execute(list);
    EXPECT_EQ(ran, c.expectRan);
    EXPECT_EQ(list.size(), c.expectLeft);
  }
  // Covers all the cases together: even the entry of the destroyed component is skipped without an
  // error.
  EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0u);
}

TEST_F(Delegates, ComponentEntriesResolveThroughTheRegistryAndHoldTheirComponentWeakly) {
  EventDelegate click(foo_, "OnClick");
  EXPECT_EQ(click.ToString(), "Foo/OnClick");
  EXPECT_TRUE(click.isValid());
  EXPECT_TRUE(click.isEnabled());
  EXPECT_TRUE(click.Execute());
  EXPECT_EQ(foo_->clicks, 1);

  // A callable that is a component's method is stored as that component and name.
  EventDelegate::List list;
  EventDelegate::Add(&list, Callback::Method(foo_, "OnClick"));
  // Equality goes by component and method name, so an entry built from a bound method matches one
  // built from the name.
  EXPECT_TRUE(list[0]->Equals(click));
  EXPECT_TRUE(list[0]->Equals(Callback::Method(foo_, "OnClick")));
  EXPECT_FALSE(list[0]->isRawDelegate());
  EventDelegate::Add(&list, click);  // equal: not added again
  EXPECT_EQ(list.size(), 1u);
  EventDelegate::Execute(list);
  EXPECT_EQ(foo_->clicks, 2);
  foo_->SetEnabled(false);
  // An entry bound to a component reports that component's enabled state.
  EXPECT_FALSE(list[0]->isEnabled());

  // Inherited members are found through the registered base.
  Bar* bar = engine::GameObject::Create("Bar")->AddComponent<Bar>();
  EventDelegate ping(bar, "Ping");
  EventDelegate inherited(bar, "OnClick");
  EXPECT_TRUE(ping.Execute());
  EXPECT_TRUE(inherited.Execute());
  EXPECT_EQ(bar->pings, 1);
  EXPECT_EQ(bar->clicks, 1);
  // The text names Bar, although OnClick is declared in Foo.
  EXPECT_EQ(inherited.ToString(), "Bar/OnClick");

  // click outlives its component. It must then act as empty: Execute returns false, the text is
  // blank and no error is logged.
  engine::DestroyImmediate(foo_->gameObject());
  EXPECT_FALSE(click.Execute());
  EXPECT_FALSE(click.isValid());
  EXPECT_EQ(click.ToString(), "");
  EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0u);
}

TEST_F(Delegates, ResolutionFailuresAreLoggedAndCallNothing) {
  // Score returns an int, and an entry accepts void methods alone, so the lookup finds it but
  // refuses to call it.
  EventDelegate result(foo_, "Score");
  EXPECT_FALSE(result.Execute());
  EXPECT_THAT(log_.Messages(engine::LogLevel::Error), ElementsAre("Game.Foo.Score must have a 'void' return type."));
  // Emptied so that the next exact comparison sees just its own message.
  log_.Clear();

  EventDelegate unknown(foo_, "Nope");
  EXPECT_FALSE(unknown.Execute());
  EXPECT_THAT(log_.Messages(engine::LogLevel::Error), ElementsAre("Could not find method 'Nope' on Game.Foo"));
  EXPECT_EQ(unknown.ToString(), "Foo/Nope");
  log_.Clear();

  // A type that registers nothing exposes nothing.
  auto* plain = engine::GameObject::Create("Plain")->AddComponent<engine::Behaviour>();
  EventDelegate unexposed(plain, "OnEnable");
  EXPECT_FALSE(unexposed.Execute());
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "Could not find method 'OnEnable' on engine.Behaviour"));
  EXPECT_EQ(foo_->clicks, 0);
}

TEST_F(Delegates, ParametersReadMembersOfOtherComponentsAndUnfittingOnesAreReported) {
  Foo* source = engine::GameObject::Create("Source")->AddComponent<Foo>();
  source->score = 42;
  source->label = "bonus";
  EventDelegate set(foo_, "SetScore");
  // The parameter slots and their types come from the registered signature and are there before
  // the first Execute.
  ASSERT_EQ(set.parameters().size(), 2u);
  EXPECT_EQ(set.parameters()[0]->expectedType, ValueType::Of<int>());
  EXPECT_EQ(set.parameters()[1]->expectedType, ValueType::Of<std::string>());
  // Each slot names a source object and one of its members; Execute reads 42 and "bonus" from
  // there and passes them on.
  set.parameters()[0]->obj = source;
  set.parameters()[0]->field = "score";
  set.parameters()[1]->obj = source;
  set.parameters()[1]->field = "label";
  EXPECT_TRUE(set.Execute());
  EXPECT_EQ(foo_->score, 42);
  EXPECT_EQ(foo_->label, "bonus");

  // A property is read before a field of the same name; an unknown name reads the object.
  EventDelegate::Parameter level(source, "Level");
  EXPECT_EQ(std::any_cast<int>(level.value()), 1);
  EventDelegate::Parameter itself(source, "missing");
  EXPECT_EQ(std::any_cast<engine::Component*>(itself.value()), source);
  // A parameter bound to no object has the empty type.
  EXPECT_EQ(EventDelegate::Parameter().type(), ValueType());

  // The copy made by Add shares the parameter objects.
  EventDelegate::List list;
  EventDelegate::Add(&list, set, true);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_TRUE(list[0]->oneShot);
  EXPECT_EQ(list[0]->parameters()[0], set.parameters()[0]);

  // A float where an int is expected.
  set.parameters()[0]->field = "ratio";
  // The earlier Execute already resolved this slot as "score"; clearing the flag makes it look up
  // the new name.
  set.parameters()[0]->cached = false;
  // Execute returns true although SetScore was not run: score is still 42. The mismatch shows in
  // the log alone. Unlike PropertyReference::Set, parameters do not turn a float into an int.
  EXPECT_TRUE(set.Execute());
  EXPECT_EQ(foo_->score, 42);
  EXPECT_THAT(log_.Messages(engine::LogLevel::Error),
              ElementsAre("Error calling Game.Foo.SetScore: Object of type 'float' cannot be converted to type 'int'.\n"
                          "  Expected: int score, string\n  Received: Game.Foo, Game.Foo\n"));
}

TEST_F(Delegates, PlainEntriesEqualityTextsAndMissingLists) {
  Callback a([] {});
  // Same empty body as a, but made separately, so the two do not compare equal.
  Callback b([] {});
  EventDelegate ea(a);
  EXPECT_EQ(ea.ToString(), "[delegate]");
  EXPECT_TRUE(ea.isRawDelegate());
  EXPECT_TRUE(ea.Equals(a));
  EXPECT_FALSE(ea.Equals(b));
  EXPECT_FALSE(ea.Equals(EventDelegate(b)));
  EXPECT_TRUE(EventDelegate().Equals(nullptr));
  EXPECT_FALSE(ea.Equals(nullptr));
  EXPECT_EQ(EventDelegate().ToString(), "");
  // A component with an empty method name prints a placeholder in place of the name.
  EXPECT_EQ(EventDelegate(foo_, "").ToString(), "Foo/[delegate]");

  EventDelegate::List list;
  EventDelegate::Add(&list, a);
  EventDelegate::Add(&list, b);
  EXPECT_TRUE(EventDelegate::Remove(&list, b));
  // The result tells whether an entry was found, so a second removal gives false.
  EXPECT_FALSE(EventDelegate::Remove(&list, b));
  ASSERT_EQ(list.size(), 1u);
  EXPECT_TRUE(list[0]->Equals(a));
  EXPECT_TRUE(EventDelegate::IsValid(list));
  // Set replaces the whole content: the list that held a now holds b alone, and the new entry is
  // returned.
  EXPECT_EQ(EventDelegate::Set(&list, b), list[0]);
  EXPECT_EQ(list.size(), 1u);
  EXPECT_TRUE(list[0]->Equals(b));
  auto own = std::make_shared<EventDelegate>(a);
  EventDelegate::Set(&list, own);
  // Handing over a shared_ptr stores that very object, not a copy.
  EXPECT_EQ(list[0], own);

  // A null list is tolerated by Add, Set and Remove. These four calls leave exactly two warnings.
  EXPECT_EQ(EventDelegate::Add(nullptr, a), nullptr);
  EventDelegate::Add(nullptr, EventDelegate(foo_, "OnClick"));
  EXPECT_EQ(EventDelegate::Set(nullptr, a), nullptr);
  EXPECT_FALSE(EventDelegate::Remove(nullptr, a));
  EXPECT_THAT(log_.Messages(engine::LogLevel::Warning),
              ElementsAre("Attempting to add a callback to a list that's null", "Attempting to add a callback to a list that's null"));
}

TEST_F(Delegates, PropertyReferenceConvertsAndWritesThroughTheRegistry) {
  struct Case {
    std::any value;
    ValueType to;
    bool ok;
    std::any expect;
  };
  // Halves round to the even neighbour: 2.5 gives 2 and 3.5 gives 4. An empty value becomes the
  // text "null" for a string but fails for an int, and a bool is not taken as a number.
  const std::vector<Case> cases = {
      {std::string("12"), ValueType::Of<int>(), true, 12},
      {2.5f, ValueType::Of<int>(), true, 2},
      {3.5f, ValueType::Of<int>(), true, 4},
      {std::any(), ValueType::Of<std::string>(), true, std::string("null")},
      {7, ValueType::Of<std::string>(), true, std::string("7")},
      {std::string("1.5"), ValueType::Of<float>(), true, 1.5f},
      {std::string("x"), ValueType::Of<int>(), false, {}},
      {true, ValueType::Of<int>(), false, {}},
      {std::any(), ValueType::Of<int>(), false, {}},
      {5, ValueType::Of<int>(), true, 5},
  };
  for (const Case& c : cases) {
    // Convert rewrites its argument in place, so it works on a copy of the const case.
    std::any value = c.value;
    SCOPED_TRACE(ValueType::OfValue(c.value).name + " to " + c.to.name);
    EXPECT_EQ(PropertyReference::Convert(value, c.to), c.ok);
    if (!c.ok) continue;
    // std::any has no equality operator, so the values are compared after a cast to the target
    // type.
    if (c.to == ValueType::Of<int>()) {
      EXPECT_EQ(std::any_cast<int>(value), std::any_cast<int>(c.expect));
    }
    if (c.to == ValueType::Of<float>()) {
      EXPECT_EQ(std::any_cast<float>(value), std::any_cast<float>(c.expect));
    }
    if (c.to == ValueType::Of<std::string>()) {
      EXPECT_EQ(std::any_cast<std::string>(value), std::any_cast<std::string>(c.expect));
    }
  }

  PropertyReference score(foo_, "score");
  EXPECT_TRUE(score.isValid());
  EXPECT_EQ(score.ToString(), "Foo.score");
  EXPECT_EQ(score.GetPropertyType(), ValueType::Of<int>());
  EXPECT_TRUE(score.Set(std::string("12")));
  EXPECT_EQ(foo_->score, 12);
  EXPECT_EQ(std::any_cast<int>(score.Get()), 12);
  EXPECT_FALSE(score.Set(std::any()));
  EXPECT_FALSE(score.Set(std::string("abc")));
  // One message for the whole test so far: the text "abc" is reported, while the empty value and
  // the failed Convert calls above fail silently.
  EXPECT_THAT(log_.Messages(engine::LogLevel::Error), ElementsAre("Unable to convert string to int"));

  PropertyReference label(foo_, "label");
  foo_->label = "x";
  // Writing an empty value to a string member clears it; it does not store "null" as Convert
  // would.
  EXPECT_TRUE(label.Set(std::any()));
  EXPECT_EQ(foo_->label, "");
  PropertyReference level(foo_, "Level");
  EXPECT_TRUE(level.Set(2.5f));
  EXPECT_EQ(foo_->level, 2);
  PropertyReference clicks(foo_, "Clicks");
  // There is no setter, so the write is refused and the count stays 0.
  EXPECT_FALSE(clicks.Set(3));
  EXPECT_EQ(std::any_cast<int>(clicks.Get()), 0);
  PropertyReference missing(foo_, "nothing");
  EXPECT_FALSE(missing.Get().has_value());
  EXPECT_TRUE(missing.GetPropertyType().empty());
  EXPECT_FALSE(missing.Set(1));

  // Two references are equal when they name the same member of the same component.
  EXPECT_TRUE(score == PropertyReference(foo_, "score"));
  EXPECT_FALSE(score == label);
  EXPECT_EQ(PropertyReference(foo_, "").ToString(), "Foo.[property]");
  score.Clear();
  EXPECT_FALSE(score.isValid());
  EXPECT_FALSE(score.isEnabled());
  EXPECT_EQ(score.ToString(), "");
}

}  // namespace
