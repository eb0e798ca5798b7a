#pragma once
// ClientConfig: the client's settings.
//
// Five come from the streaming asset "Config.json", shipped in the DES text form of a JSON
// object: "Version" (text), "VersionCode" (int), "TVMode", "Log", "ShowFPS" (switches). A
// missing key gives "", 0 or false.
//
// Everything else is looked up by key in three JSON layers filled at run time: the native
// layer (the native side's start-up answer), the server layer (the game-services platform's
// remote configuration) and the third layer (the native event "Config.Update"). Item(key)
// takes the third layer's value when it is valid (neither none nor null), else the server
// layer's, else the native layer's, which may be the model's none node carrying the key.
// Each Update*Config merges its object into its layer (keys are never removed), recomputes
// the typed fields and raises OnChange.
//
// The typed fields read their keys with the model's optional accessors, so a text "true"
// reads as a switch and a number as a text. Some keep their previous value while no layer
// holds their key, the others fall back to their default each time (see Update()).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "client/host/build_config.hpp"
#include "client/host/defines.hpp"
#include "client/host/signal.hpp"
#include "framework/json/json.hpp"

namespace GameClient {

class ClientConfig : public IBuildConfig {
 public:
  using JObject = VelPlugin::Data::Json::JObject;
  using JObjectPtr = VelPlugin::Data::Json::JObjectPtr;
  using JTokenPtr = VelPlugin::Data::Json::JTokenPtr;
  using JArrayPtr = VelPlugin::Data::Json::JArrayPtr;

  static constexpr std::string_view FILE_NAME = "Config.json";

  ClientConfig();
  ~ClientConfig() override;
  ClientConfig(const ClientConfig&) = delete;
  ClientConfig& operator=(const ClientConfig&) = delete;

  // A configuration from "Config.json": read from the streaming assets, decrypted with the
  // default DES key and parsed as an object. A file that is missing, does not decrypt or is
  // not a JSON object is logged as an error and gives the defaults of the five fields.
  static std::unique_ptr<ClientConfig> Load();

  // Takes the five file fields and follows the game-services client's remote configuration
  // into the server layer (for as long as this configuration lives; a second Set replaces
  // the first one's subscription).
  void Set(const JObject& data) override;
  // {"TVMode", "Log", "ShowFPS"}.
  JObjectPtr ToJson() const override;

  JTokenPtr Item(std::string_view key) const;
  JTokenPtr operator[](std::string_view key) const { return Item(key); }

  // Merge `config` (when given) into the layer and Update(); OnChange is raised either way.
  void UpdateNativeConfig(const JObjectPtr& config);
  void UpdateServerConfig(const JObjectPtr& config);
  void UpdateThirdConfig(const JObjectPtr& config);
  // Recomputes the layered fields.
  void Update();

  // Raised after every layer update. Keep the Subscription as long as the handler may run.
  Signal<> OnChange;

  // From the file.
  std::string Version;
  std::int32_t VersionCode = 0;
  bool TVMode = false;
  bool Log = false;
  bool ShowFPS = false;

  // The layers.
  const JObjectPtr NativeConfig;
  const JObjectPtr ServerConfig;
  const JObjectPtr ThirdConfig;

  // From the layers.
  std::string TypeName = "test";
  bool CanAutoLogin = false;
  bool SupportQuit = false;
  bool SupportReview = false;
  bool UseZembra = false;
  std::string ZembraAppID;
  bool IsOrvane = false;
  bool SupportFeedback = false;
  bool SupportUserCenter = true;
  bool SupportCDKey = false;
  bool SupportQRCode = false;
  bool SupportShare = true;
  bool SupportLeaderboard = false;
  bool SupportSNS = false;
  bool SupportMoreGame = false;
  std::string CheckUpdateURL;
  std::string FeedbackURL;
  std::string ShareURL;
  JArrayPtr AdHideTime;  // [[start day, end day], [start hour, end hour]], or null

 private:
  void UpdateLayer(const JObjectPtr& layer, const JObjectPtr& config);

  Subscription serverConfigSubscription_;
};

}  // namespace GameClient
