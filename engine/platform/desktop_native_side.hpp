#pragma once
// The native side on a desktop: every function of the native table answers the way a desktop
// build should. Answers to callbacks and named events come from a worker thread of the side's
// own, as a phone's would, so they cross into the bridge's inbox like real ones.
//
// Each function is a handler registered under its id; Define adds or replaces one. Built in
// (arguments in the order the game passes them; ids are callback ids as decimal text):
//   ins, setCallback, initAds         ""
//   reportEvent(id, params)           recorded (Reports())
//   getChannelName, getPkgType        settings.channelName, settings.pkgType
//   getDeviceID                       settings.deviceId, or Device::UniqueIdentifier()
//   getDeviceInfo                     a JSON object: "platform", "model", "language",
//                                     "screenWidth", "screenHeight"
//   init(cb)                          answers cb with settings.initAnswer
//   login(ext, cb)                    answers cb with settings.loginAnswer
//   logout                            sends the event "User.Logout" with "{}"
//   quit                              Application::Quit()
//   openWebView(url)                  Application::OpenURL(url)
//   isVideoAdsReady(placement)        "true" or "false" (settings.videoReady)
//   showVideoAds(placement, start, finish), showInterAds(placement, start, finish)
//                                     start is answered "{}" at once; finish after
//                                     settings.adSeconds of real time with {"Status": ...}
//                                     (a video that is not ready finishes at once, false)
//   show/hide Banner, Native, Float   the advert shown is recorded (ShownAds())
//   connectSNS(name, cb)              answers cb with {"Status": settings.snsConnected}
//   localNotification(title, message, time, repeat), cleanNotification
//                                     recorded (Notifications())
//   openUserCenter, review, moreGame, home, initLeaderboard, showLeaderboard,
//   reportLeaderboard, share, vibrator   nothing to do on a desktop: ""

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/native_side.hpp"

namespace engine {

// What the desktop side answers. The client layer fills it from a settings file of the
// persistent data folder, so a tester can make videos fail without rebuilding.
struct DesktopNativeSettings {
  // The answer to "init": a native configuration layer and no login data.
  std::string initAnswer = R"({"Config":{"TypeName":"desktop","SupportQuit":true}})";
  // The answer to "login": none (not a JSON object) means no account.
  std::string loginAnswer;
  std::string channelName = "desktop";
  std::string pkgType = "desktop";
  std::string deviceId;  // empty: Device::UniqueIdentifier()
  bool videoReady = true;
  bool videoCompleted = true;
  bool interCompleted = true;
  double adSeconds = 0.5;  // how long an advert "plays", in real seconds
  bool snsConnected = true;
};

struct DesktopNotification {
  std::string title;
  std::string message;
  std::int64_t timeMs = 0;
  bool repeatDaily = false;
};

class DesktopNativeSide : public NativeSide {
 public:
  using Args = std::vector<std::string>;
  using Handler = std::function<std::string(DesktopNativeSide& side, const Args& args)>;

  explicit DesktopNativeSide(DesktopNativeSettings settings = {});
  ~DesktopNativeSide() override;
  DesktopNativeSide(const DesktopNativeSide&) = delete;
  DesktopNativeSide& operator=(const DesktopNativeSide&) = delete;

  void Define(int functionId, std::string name, Handler handler);
  bool HasFunction(int functionId) const override;
  std::string Call(int functionId, const Args& args) override;
  // The registered name of a function ("" when absent).
  std::string FunctionName(int functionId) const;

  DesktopNativeSettings Settings() const;
  void SetSettings(DesktopNativeSettings settings);

  // For handlers: answer a callback id given as a text argument, or send an event, from the
  // worker thread after `delay` (zero: as soon as the worker gets to it). An argument that is
  // no callback id (not a number, or -1) is ignored.
  void ReplyTo(const std::string& callbackIdText, std::string content,
               std::chrono::milliseconds delay = std::chrono::milliseconds(0));
  void SendEvent(std::string event, std::string content,
                 std::chrono::milliseconds delay = std::chrono::milliseconds(0));
  // Blocks until every answer asked for so far has been posted (tests, and shutdown).
  void WaitIdle();

  // What the game handed over.
  struct Report {
    std::string actionId;
    std::string params;
  };
  std::vector<Report> Reports() const;
  std::vector<DesktopNotification> Notifications() const;
  // The banner, native and floating adverts on screen: kind ("banner", "native", "float")
  // to {placement, info}.
  std::map<std::string, std::vector<std::string>> ShownAds() const;

 private:
  struct Function {
    std::string name;
    Handler handler;
  };
  struct Job {
    std::chrono::steady_clock::time_point due;
    std::uint64_t order;
    std::function<void()> run;
  };

  void DefineBuiltIns();
  void Later(std::chrono::milliseconds delay, std::function<void()> run);
  void RunWorker();

  mutable std::mutex mutex_;
  std::map<int, Function> functions_;
  DesktopNativeSettings settings_;
  std::vector<Report> reports_;
  std::vector<DesktopNotification> notifications_;
  std::map<std::string, std::vector<std::string>> shownAds_;

  std::mutex jobMutex_;
  std::condition_variable jobWake_;
  std::condition_variable jobIdle_;
  std::vector<Job> jobs_;
  std::uint64_t nextOrder_ = 0;
  bool jobBusy_ = false;
  bool stopping_ = false;
  std::thread worker_;  // last: starts after every member it uses
};

}  // namespace engine
