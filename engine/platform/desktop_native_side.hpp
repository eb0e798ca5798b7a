#pragma once
// The native side on a desktop: functions answer with plain desktop values.
//
// Each function is a handler registered under its id; Define adds or replaces one, so the set
// can grow without touching the bridge. Built in:
//   setCallback   ""   (answers already reach the bridge's inbox)
//   getChannelName, getPkgType   "desktop"
//   getDeviceID   Device::UniqueIdentifier()
//   getDeviceInfo a JSON object: "platform", "model", "language", "screenWidth", "screenHeight"
//   init          answers its callback id (the first argument) with "{}"
//   quit          Application::Quit()
//   openWebView   Application::OpenURL(first argument)
// Every other id is absent (HasFunction gives false).

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/platform/native_side.hpp"

namespace engine {

class DesktopNativeSide : public NativeSide {
 public:
  using Args = std::vector<std::string>;
  using Handler = std::function<std::string(DesktopNativeSide& side, const Args& args)>;

  DesktopNativeSide();

  void Define(int functionId, std::string name, Handler handler);
  bool HasFunction(int functionId) const override;
  std::string Call(int functionId, const Args& args) override;
  // The registered name of a function ("" when absent).
  std::string FunctionName(int functionId) const;

  // For handlers: answer a callback id given as a text argument, or send an event. An argument
  // that is no callback id (not a number, or -1) is ignored.
  void ReplyTo(const std::string& callbackIdText, std::string content);
  void SendEvent(std::string event, std::string content) { Emit(std::move(event), std::move(content)); }

 private:
  struct Function {
    std::string name;
    Handler handler;
  };
  mutable std::mutex mutex_;
  std::map<int, Function> functions_;
};

}  // namespace engine
