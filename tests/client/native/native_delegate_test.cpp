/*
 * Tests the native layer's parts without a client or an engine frame: how event parameters are
 * normalised and encoded, how callback answers and named events are dispatched, and how the
 * desktop settings text is read. The delegate gets its "run later" step as a function, so the
 * fixture collects the deferred tasks and a test decides when they run. That makes the difference
 * between the two routes visible: callback answers wait for that step, events do not.
 */
#include "client/native/native_delegate.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "client/native/desktop_settings.hpp"
#include "client/native/event_params.hpp"
#include "engine/core/log.hpp"

namespace {

using namespace GameClient;
using VelPlugin::Data::Json::JObjectPtr;

enum class Weapon { Laser, Missile };
// Found through the enum's namespace when a Weapon becomes an event value, which is how
// Weapon::Missile turns into the text "Missile".
[[maybe_unused]] std::string_view ToString(Weapon w) { return w == Weapon::Laser ? "Laser" : "Missile"; }

// After normalising, only texts and numbers are left: booleans, enums and objects become texts,
// while every numeric type stays a number. The order of the parameters is kept, because the
// encoded text is compared as a whole.
TEST(EventParams, ValuesKeepTheirKindAndNormaliseToTextsAndNumbers) {
  // Two of these are easy to get wrong: an int8_t must not be written as a character, and 0.1f
  // must come out as 0.1, not with the extra digits it shows once widened to double.
  const EventParams params{{"text", "3"},          {"int", 3},        {"negative", std::int8_t{-8}},
                           {"unsigned", 7u},        {"float", 0.1f},   {"double", 2.5},
                           {"switch", true},        {"off", false},    {"enum", Weapon::Missile},
                           {"object", EventValue::Object("{x=1}")}};
  const EventParams normalized = NormalizeParams(params);
  ASSERT_EQ(normalized.size(), params.size());
  std::vector<std::string> kinds;
  for (const auto& [key, value] : normalized)
    kinds.push_back(key + (value.IsText() ? " text " : value.IsNumber() ? " number " : " other ") + value.text());
  EXPECT_EQ(kinds, (std::vector<std::string>{"text text 3", "int number 3", "negative number -8", "unsigned number 7",
                                             "float number 0.1", "double number 2.5", "switch text True",
                                             "off text False", "enum text Missile", "object text {x=1}"}));
  EXPECT_EQ(EncodeForNative(normalized),
            R"({"text":"3","int":3,"negative":-8,"unsigned":7,"float":0.1,"double":2.5,"switch":"True",)"
            R"("off":"False","enum":"Missile","object":"{x=1}"})");
}

// JSON has no notation for NaN or the infinities, so they are sent as quoted names. A large finite
// value such as 1e20 stays an unquoted number, and control characters are escaped.
TEST(EventParams, NumbersJsonCannotWriteGoAsTheirText) {
  const EventParams params{{"nan", std::numeric_limits<double>::quiet_NaN()},
                           {"inf", -std::numeric_limits<float>::infinity()},
                           {"big", 1e20},
                           {"ctl", "\x01\t"}};
  EXPECT_EQ(EncodeForNative(params), R"({"nan":"NaN","inf":"-Infinity","big":1e+20,"ctl":"\u0001\t"})");
}

class NativeDelegateTest : public ::testing::Test {
 protected:
  // Deferred tasks wait here until the test runs them (the module waits one frame).
  NativeDelegate delegate{[this](std::function<void()> task) { deferred.push_back(std::move(task)); }};
  // Filled by the hook above, which captures the fixture and reaches this member only when it is
  // called, after construction is over.
  std::vector<std::function<void()>> deferred;
  // The tasks are moved out first, so one that defers another puts it in the next round instead of
  // changing the list being walked. The clear is needed because a moved-from vector has no
  // guaranteed content.
  void RunDeferred() {
    auto tasks = std::move(deferred);
    deferred.clear();
    for (auto& task : tasks) task();
  }
};

TEST_F(NativeDelegateTest, IdsStartAtOneAndCallbacksRunOnceThroughTheDeferHook) {
  std::vector<std::string> seen;
  auto record = [&](const JObjectPtr& o) { seen.push_back(o ? o->ToString() : "none"); };
  // A null callback gets -1 and uses up no number, so the first real one still gets 1.
  EXPECT_EQ(delegate.WrapCallback(nullptr), -1);
  EXPECT_EQ(delegate.WrapCallback(record), 1);
  EXPECT_EQ(delegate.WrapCallback(record), 2);
  // The id is given up as soon as an answer is accepted, not when the callback runs; that is why
  // the second answer for 1 is ignored although nothing has run yet.
  delegate.OnCallback(1, R"({"a":1})");
  delegate.OnCallback(1, R"({"a":2})");  // already taken
  delegate.OnCallback(-1, "{}");
  delegate.OnCallback(9, "{}");
  delegate.OnCallback(2, "[1,2]");  // not an object
  EXPECT_TRUE(seen.empty()) << "nothing runs before the deferred step";
  // Five answers arrive but only two tasks are queued: the repeated one, -1 and the unknown 9 add
  // nothing.
  EXPECT_EQ(deferred.size(), 2u);
  RunDeferred();
  // An answer that is no object still completes its callback, which then receives null.
  EXPECT_EQ(seen, (std::vector<std::string>{R"({"a":1})", "none"}));
  EXPECT_EQ(delegate.PendingCount(), 0u);
}

TEST_F(NativeDelegateTest, EventHandlersRunInOrderAndRemovalTakesOneRegistration) {
  std::vector<std::string> seen;
  auto a = delegate.RegisterEvent("E", [&](const JObjectPtr&) { seen.push_back("a"); });
  auto b = delegate.RegisterEvent("E", [&](const JObjectPtr& o) { seen.push_back(o ? "b" : "b none"); });
  delegate.OnEvent("E", "{}");
  delegate.OnEvent("Other", "{}");
  EXPECT_TRUE(delegate.RemoveEvent("E", a));
  // With the first handler removed only the other runs, and the unreadable payload reaches it as
  // null.
  delegate.OnEvent("E", "oops");
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "b none"}));
  EXPECT_TRUE(deferred.empty()) << "events are not deferred";
  EXPECT_TRUE(delegate.RemoveEvent("E", b));
  EXPECT_EQ(delegate.HandlerCount("E"), 0u);
}

// Names that the text leaves out keep their defaults, as the interstitial flag and the channel
// name show. Text that is no JSON object gives the defaults for everything and logs an error.
TEST(DesktopSettings, AFileChangesTheAnswersItNames) {
  // The error below is provoked on purpose, so the console is silenced and a recording sink
  // catches it. The setting is global, hence the switch back at the end.
  engine::Log::SetConsoleEnabled(false);
  engine::RecordingLogSink log;
  const auto settings = ParseDesktopNativeSettings(
      R"({"init":{"Config":{"TVMode":true}},"videoReady":false,"videoCompleted":"false","adSeconds":2,
          "login":{"openid":"x"},"pkgType":"tv"})");
  // Nested objects are kept as JSON text, since a native answer is a text.
  EXPECT_EQ(settings.initAnswer, R"({"Config":{"TVMode":true}})");
  EXPECT_FALSE(settings.videoReady);
  // The file gives this one as the text "false", which counts just like the boolean.
  EXPECT_FALSE(settings.videoCompleted);
  EXPECT_TRUE(settings.interCompleted);
  EXPECT_DOUBLE_EQ(settings.adSeconds, 2.0);
  EXPECT_EQ(settings.loginAnswer, R"({"openid":"x"})");
  EXPECT_EQ(settings.pkgType, "tv");
  EXPECT_EQ(settings.channelName, "desktop");

  const auto broken = ParseDesktopNativeSettings("[not an object");
  EXPECT_EQ(broken.initAnswer, engine::DesktopNativeSettings{}.initAnswer);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "NativeDesktop.json holds no JSON object"));
  engine::Log::SetConsoleEnabled(true);
}

}  // namespace
