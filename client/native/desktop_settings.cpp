/*
 * Lays the JSON text of the desktop answers over a base set of settings and builds the native side
 * from the result. Values that a file leaves out fall through from the base, because each reader
 * gets the current value as its fallback. A file that is absent or cannot be read gives
 * default-built settings instead.
 */
#include "client/native/desktop_settings.hpp"

#include <exception>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/assets/paths.hpp"
#include "engine/core/log.hpp"
#include "framework/json/json.hpp"

namespace GameClient {

using VelPlugin::Data::Json::JObject;
using VelPlugin::Data::Json::JObjectPtr;

engine::DesktopNativeSettings ParseDesktopNativeSettings(std::string_view json, engine::DesktopNativeSettings base) {
  JObjectPtr data;
  try {
    data = JObject::Parse(json);
  } catch (const std::exception&) {
    data = nullptr;
  }
  // A parse that throws and one that yields null end in the same branch; `base` has not been moved
  // from yet, so it goes back whole.
  if (!data) {
    engine::Log::Error(std::string("[Native] ") + std::string(kDesktopNativeFile) +
                       " holds no JSON object; the desktop answers stay as built in");
    return base;
  }
  engine::DesktopNativeSettings settings = std::move(base);
  if (JObjectPtr init = (*data)["init"]->GetObject()) settings.initAnswer = init->ToString();
  auto login = (*data)["login"];
  // Three cases: {"login": {...}} stores the object's text, "login": null or 5 clears the answer,
  // and a missing key keeps the base answer.
  if (JObjectPtr object = login->GetObject())
    settings.loginAnswer = object->ToString();
  else if (!login->IsNone())
    settings.loginAnswer.clear();  // null, or anything but an object: no account
  settings.channelName = (*data)["channelName"]->OptString(settings.channelName);
  settings.pkgType = (*data)["pkgType"]->OptString(settings.pkgType);
  settings.deviceId = (*data)["deviceId"]->OptString(settings.deviceId);
  settings.videoReady = (*data)["videoReady"]->OptBool(settings.videoReady);
  settings.videoCompleted = (*data)["videoCompleted"]->OptBool(settings.videoCompleted);
  settings.interCompleted = (*data)["interCompleted"]->OptBool(settings.interCompleted);
  settings.adSeconds = (*data)["adSeconds"]->OptDouble(settings.adSeconds);
  settings.snsConnected = (*data)["snsConnected"]->OptBool(settings.snsConnected);
  return settings;
}

engine::DesktopNativeSettings LoadDesktopNativeSettings() {
  const std::filesystem::path file = engine::Paths::PersistentDataDir() / kDesktopNativeFile;
  std::error_code ec;
  // The error_code overload turns a failed lookup into "no such file" instead of an exception, and
  // nothing is logged.
  if (!std::filesystem::is_regular_file(file, ec)) return {};
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  // Tests `in`, which fails when the file did not open. An empty file marks `text` as failed
  // instead, so it goes on to the parser as empty text.
  if (!in) {
    engine::Log::Error("[Native] cannot read " + file.string());
    return {};
  }
  engine::Log::Info("[Native] desktop answers from " + file.string());
  return ParseDesktopNativeSettings(text.str());
}

std::unique_ptr<engine::DesktopNativeSide> MakeDesktopNativeSide() {
  return std::make_unique<engine::DesktopNativeSide>(LoadDesktopNativeSettings());
}

}  // namespace GameClient
