#pragma once
// The phone's native side, reached through a bridge.
//
// The game calls native functions by numeric id with text arguments and gets a text back. A
// function that answers later takes a callback id among its arguments (the caller numbers its
// one-shot callbacks) and the native side answers that id once, from any thread; the native
// side may also send named events at any time. Answers and events go into the bridge's
// lock-protected inbox and reach the game only when the main thread drains it:
//
//   NativeBridge bridge(std::make_unique<DesktopNativeSide>());
//   bridge.SetListener(&myListener);
//   ... once per frame, on the main thread:
//   bridge.Drain();   // calls myListener for every answer and event that arrived, in order
//
// The frame loop (or the client module that owns the bridge) calls Drain once per frame.
// Whatever the listener does with an answer (the client runs callbacks a frame later) is its
// own affair.

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace engine {

// The native functions' ids, shared by the game and every native side.
namespace native_function {
inline constexpr int kIns = 0;
inline constexpr int kSetCallback = 1;
inline constexpr int kReportEvent = 2;
inline constexpr int kGetChannelName = 3;
inline constexpr int kGetPkgType = 4;
inline constexpr int kGetDeviceId = 5;
inline constexpr int kGetDeviceInfo = 6;
inline constexpr int kInit = 10;
inline constexpr int kLogin = 11;
inline constexpr int kLogout = 12;
inline constexpr int kOpenUserCenter = 15;
inline constexpr int kQuit = 16;
inline constexpr int kOpenWebView = 17;
inline constexpr int kReview = 18;
inline constexpr int kMoreGame = 19;
inline constexpr int kInitAds = 20;
inline constexpr int kIsVideoAdsReady = 21;
inline constexpr int kShowVideoAds = 22;
inline constexpr int kShowInterAds = 23;
inline constexpr int kShowBannerAds = 24;
inline constexpr int kHideBannerAds = 25;
inline constexpr int kShowNativeAds = 26;
inline constexpr int kHideNativeAds = 27;
inline constexpr int kShowFloatAds = 28;
inline constexpr int kHideFloatAds = 29;
inline constexpr int kInitLeaderboard = 30;
inline constexpr int kShowLeaderboard = 31;
inline constexpr int kReportLeaderboard = 32;
inline constexpr int kShare = 33;
inline constexpr int kVibrator = 34;
inline constexpr int kConnectSns = 35;
inline constexpr int kLocalNotification = 36;
inline constexpr int kCleanNotification = 37;
inline constexpr int kHome = 39;
}  // namespace native_function

// A call to a function the native side does not have.
class NativeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct NativeMessage {
  enum class Kind { Callback, Event };
  Kind kind = Kind::Callback;
  int callbackId = -1;  // Callback only
  std::string event;    // Event only
  std::string content;
};

// The queue between the native side's threads and the main thread.
class NativeInbox {
 public:
  void PostCallback(int callbackId, std::string content);
  void PostEvent(std::string event, std::string content);
  // Everything posted so far, oldest first; the inbox is empty afterwards. Taking from an
  // empty inbox allocates nothing.
  std::vector<NativeMessage> TakeAll();
  std::size_t Size() const;

 private:
  mutable std::mutex mutex_;
  std::vector<NativeMessage> messages_;
};

class NativeSide {
 public:
  virtual ~NativeSide() = default;

  virtual bool HasFunction(int functionId) const = 0;
  // Calls a function; throws NativeError when HasFunction(functionId) is false.
  virtual std::string Call(int functionId, const std::vector<std::string>& args) = 0;

  // Set by the bridge before the first call; the inbox outlives the side.
  void AttachInbox(NativeInbox* inbox) { inbox_ = inbox; }

 protected:
  // For implementations, from any thread: answer a one-shot callback or send a named event.
  // Without an attached inbox the message is dropped.
  void Reply(int callbackId, std::string content);
  void Emit(std::string event, std::string content);

 private:
  std::atomic<NativeInbox*> inbox_{nullptr};
};

class NativeListener {
 public:
  virtual ~NativeListener() = default;
  virtual void OnNativeCallback(int callbackId, const std::string& content) = 0;
  virtual void OnNativeEvent(const std::string& event, const std::string& content) = 0;
};

class NativeBridge {
 public:
  // The thread that makes the bridge is its main thread: only it may drain.
  explicit NativeBridge(std::unique_ptr<NativeSide> side);
  ~NativeBridge();
  NativeBridge(const NativeBridge&) = delete;
  NativeBridge& operator=(const NativeBridge&) = delete;

  bool HasFunction(int functionId) const { return side_->HasFunction(functionId); }
  std::string Call(int functionId, const std::vector<std::string>& args) { return side_->Call(functionId, args); }

  // The listener receives the drained messages; none drops them (with a warning).
  void SetListener(NativeListener* listener) { listener_ = listener; }

  // Once per frame on the main thread: hands every message that arrived before this call to
  // the listener, in arrival order, and returns how many. Messages posted while draining wait
  // for the next drain. An exception from the listener is logged and the drain goes on.
  // Called from another thread it delivers nothing and logs an error.
  std::size_t Drain();
  std::size_t Pending() const { return inbox_.Size(); }

  NativeSide& Side() { return *side_; }
  NativeInbox& Inbox() { return inbox_; }

 private:
  NativeInbox inbox_;  // declared first: the side may post into it until it is gone
  std::unique_ptr<NativeSide> side_;
  NativeListener* listener_ = nullptr;
  std::thread::id mainThread_;
};

}  // namespace engine
