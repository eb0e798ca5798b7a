#pragma once
// NativeModule: the client's bridge to the phone's native side.
//
// Functions of the native side are called by name; the name is looked up in the function-id
// table (funcIdMap) and the id must be one the native side has (getFunc): otherwise the call
// raises NativeFuncError "NativeFunc <name> not found in dict" / "... not found", which the
// calling operation does not catch. Arguments go as texts: ints and longs as decimal digits,
// switches as "true"/"false", one-shot callbacks as their callback ids (-1 for none).
//
// The bridge to the native side is made once per process, on first use, from the installed
// native side (UseNativeSide; by default the desktop stand-in with the answers of
// "NativeDesktop.json"), and kept across client hosts. Answers and named events arrive on any
// thread into the bridge's lock-protected inbox; the native module of the live host drains it
// once per frame in its Update. A drained answer runs its callback one frame later, on a
// routine of the client host (a host destroyed before then cancels it); a drained named event
// runs its handlers at once.
//
// Init makes a new callback registry, numbering on from the last callback id any host of the
// process gave out (the first host starts at 1), installs the proxy that hands the
// drained messages to the live host's registry ("setCallback"), and calls "init": its answer
// fills the native configuration layer from "Config" and the login data from "LoginData", and
// then Init finishes. Without an answer Init stays pending. Ready registers the handler of the
// named event "Config.Update" (merged into the third configuration layer).

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "client/host/base_module.hpp"
#include "client/native/event_params.hpp"
#include "client/native/native_delegate.hpp"
#include "engine/core/engine.hpp"
#include "engine/platform/native_side.hpp"
#include "framework/json/json.hpp"

namespace GameClient {

// A native function name outside the table, or one the native side cannot map.
class NativeFuncError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class NativeModule : public engine::Behaviour, public BaseModule {
 public:
  using JObjectPtr = VelPlugin::Data::Json::JObjectPtr;
  using Callback = NativeDelegate::Callback;

  static const std::map<std::string, std::int32_t, std::less<>>& funcIdMap();

  // Process-wide: the native side the bridge is made with. Replaces a bridge made before
  // (tests, and a build that brings its own side); none goes back to the desktop default at
  // the next use. The thread that next uses the bridge becomes its main thread.
  static void UseNativeSide(std::unique_ptr<engine::NativeSide> side);
  // The process's bridge, made on first use.
  static engine::NativeBridge& Bridge();
  // Forgets the bridge, the cached device id and the callback numbering (tests).
  static void ResetForTests();

  void Init(Done onDone) override;
  void Ready() override;
  void Destroy() override;

  // The native function's id; NativeFuncError when the name is outside the table or the native
  // side does not have it.
  std::int32_t getFunc(std::string_view name) const;
  // Calls the named function with the texts given; gives its answer.
  std::string CallNative(std::string_view name, const std::vector<std::string>& args = {});

  std::string GetChannelName();
  std::string GetPkgType();
  std::string GetDeviceID();
  // The answer of "getDeviceInfo" as a JSON object; an empty object when it is not one.
  JObjectPtr GetDeviceInfo();
  // Sends nothing for empty parameters.
  virtual void ReportEvent(const std::string& actionId, const EventParams& parameters);
  void Login(const JObjectPtr& ext, Callback cb);
  void Logout();
  void OpenUserCenter();
  void Quit();
  // In the TV edition the address is shown as a QR code instead, and nothing is called.
  void OpenNativeView(const std::string& url);
  void Review();
  void MoreGame();
  void Home();
  void InitAds();
  bool IsVideoAdsReady(const std::string& placement);
  void ShowVideoAds(const std::string& placement, Callback start, Callback finish);
  void ShowInterAds(const std::string& placement, Callback start, Callback finish);
  void ShowBannerAds(const std::string& placement);
  void HideBannerAds();
  void ShowNativeAds(const std::string& placement, const std::string& info);
  void HideNativeAds();
  void ShowFloatAds(const std::string& placement, const std::string& info);
  void HideFloatAds();
  void InitLeaderboard();
  void ShowLeaderboard(const std::string& id);
  void ReportLeaderboard(const std::string& id, const std::string& score);
  void Share(const std::string& text, const std::string& imagePath, const std::string& url);
  void Vibrator(std::int32_t duration, std::int32_t amplitude);
  void ConnectSNS(const std::string& snsName, Callback cb);
  // `time` in Unix milliseconds.
  void LocalNotification(const std::string& title, const std::string& message, std::int64_t time, bool isRepeatDay);
  virtual void CleanNotification();

  NativeDelegate::HandlerId RegisterEvent(const std::string& evt, Callback cb);
  bool RemoveEvent(const std::string& evt, NativeDelegate::HandlerId handler);
  void OnEvent(const std::string& evt, const std::string& content);

  // The registry of this host (none before Init).
  NativeDelegate* nativeDelegate() { return nativeDelegate_.get(); }

  // The proxy the native side's answers reach the game through: it hands them to the registry
  // of the live client host's native module.
  class AndroidDelegate : public engine::NativeListener {
   public:
    void OnNativeCallback(int callbackId, const std::string& content) override;
    void OnNativeEvent(const std::string& event, const std::string& content) override;
  };

 protected:
  void Update() override;

 private:
  // A new registry whose callbacks wait one frame on the client host of this module.
  std::unique_ptr<NativeDelegate> MakeDelegate();
  int Wrap(Callback cb);

  std::unique_ptr<NativeDelegate> nativeDelegate_;
};

}  // namespace GameClient
