/*
 * Checks how a ClientConfig folds its native, server and third JSON layers into plain fields, with
 * the third layer ahead of the server layer and the server ahead of the native. An update merges
 * new keys into its layer, works the fields out again and raises OnChange; Item looks a key up
 * across the layers. Set is a separate path: it takes the fields of the configuration file, which
 * do not become a layer, and ties the server layer to the remote configuration event. The last two
 * tests load the real file, one without the engine fixture and one with it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/host/client_config.hpp"
#include "client/services/pellar_center.hpp"
#include "engine/assets/paths.hpp"
#include "tests/client/host/host_test_support.hpp"

namespace {

using GameClient::ClientConfig;
using VelPlugin::Data::Json::JObject;
using VelPlugin::Data::Json::JObjectPtr;
using VelPlugin::PellarCenter::PellarCenter;

JObjectPtr Json(const char* text) { return JObject::Parse(text); }

class ClientConfigTest : public hosttest::HostTest {
 protected:
  ClientConfig config_;
};

TEST_F(ClientConfigTest, EmptyLayersGiveTheInitialValues) {
  config_.Update();
  EXPECT_EQ(config_.TypeName, "test");
  EXPECT_TRUE(config_.SupportUserCenter);
  EXPECT_TRUE(config_.SupportShare);
  for (bool flag : {config_.CanAutoLogin, config_.SupportQuit, config_.SupportReview, config_.UseZembra,
                    config_.IsOrvane, config_.SupportFeedback, config_.SupportCDKey, config_.SupportQRCode,
                    config_.SupportLeaderboard, config_.SupportSNS, config_.SupportMoreGame})
    EXPECT_FALSE(flag);
  EXPECT_EQ(config_.ZembraAppID, "");
  EXPECT_EQ(config_.ShareURL, "");
  EXPECT_EQ(config_.AdHideTime, nullptr);
  EXPECT_TRUE(config_.Item("Anything")->IsNone());
  // A missing key yields a none value, not a null pointer, and its OptObject is an empty object,
  // so callers can chain without checking each step.
  EXPECT_EQ(config_.Item("InterAd")->OptObject()->Count(), 0) << "chained lookups never fail";
}

TEST_F(ClientConfigTest, HigherLayersWinAndANullDoesNotHideALowerValue) {
  // TypeName stands in all three layers, so "third" wins. ZembraAppID is null in the server layer,
  // so the lookup falls through to the native "n"; SupportSNS is null in the third layer and
  // likewise stays true.
  config_.UpdateNativeConfig(Json(R"({"TypeName": "native", "ZembraAppID": "n", "SupportSNS": true,
                                      "InterAd": {"Layer": "native"}})"));
  config_.UpdateServerConfig(Json(R"({"TypeName": "server", "ZembraAppID": null, "InterAd": {"Layer": "server"}})"));
  config_.UpdateThirdConfig(Json(R"({"TypeName": "third", "SupportSNS": null})"));
  EXPECT_EQ(config_.TypeName, "third");
  EXPECT_EQ(config_.ZembraAppID, "n");
  EXPECT_TRUE(config_.SupportSNS);
  // Both layers hold InterAd with the same inner key, and the server's value is the one Item
  // returns.
  EXPECT_EQ(config_.Item("InterAd")->OptObject()->operator[]("Layer")->OptString(), "server");
}

TEST_F(ClientConfigTest, ValuesOfAnotherKindAreConvertedByTheOptionalAccessors) {
  // The text "true" converts to a true flag and the number 5 to the text "5", but "yes" is no
  // boolean and leaves the flag false. ShareURL is read from the key share_url, which differs from
  // the field's name.
  config_.UpdateServerConfig(Json(R"({"CanAutoLogin": "true", "TypeName": 5, "SupportQuit": "yes",
                                      "AdHideTime": [[5, 1], [20, 24]], "share_url": "https://example.test/s"})"));
  EXPECT_TRUE(config_.CanAutoLogin);
  EXPECT_EQ(config_.TypeName, "5");
  EXPECT_FALSE(config_.SupportQuit);
  ASSERT_NE(config_.AdHideTime, nullptr);
  EXPECT_EQ(config_.AdHideTime->Count(), 2);
  EXPECT_EQ(config_.ShareURL, "https://example.test/s");
}

// When no layer holds a key, some fields keep what they had and the others go back to their
// default: a field set by hand shows which.
TEST_F(ClientConfigTest, FieldsKeepTheirPreviousValueOrResetWhenNoLayerHoldsTheirKey) {
  struct Case {
    bool ClientConfig::*field;
    bool keeps;
  };
  // Every flag is listed with its rule: keeps is true where a missing key leaves the field alone,
  // false where it resets. A new flag in ClientConfig needs a row here to be covered.
  const std::vector<Case> cases{
      {&ClientConfig::CanAutoLogin, false},     {&ClientConfig::SupportQuit, false},
      {&ClientConfig::SupportReview, false},    {&ClientConfig::UseZembra, false},
      {&ClientConfig::IsOrvane, false},         {&ClientConfig::SupportFeedback, true},
      {&ClientConfig::SupportUserCenter, true}, {&ClientConfig::SupportCDKey, true},
      {&ClientConfig::SupportQRCode, true},     {&ClientConfig::SupportShare, true},
      {&ClientConfig::SupportLeaderboard, true}, {&ClientConfig::SupportSNS, true},
      {&ClientConfig::SupportMoreGame, true},
  };
  for (const Case& c : cases) {
    ClientConfig config;
    config.Update();
    const bool initial = config.*c.field;
    // Flipping the initial value makes the two rules tell apart. SupportShare starts true, is set
    // to false and stays false; CanAutoLogin starts false, is set to true and falls back to false.
    config.*c.field = !initial;
    config.UpdateNativeConfig(Json(R"({"Unrelated": 1})"));
    EXPECT_EQ(config.*c.field, c.keeps ? !initial : initial) << "case " << (&c - cases.data());
  }

  ClientConfig config;
  config.TypeName = "kept";
  config.ZembraAppID = "dropped";
  config.ShareURL = "dropped";
  config.AdHideTime = std::make_shared<VelPlugin::Data::Json::JArray>();
  // An empty object holds no key but still has the fields worked out again: TypeName survives,
  // while the two texts and the array pointer are cleared.
  config.UpdateThirdConfig(Json("{}"));
  EXPECT_EQ(config.TypeName, "kept");
  EXPECT_EQ(config.ZembraAppID, "");
  EXPECT_EQ(config.ShareURL, "");
  EXPECT_EQ(config.AdHideTime, nullptr);
}

TEST_F(ClientConfigTest, KeysAreNeverRemovedFromALayer) {
  config_.UpdateNativeConfig(Json(R"({"SupportFeedback": true, "Nested": {"a": 1}})"));
  // The second native update merges into the first at depth: Nested ends up with both a and b,
  // hence the count of 2, and SupportFeedback survives although this object lacks it.
  config_.UpdateNativeConfig(Json(R"({"Nested": {"b": 2}})"));
  config_.UpdateServerConfig(Json(R"({"Other": 1})"));
  EXPECT_TRUE(config_.SupportFeedback);
  EXPECT_EQ(config_.Item("Nested")->OptObject()->Count(), 2);
  // Unlike null, false is a real value, so it overrides the native true.
  config_.UpdateThirdConfig(Json(R"({"SupportFeedback": false})"));
  EXPECT_FALSE(config_.SupportFeedback);
}

TEST_F(ClientConfigTest, EveryUpdateRaisesOnChangeUntilTheSubscriptionGoes) {
  int changes = 0;
  {
    GameClient::Subscription subscription = config_.OnChange.Subscribe([&] { ++changes; });
    config_.UseZembra = true;
    // A null update leaves the fields as they are, so the hand-set UseZembra stays true. The empty
    // object two lines on does work them out again and resets it.
    config_.UpdateNativeConfig(nullptr);  // changes nothing, still raises
    EXPECT_TRUE(config_.UseZembra);
    config_.UpdateServerConfig(Json("{}"));
    EXPECT_FALSE(config_.UseZembra);
    EXPECT_EQ(changes, 2);
  }
  // The subscription ended with the scope above, so this update raises to nobody and the count
  // stays at 2.
  config_.UpdateThirdConfig(nullptr);
  EXPECT_EQ(changes, 2);
}

TEST_F(ClientConfigTest, SetTakesTheFileFieldsAndToJsonGivesTheSwitches) {
  // The text "true" is accepted for TVMode. ToJson gives back just the three switches, so Version
  // and Extra do not appear in its text.
  config_.Set(*Json(R"({"Version": "1.2", "TVMode": "true", "Log": true, "Extra": 1})"));
  EXPECT_EQ(config_.Version, "1.2");
  EXPECT_EQ(config_.VersionCode, 0) << "missing VersionCode";
  EXPECT_TRUE(config_.TVMode);
  EXPECT_TRUE(config_.Log);
  EXPECT_FALSE(config_.ShowFPS);
  EXPECT_EQ(config_.ToJson()->ToString(), R"({"TVMode":true,"Log":true,"ShowFPS":false})");
  EXPECT_TRUE(config_.Item("Version")->IsNone()) << "the file is no layer";
}

TEST_F(ClientConfigTest, TheServerLayerFollowsTheRemoteConfigurationWhileTheConfigurationLives) {
  // The event is reached through a static call and outlives a single configuration, so the counts
  // are compared with this baseline rather than with zero.
  const auto before = PellarCenter::OnConfigInited().Count();
  {
    ClientConfig config;
    config.Set(JObject());
    config.Set(JObject());  // one subscription per configuration
    EXPECT_EQ(PellarCenter::OnConfigInited().Count(), before + 1);
    PellarCenter::OnConfigInited().Raise(Json(R"({"SupportMoreGame": true})"));
    EXPECT_TRUE(config.SupportMoreGame);
    // The raised object lands in the server layer itself, not just in the field, so later updates
    // of other layers still find it.
    EXPECT_TRUE(config.ServerConfig->operator[]("SupportMoreGame")->IsValid());
  }
  EXPECT_EQ(PellarCenter::OnConfigInited().Count(), before);
  PellarCenter::OnConfigInited().Raise(Json("{}"));  // reaches no destroyed configuration
}

TEST(ShippedConfigTest, TheShippedFileDecryptsWithTheShippedKey) {
  // This test has no fixture that sets a streaming folder, so it clears the setting itself and
  // reads the shipped file. Just a non-empty version and a positive code are asked for, so the
  // file may change its version.
  engine::Paths::SetStreamingDir({});
  engine::RecordingLogSink log;
  auto config = ClientConfig::Load();
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
  EXPECT_FALSE(config->Version.empty());
  EXPECT_GT(config->VersionCode, 0);
}

}  // namespace

namespace {

class LoadedConfigTest : public hosttest::HostTest {};

TEST_F(LoadedConfigTest, WithTheEngineRunningTheFileIsReadThroughTheResourceManager) {
  // The fixture has pointed the streaming folder at its own Config.json; without this reset the
  // test would read that file and pass without touching the shipped one.
  engine::Paths::SetStreamingDir({});
  engine::RecordingLogSink log;
  auto config = ClientConfig::Load();
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
  EXPECT_FALSE(config->Version.empty());
  // The presence of this object is what shows that the load went through the resource manager.
  EXPECT_NE(engine::GameObject::Find("ResManager(AUTO)"), nullptr);
}

}  // namespace
