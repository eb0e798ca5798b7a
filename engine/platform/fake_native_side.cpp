/*
 * Plays scripted answers to native calls and posts delayed replies and events from one worker
 * thread. A call is recorded, then its script runs on the caller's thread; the script may queue
 * jobs, which the worker runs in order. One mutex guards scripts, records and the job queue.
 */
#include "engine/platform/fake_native_side.hpp"

#include <utility>

namespace engine {

FakeNativeSide::FakeNativeSide() : worker_([this] { Run(); }) {}

FakeNativeSide::~FakeNativeSide() {
  {
    std::lock_guard lock(mutex_);
    // Set under the mutex so the worker cannot miss it between testing its condition and going to
    // sleep.
    stopping_ = true;
  }
  wake_.notify_all();
  // Returns after the jobs still queued have run, since the worker leaves only on an empty queue.
  worker_.join();
}

void FakeNativeSide::On(int functionId, Script script) {
  std::lock_guard lock(mutex_);
  scripts_[functionId] = std::move(script);
}

void FakeNativeSide::Answer(int functionId, std::string result) {
  On(functionId, [result = std::move(result)](FakeNativeSide&, const Args&) { return result; });
}

bool FakeNativeSide::HasFunction(int functionId) const {
  std::lock_guard lock(mutex_);
  return scripts_.count(functionId) != 0;
}

std::string FakeNativeSide::Call(int functionId, const Args& args) {
  Script script;
  {
    std::lock_guard lock(mutex_);
    calls_.push_back(RecordedCall{functionId, args});
    auto it = scripts_.find(functionId);
    if (it == scripts_.end()) throw NativeError("the fake native side has no function " + std::to_string(functionId));
    // Copied so that it runs unlocked: a script that calls ReplyLater or On takes this same
    // non-recursive mutex.
    script = it->second;
  }
  return script(*this, args);
}

void FakeNativeSide::ReplyLater(int callbackId, std::string content) {
  Post([this, callbackId, content = std::move(content)]() mutable { Reply(callbackId, std::move(content)); });
}

void FakeNativeSide::EmitLater(std::string event, std::string content) {
  Post([this, event = std::move(event), content = std::move(content)]() mutable {
    Emit(std::move(event), std::move(content));
  });
}

void FakeNativeSide::WaitIdle() {
  std::unique_lock lock(mutex_);
  // An empty queue is not enough, as a job leaves it before it runs; busy_ covers that gap. Never
  // wait from inside a job, where busy_ stays true.
  idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

std::vector<FakeNativeSide::RecordedCall> FakeNativeSide::Calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

void FakeNativeSide::Post(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void FakeNativeSide::Run() {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    if (jobs_.empty()) return;  // stopping, with nothing left to post
    std::function<void()> job = std::move(jobs_.front());
    jobs_.pop_front();
    busy_ = true;
    lock.unlock();
    // Runs unlocked so that other threads can queue more work meanwhile.
    job();
    lock.lock();
    busy_ = false;
    if (jobs_.empty()) idle_.notify_all();
  }
}

}  // namespace engine
