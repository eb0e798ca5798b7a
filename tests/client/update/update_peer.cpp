/*
 * Runs an HTTP server whose handlers and the test's own calls meet in one mutex-guarded State. The
 * constructor registers the routes before it starts the server; afterwards the test changes
 * replies, files and the hold while requests come in, and reads back copies of what was asked.
 */
#include "tests/client/update/update_peer.hpp"

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <utility>

#include "tests/support/loopback_server.hpp"

namespace updatetest {

struct UpdatePeer::State {
  mutable std::mutex mutex;
  std::condition_variable released;
  bool held = false;
  std::vector<std::string> checkReplies;
  std::vector<std::string> checks;
  std::vector<std::string> fetched;
  std::map<std::string, std::string> files;
  std::string cut;
  // Declared last so that it is destroyed first, while the mutex and condition variable its
  // handlers use still exist.
  testsupport::LoopbackServer http;
};

UpdatePeer::UpdatePeer() : state_(std::make_unique<State>()) {
  State* s = state_.get();
  const auto check = [s](const httplib::Request& req, httplib::Response& res) {
    std::unique_lock lock(s->mutex);
    s->checks.push_back(req.has_param("P") ? req.get_param_value("P") : std::string("<none>"));
    // Bounded, so a failing test cannot hang the server.
    s->released.wait_for(lock, std::chrono::seconds(120), [s] { return !s->held; });
    res.set_content(s->checkReplies.empty() ? std::string("{}") : s->checkReplies.front(), "application/json");
    // Replies {A, B} answer three checks with A, B, B.
    if (s->checkReplies.size() > 1) s->checkReplies.erase(s->checkReplies.begin());
  };
  s->http.server().Post("/check", check);
  s->http.server().Post("/api/update/check", check);
  // The greedy group splits at the last hyphen: "a-b-2" asks for "a-b", and the version is
  // ignored.
  s->http.server().Get(R"(/PatchDownload/(.+)-(\d+))", [s](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard lock(s->mutex);
    const std::string name = req.matches[1];
    // Recorded before the lookup, so names answered with 404 count too.
    s->fetched.push_back(name);
    const auto file = s->files.find(name);
    if (file == s->files.end()) {
      res.status = 404;
      return;
    }
    if (name == s->cut) {
      // Copied because the provider runs after this handler has returned and released the lock.
      const std::string body = file->second;
      res.set_content_provider(body.size(), "application/octet-stream",
                               [body](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                 // The full length is announced but half is sent, 4 bytes of 9, so
                                 // the client sees a short body.
                                 if (offset == 0) sink.write(body.data(), body.size() / 2);
                                 return false;  // the connection drops mid-body
                               });
      return;
    }
    res.set_content(file->second, "application/octet-stream");
  });
  s->http.server().set_keep_alive_max_count(1);
  s->http.Start();
}

UpdatePeer::~UpdatePeer() {
  // Wakes a check still held, which could otherwise keep its handler waiting out the 120 seconds
  // during the stop.
  Hold(false);
  state_->http.Stop();
}

std::string UpdatePeer::Url(const std::string& path) const { return state_->http.Url(path); }

void UpdatePeer::Hold(bool held) {
  std::lock_guard lock(state_->mutex);
  state_->held = held;
  state_->released.notify_all();
}

void UpdatePeer::Replies(std::vector<std::string> replies) {
  std::lock_guard lock(state_->mutex);
  state_->checkReplies = std::move(replies);
}

void UpdatePeer::Serve(const std::string& name, std::string content) {
  std::lock_guard lock(state_->mutex);
  state_->files[name] = std::move(content);
}

void UpdatePeer::Cut(std::string name) {
  std::lock_guard lock(state_->mutex);
  state_->cut = std::move(name);
}

std::vector<std::string> UpdatePeer::Checks() const {
  std::lock_guard lock(state_->mutex);
  return state_->checks;
}

std::vector<std::string> UpdatePeer::Fetched() const {
  std::lock_guard lock(state_->mutex);
  return state_->fetched;
}

void UpdatePeer::ClearFetched() {
  std::lock_guard lock(state_->mutex);
  state_->fetched.clear();
}

}  // namespace updatetest
