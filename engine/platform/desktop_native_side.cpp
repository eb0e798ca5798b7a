/*
 * Answers numbered native calls inside the desktop program. Call finds the handler for an id and
 * runs it on the caller's thread, returning its text at once; later answers go through ReplyTo or
 * SendEvent, which queue jobs for a single worker thread. Settings, functions and recorded calls
 * are guarded by mutex_, the job queue by jobMutex_. Call and the worker let go of their lock
 * before running a handler or a job, so that code may call back into this class.
 */
#include "engine/platform/desktop_native_side.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include "engine/platform/application.hpp"
#include "engine/platform/device.hpp"

namespace engine {
namespace {

namespace nf = native_function;
using Args = DesktopNativeSide::Args;

// A missing argument reads as empty text, so handlers need no count checks; a missing callback id
// is then dropped by ReplyTo.
std::string Arg(const Args& args, std::size_t index) { return index < args.size() ? args[index] : std::string(); }

std::string DeviceInfoJson() {
  // Every value here is a fixed name or a number: none needs escaping.
  return std::string("{\"platform\":\"") + std::string(Device::PlatformName()) + "\",\"model\":\"desktop\"," +
         "\"language\":\"" + std::string(ToString(Device::Language())) + "\"," +
         "\"screenWidth\":" + std::to_string(Device::ScreenWidth()) + "," +
         "\"screenHeight\":" + std::to_string(Device::ScreenHeight()) + "}";
}

std::string StatusJson(bool status) { return status ? R"({"Status":true})" : R"({"Status":false})"; }

// Gives a wait from zero to one hour: 1.5 becomes 1500 ms, 7200 is cut to 3600000 ms, and
// negative, infinite or NaN input becomes 0. The limits come before the cast because converting a
// double that does not fit the integer is undefined.
std::chrono::milliseconds Milliseconds(double seconds) {
  if (!std::isfinite(seconds) || seconds <= 0) return std::chrono::milliseconds(0);
  return std::chrono::milliseconds(static_cast<std::int64_t>(std::min(seconds, 3600.0) * 1000.0));
}

// The whole text must be a number in range: "12" gives 12, while "12x", empty text and overflow
// give 0, the same as a real "0".
std::int64_t ParseLong(const std::string& text) {
  std::int64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size() ? value : 0;
}

}  // namespace

DesktopNativeSide::DesktopNativeSide(DesktopNativeSettings settings)
    : settings_(std::move(settings)), worker_([this] { RunWorker(); }) {
  // The worker already runs here, but with no job queued it touches nothing except the job state.
  DefineBuiltIns();
}

// Setting stopping_ under jobMutex_ keeps the worker from missing it between testing its condition
// and falling asleep. The join waits for a job in progress, so the side must be destroyed from
// another thread than the worker.
DesktopNativeSide::~DesktopNativeSide() {
  {
    std::lock_guard lock(jobMutex_);
    stopping_ = true;
  }
  jobWake_.notify_all();
  worker_.join();
}

// Settings() takes mutex_ itself, so handlers that use it do not hold the lock, while those that
// touch the recorded lists lock directly. Functions with no desktop effect share one handler that
// returns empty text.
void DesktopNativeSide::DefineBuiltIns() {
  auto nothing = [](DesktopNativeSide&, const Args&) { return std::string(); };
  Define(nf::kIns, "ins", nothing);
  Define(nf::kSetCallback, "setCallback", nothing);
  Define(nf::kReportEvent, "reportEvent", [](DesktopNativeSide& side, const Args& args) {
    std::lock_guard lock(side.mutex_);
    side.reports_.push_back(Report{Arg(args, 0), Arg(args, 1)});
    return std::string();
  });
  Define(nf::kGetChannelName, "getChannelName", [](DesktopNativeSide& side, const Args&) {
    return side.Settings().channelName;
  });
  Define(nf::kGetPkgType, "getPkgType", [](DesktopNativeSide& side, const Args&) { return side.Settings().pkgType; });
  Define(nf::kGetDeviceId, "getDeviceID", [](DesktopNativeSide& side, const Args&) {
    // A device id from the settings wins; the device's own identifier is used when that is empty.
    std::string id = side.Settings().deviceId;
    return id.empty() ? Device::UniqueIdentifier() : id;
  });
  Define(nf::kGetDeviceInfo, "getDeviceInfo", [](DesktopNativeSide&, const Args&) { return DeviceInfoJson(); });
  Define(nf::kInit, "init", [](DesktopNativeSide& side, const Args& args) {
    side.ReplyTo(Arg(args, 0), side.Settings().initAnswer);
    return std::string();
  });
  Define(nf::kLogin, "login", [](DesktopNativeSide& side, const Args& args) {
    // The callback id is the second argument here, whereas init takes it from the first.
    side.ReplyTo(Arg(args, 1), side.Settings().loginAnswer);
    return std::string();
  });
  // No callback id is read; the outcome goes out as an event instead.
  Define(nf::kLogout, "logout", [](DesktopNativeSide& side, const Args&) {
    side.SendEvent("User.Logout", "{}");
    return std::string();
  });
  Define(nf::kOpenUserCenter, "openUserCenter", nothing);
  Define(nf::kQuit, "quit", [](DesktopNativeSide&, const Args&) {
    Application::Quit();
    return std::string();
  });
  Define(nf::kOpenWebView, "openWebView", [](DesktopNativeSide&, const Args& args) {
    Application::OpenURL(Arg(args, 0));
    return std::string();
  });
  Define(nf::kReview, "review", nothing);
  Define(nf::kMoreGame, "moreGame", nothing);
  Define(nf::kInitAds, "initAds", nothing);
  Define(nf::kIsVideoAdsReady, "isVideoAdsReady", [](DesktopNativeSide& side, const Args&) {
    return std::string(side.Settings().videoReady ? "true" : "false");
  });
  Define(nf::kShowVideoAds, "showVideoAds", [](DesktopNativeSide& side, const Args& args) {
    // One copy serves the whole call, so a SetSettings in between cannot mix old and new values.
    const DesktopNativeSettings settings = side.Settings();
    if (!settings.videoReady) {
      side.ReplyTo(Arg(args, 2), StatusJson(false));
      return std::string();
    }
    // Argument 1 is answered at once and argument 2 after adSeconds. Even with a wait of 0 they
    // stay in this order, because equal due times are settled by the order of queueing. When no
    // video is ready, argument 2 alone is answered, with a false status.
    side.ReplyTo(Arg(args, 1), "{}");
    side.ReplyTo(Arg(args, 2), StatusJson(settings.videoCompleted), Milliseconds(settings.adSeconds));
    return std::string();
  });
  Define(nf::kShowInterAds, "showInterAds", [](DesktopNativeSide& side, const Args& args) {
    const DesktopNativeSettings settings = side.Settings();
    side.ReplyTo(Arg(args, 1), "{}");
    side.ReplyTo(Arg(args, 2), StatusJson(settings.interCompleted), Milliseconds(settings.adSeconds));
    return std::string();
  });
  // Makes one handler per kind. Showing a kind again replaces its recorded arguments, and hiding
  // one that is not shown changes nothing.
  auto show = [](std::string kind) {
    return [kind](DesktopNativeSide& side, const Args& args) {
      std::lock_guard lock(side.mutex_);
      side.shownAds_[kind] = args;
      return std::string();
    };
  };
  auto hide = [](std::string kind) {
    return [kind](DesktopNativeSide& side, const Args&) {
      std::lock_guard lock(side.mutex_);
      side.shownAds_.erase(kind);
      return std::string();
    };
  };
  Define(nf::kShowBannerAds, "showBannerAds", show("banner"));
  Define(nf::kHideBannerAds, "hideBannerAds", hide("banner"));
  Define(nf::kShowNativeAds, "showNativeAds", show("native"));
  Define(nf::kHideNativeAds, "hideNativeAds", hide("native"));
  Define(nf::kShowFloatAds, "showFloatAds", show("float"));
  Define(nf::kHideFloatAds, "hideFloatAds", hide("float"));
  Define(nf::kInitLeaderboard, "initLeaderboard", nothing);
  Define(nf::kShowLeaderboard, "showLeaderboard", nothing);
  Define(nf::kReportLeaderboard, "reportLeaderboard", nothing);
  Define(nf::kShare, "share", nothing);
  Define(nf::kVibrator, "vibrator", nothing);
  Define(nf::kConnectSns, "connectSNS", [](DesktopNativeSide& side, const Args& args) {
    side.ReplyTo(Arg(args, 1), StatusJson(side.Settings().snsConnected));
    return std::string();
  });
  Define(nf::kLocalNotification, "localNotification", [](DesktopNativeSide& side, const Args& args) {
    std::lock_guard lock(side.mutex_);
    // The third argument is stored as 0 if it does not parse, and the flag is set only by the
    // exact text "true".
    side.notifications_.push_back(
        DesktopNotification{Arg(args, 0), Arg(args, 1), ParseLong(Arg(args, 2)), Arg(args, 3) == "true"});
    return std::string();
  });
  Define(nf::kCleanNotification, "cleanNotification", [](DesktopNativeSide& side, const Args&) {
    std::lock_guard lock(side.mutex_);
    side.notifications_.clear();
    return std::string();
  });
  Define(nf::kHome, "home", nothing);
}

// An id that is already defined is replaced, built-ins included. A call in progress keeps the
// handler it copied.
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

// The handler is copied under the lock and run after it is released, since handlers lock mutex_
// again and may even redefine functions. An unknown id throws NativeError on the caller's thread.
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

DesktopNativeSettings DesktopNativeSide::Settings() const {
  std::lock_guard lock(mutex_);
  return settings_;
}

void DesktopNativeSide::SetSettings(DesktopNativeSettings settings) {
  std::lock_guard lock(mutex_);
  settings_ = std::move(settings);
}

// Returns a copy, so the caller can walk through it while other threads go on recording.
std::vector<DesktopNativeSide::Report> DesktopNativeSide::Reports() const {
  std::lock_guard lock(mutex_);
  return reports_;
}

std::vector<DesktopNotification> DesktopNativeSide::Notifications() const {
  std::lock_guard lock(mutex_);
  return notifications_;
}

std::map<std::string, std::vector<std::string>> DesktopNativeSide::ShownAds() const {
  std::lock_guard lock(mutex_);
  return shownAds_;
}

// The id text must be a complete, non-negative int: "7" is answered, while "", "7a" and "-1" are
// dropped without a message.
void DesktopNativeSide::ReplyTo(const std::string& callbackIdText, std::string content,
                                std::chrono::milliseconds delay) {
  int id = -1;
  auto [end, ec] = std::from_chars(callbackIdText.data(), callbackIdText.data() + callbackIdText.size(), id);
  if (ec != std::errc() || end != callbackIdText.data() + callbackIdText.size() || id < 0) return;
  // The job keeps a bare this, which holds because the destructor joins the worker first. A job
  // runs at most once, so it may move its content out.
  Later(delay, [this, id, content = std::move(content)]() mutable { Reply(id, std::move(content)); });
}

void DesktopNativeSide::SendEvent(std::string event, std::string content, std::chrono::milliseconds delay) {
  Later(delay, [this, event = std::move(event), content = std::move(content)]() mutable {
    Emit(std::move(event), std::move(content));
  });
}

// The run function is never called on the calling thread, even with no delay. The worker is woken
// each time because the new job may be due before the one it is waiting for.
void DesktopNativeSide::Later(std::chrono::milliseconds delay, std::function<void()> run) {
  {
    std::lock_guard lock(jobMutex_);
    jobs_.push_back(Job{std::chrono::steady_clock::now() + delay, nextOrder_++, std::move(run)});
  }
  jobWake_.notify_all();
}

// Blocks until nothing is queued or running, or until shutdown. Delayed jobs count, so this can
// last as long as the longest delay. It must not be called from a job, which would wait for its
// own end.
void DesktopNativeSide::WaitIdle() {
  std::unique_lock lock(jobMutex_);
  jobIdle_.wait(lock, [this] { return (jobs_.empty() && !jobBusy_) || stopping_; });
}

void DesktopNativeSide::RunWorker() {
  std::unique_lock lock(jobMutex_);
  while (!stopping_) {
    if (jobs_.empty()) {
      // After the last job the loop comes back here, with jobBusy_ already cleared, so this is
      // where waiters learn that the queue has drained.
      jobIdle_.notify_all();
      jobWake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      continue;
    }
    // The job due first; of jobs due together, the one asked for first.
    auto next = std::min_element(jobs_.begin(), jobs_.end(), [](const Job& a, const Job& b) {
      return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    if (next->due > std::chrono::steady_clock::now()) {
      jobWake_.wait_until(lock, next->due);
      continue;
    }
    std::function<void()> run = std::move(next->run);
    jobs_.erase(next);
    // Set before the lock is released: the job has left the queue but has not run, and WaitIdle
    // would otherwise take the empty queue for idle.
    jobBusy_ = true;
    // Running unlocked lets the job queue further jobs through Later, which needs jobMutex_.
    lock.unlock();
    run();
    lock.lock();
    jobBusy_ = false;
  }
  // Answers still waiting at shutdown are dropped with the side.
  jobs_.clear();
  // Releases callers still in WaitIdle, whose condition also accepts stopping_.
  jobIdle_.notify_all();
}

}  // namespace engine
