#include "framework/http/http_manager.hpp"

#include <exception>
#include <utility>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/loggable_url.hpp"
#include "engine/core/time.hpp"

namespace VelPlugin::Http {

namespace {

// The web requests of this manager go to servers: a file: address is refused.
engine::WebRequestOptions ServerAddress() {
  engine::WebRequestOptions options;
  options.allowFile = false;
  return options;
}

}  // namespace

engine::Ref<HttpManager> HttpManager::_ins;

void HttpRequest::CallOnDone(const std::optional<std::string>& error) const {
  if (onDone) onDone(error, www);
}

void HttpRequest::CallOnProgress() const {
  if (onProgress) onProgress(www ? www->DownloadProgress() : 0.0f);
}

HttpManager* HttpManager::ins() {
  if (HttpManager* manager = _ins.Get()) return manager;
  engine::GameObject* object = engine::GameObject::Create(kObjectName);
  if (!object) return nullptr;
  engine::DontDestroyOnLoad(object);
  // Awake makes the new component the manager.
  HttpManager* manager = object->AddComponent<HttpManager>();
  _ins = manager;
  return manager;
}

void HttpManager::SetIns(HttpManager* manager) { _ins = manager; }

void HttpManager::Awake() { _ins = this; }

void HttpManager::OnDestroy() {
  if (_ins.Get() == this) _ins.Reset();
  auto requests = std::move(_reqests);
  _reqests.clear();
  for (const auto& request : requests)
    if (request->www) request->www->Abort();
}

void HttpManager::Enqueue(engine::WebRequestPtr www, OnHttpResponse onResponse, OnProgress onProgress, float timeOut) {
  HttpManager* manager = ins();
  if (!manager) {
    engine::Log::Error("HttpManager: no engine runs; the request to " + engine::LoggableUrl(www->Url()) + " is dropped");
    www->Abort();
    return;
  }
  auto request = std::make_shared<HttpRequest>();
  request->www = std::move(www);
  request->onDone = std::move(onResponse);
  request->onProgress = std::move(onProgress);
  request->AddTime = static_cast<float>(engine::Time::realtimeSinceStartup());
  request->TimeOut = timeOut;
  manager->_reqests.push_back(std::move(request));
}

void HttpManager::Get(std::string url, OnHttpResponse onResponse, OnProgress onProgress, float TimeOut) {
  Enqueue(engine::WebRequests::Main().Get(std::move(url), ServerAddress()), std::move(onResponse), std::move(onProgress),
          TimeOut);
}

void HttpManager::Post(std::string url, const engine::WebForm& form, OnHttpResponse onResponse, OnProgress onProgress,
                       float timeOut) {
  Enqueue(engine::WebRequests::Main().Post(std::move(url), form, ServerAddress()), std::move(onResponse),
          std::move(onProgress), timeOut);
}

void HttpManager::SimpleGet(std::string url, OnHttpResponse onResponse, OnProgress onProgress) {
  Get(std::move(url), std::move(onResponse), std::move(onProgress), DEFAUT_TIMEOUT);
}

void HttpManager::SimplePost(std::string url, const engine::WebForm& form, OnHttpResponse onResponse,
                             OnProgress onProgress) {
  Post(std::move(url), form, std::move(onResponse), std::move(onProgress), DEFAUT_TIMEOUT);
}

void HttpManager::Update() {
  // Transfers advance only when the web-request set is polled. Another user's callback that
  // raises there must not cost this queue its pass.
  try {
    engine::WebRequests::Main().Poll();
  } catch (const std::exception& error) {
    engine::Log::Exception(error);
  }
  PollQueue();
}

void HttpManager::PollQueue() {
  const float now = static_cast<float>(engine::Time::realtimeSinceStartup());
  std::size_t i = 0;
  while (i < _reqests.size()) {
    // A copy: a callback may queue requests (growing the vector) while this one is reported.
    const std::shared_ptr<HttpRequest> request = _reqests[i];
    if (request->www->IsDone()) {
      _reqests.erase(_reqests.begin() + static_cast<std::ptrdiff_t>(i));
      const std::string& error = request->www->Error();
      request->CallOnDone(error.empty() ? std::nullopt : std::optional<std::string>(error));
    } else if (request->TimeOut > 0 && now - request->AddTime >= request->TimeOut) {
      // Leaves the queue before its callback runs, and its transfer stops: a time-out is
      // reported once, whatever the callback does.
      _reqests.erase(_reqests.begin() + static_cast<std::ptrdiff_t>(i));
      request->www->Abort();
      request->CallOnDone(std::string(TIMEOUT_ERROR));
    } else {
      ++i;
    }
    request->CallOnProgress();
  }
}

}  // namespace VelPlugin::Http
