#pragma once
// A scriptable native side for tests. Calls are recorded and answered by scripts; one-shot
// answers and named events are posted from a worker thread of the fake's own, as a phone's
// native side would, so tests see them cross threads into the bridge's inbox.
//
//   auto fake = std::make_unique<FakeNativeSide>();
//   fake->On(native_function::kLogin, [](FakeNativeSide& f, const auto& args) {
//     f.ReplyLater(std::stoi(args[1]), R"({"ok":true})");
//     return std::string();
//   });
//   ...
//   fake->WaitIdle();   // everything asked for has been posted
//   bridge.Drain();

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/native_side.hpp"

namespace engine {

class FakeNativeSide : public NativeSide {
 public:
  using Args = std::vector<std::string>;
  using Script = std::function<std::string(FakeNativeSide& fake, const Args& args)>;

  struct RecordedCall {
    int functionId;
    Args args;
  };

  FakeNativeSide();
  ~FakeNativeSide() override;
  FakeNativeSide(const FakeNativeSide&) = delete;
  FakeNativeSide& operator=(const FakeNativeSide&) = delete;

  // Defines a function by its script, or by a fixed result.
  void On(int functionId, Script script);
  void Answer(int functionId, std::string result);

  bool HasFunction(int functionId) const override;
  // Records the call (also of functions it lacks), then runs the script or throws NativeError.
  std::string Call(int functionId, const Args& args) override;

  // Posted from the worker thread, in the order asked.
  void ReplyLater(int callbackId, std::string content);
  void EmitLater(std::string event, std::string content);
  // Blocks until the worker has posted everything asked for so far.
  void WaitIdle();

  std::vector<RecordedCall> Calls() const;
  std::thread::id WorkerThread() const { return worker_.get_id(); }

 private:
  void Post(std::function<void()> job);
  void Run();

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::function<void()>> jobs_;
  bool busy_ = false;
  bool stopping_ = false;
  std::map<int, Script> scripts_;
  std::vector<RecordedCall> calls_;
  std::thread worker_;  // last: starts after every member it uses
};

}  // namespace engine
