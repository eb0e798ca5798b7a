#pragma once
// HttpManager: the game's own HTTP requests (update check, patch downloads, account service).
// A request is a web read of engine/net (a GET of a URL or a POST of a web form) that starts at
// once and is then polled once per frame by the manager's Update; when it finishes, or when its
// time-out has passed in real time, the caller's callback receives the outcome and the request
// leaves the queue.
//
// Polling (once per frame, in Update): the main web-request set is advanced first, then the
// queue is walked in order with one reading of real time for the whole pass:
//   - a finished request leaves the queue, then its completion callback gets (none, www) on
//     success or (the read's error text, www) on failure;
//   - else a request whose TimeOut is above 0 and whose age is at least TimeOut leaves the
//     queue, its transfer is aborted, and the completion callback gets ("TimeOut", www);
//   - in every case the progress callback is then called with the read's progress.
// A finished request therefore wins over its time-out in the same pass. The queue length is read
// before every step, so a request queued by a callback is polled in the same pass. A callback
// that raises ends the pass (the rest of the queue is polled next frame); since a request
// leaves the queue before its completion callback runs, that callback runs at most once.
// Time-outs count real time since start-up, so they run on while the time scale is zero.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/net/web_request.hpp"

namespace VelPlugin::Http {

// error: none on success, the web read's error text when it failed, or "TimeOut".
using OnHttpResponse = std::function<void(const std::optional<std::string>& error, const engine::WebRequestPtr& www)>;
// progress: the web read's download progress, 0 to 1.
using OnProgress = std::function<void(float progress)>;

class HttpRequest {
 public:
  engine::WebRequestPtr www;
  OnHttpResponse onDone;
  OnProgress onProgress;
  // Real time since start-up, in seconds, when the request was queued.
  float AddTime = 0;
  // Seconds of real time the request may take; zero or less: no time-out.
  float TimeOut = -1;

  // onDone(error, www) when onDone is set.
  void CallOnDone(const std::optional<std::string>& error) const;
  // onProgress(progress of www) when onProgress is set.
  void CallOnProgress() const;
};

class HttpManager : public engine::Behaviour {
 public:
  static constexpr const char* TIMEOUT_ERROR = "TimeOut";
  static constexpr float DEFAUT_TIMEOUT = 20.0f;
  // The name of the persistent object the manager makes for itself.
  static constexpr const char* kObjectName = "HttpManager(Auto)";

  // The manager; when there is none (or it was destroyed) a persistent object
  // "HttpManager(Auto)" is made with a new manager. Null only when no engine runs.
  static HttpManager* ins();
  static void SetIns(HttpManager* manager);

  // Queues a GET of url. With no engine running nothing is queued (an error is logged).
  static void Get(std::string url, OnHttpResponse onResponse, OnProgress onProgress = nullptr, float TimeOut = -1);
  // Queues a POST of the form's fields to url.
  static void Post(std::string url, const engine::WebForm& form, OnHttpResponse onResponse,
                   OnProgress onProgress = nullptr, float timeOut = -1);
  // Get and Post with the time-out DEFAUT_TIMEOUT.
  static void SimpleGet(std::string url, OnHttpResponse onResponse, OnProgress onProgress = nullptr);
  static void SimplePost(std::string url, const engine::WebForm& form, OnHttpResponse onResponse,
                         OnProgress onProgress = nullptr);

  // Requests queued and not yet reported.
  std::size_t QueueLength() const { return _reqests.size(); }

  void Awake() override;
  void Update() override;
  // Aborts the transfers still queued: nobody is left to report them to.
  void OnDestroy() override;

 private:
  static void Enqueue(engine::WebRequestPtr www, OnHttpResponse onResponse, OnProgress onProgress, float timeOut);
  void PollQueue();

  static engine::Ref<HttpManager> _ins;
  std::vector<std::shared_ptr<HttpRequest>> _reqests;
};

}  // namespace VelPlugin::Http
