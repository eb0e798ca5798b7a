#include "engine/platform/desktop_native_side.hpp"

#include <charconv>
#include <utility>

#include "engine/core/log.hpp"
#include "engine/platform/application.hpp"
#include "engine/platform/device.hpp"

namespace engine {
namespace {

namespace nf = native_function;

std::string FirstArg(const DesktopNativeSide::Args& args) { return args.empty() ? std::string() : args.front(); }

std::string DeviceInfoJson() {
  // Every value here is a fixed name or a number: none needs escaping.
  return std::string("{\"platform\":\"") + std::string(Device::PlatformName()) + "\",\"model\":\"desktop\"," +
         "\"language\":\"" + std::string(ToString(Device::Language())) + "\"," +
         "\"screenWidth\":" + std::to_string(Device::ScreenWidth()) + "," +
         "\"screenHeight\":" + std::to_string(Device::ScreenHeight()) + "}";
}

}  // namespace

DesktopNativeSide::DesktopNativeSide() {
  auto fixed = [](std::string value) { return [value](DesktopNativeSide&, const Args&) { return value; }; };
  Define(nf::kSetCallback, "setCallback", fixed(""));
  Define(nf::kGetChannelName, "getChannelName", fixed("desktop"));
  Define(nf::kGetPkgType, "getPkgType", fixed("desktop"));
  Define(nf::kGetDeviceId, "getDeviceID", [](DesktopNativeSide&, const Args&) { return Device::UniqueIdentifier(); });
  Define(nf::kGetDeviceInfo, "getDeviceInfo", [](DesktopNativeSide&, const Args&) { return DeviceInfoJson(); });
  Define(nf::kInit, "init", [](DesktopNativeSide& side, const Args& args) {
    side.ReplyTo(FirstArg(args), "{}");
    return std::string();
  });
  Define(nf::kQuit, "quit", [](DesktopNativeSide&, const Args&) {
    Application::Quit();
    return std::string();
  });
  Define(nf::kOpenWebView, "openWebView", [](DesktopNativeSide&, const Args& args) {
    Application::OpenURL(FirstArg(args));
    return std::string();
  });
}

void DesktopNativeSide::Define(int functionId, std::string name, Handler handler) {
  std::lock_guard lock(mutex_);
  functions_[functionId] = Function{std::move(name), std::move(handler)};
}

bool DesktopNativeSide::HasFunction(int functionId) const {
  std::lock_guard lock(mutex_);
  return functions_.count(functionId) != 0;
}

std::string DesktopNativeSide::FunctionName(int functionId) const {
  std::lock_guard lock(mutex_);
  auto it = functions_.find(functionId);
  return it == functions_.end() ? std::string() : it->second.name;
}

std::string DesktopNativeSide::Call(int functionId, const Args& args) {
  Handler handler;
  {
    std::lock_guard lock(mutex_);
    auto it = functions_.find(functionId);
    if (it == functions_.end()) {
      throw NativeError("the desktop native side has no function " + std::to_string(functionId));
    }
    handler = it->second.handler;
  }
  return handler(*this, args);
}

void DesktopNativeSide::ReplyTo(const std::string& callbackIdText, std::string content) {
  int id = -1;
  auto [end, ec] = std::from_chars(callbackIdText.data(), callbackIdText.data() + callbackIdText.size(), id);
  if (ec != std::errc() || end != callbackIdText.data() + callbackIdText.size() || id < 0) return;
  Reply(id, std::move(content));
}

}  // namespace engine
