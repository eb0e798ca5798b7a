/*
 * Answers HTTP posts on a loopback server and keeps a record of them for the test. The server's
 * handler runs on another thread than the test, so both reach the shared requests, replies and
 * failing flag under one mutex. Requests returns a copy, which stays stable while more arrive.
 */
#include "tests/client/services/platform_peer.hpp"

#include <httplib.h>

#include <mutex>

#include "tests/support/loopback_server.hpp"

namespace platformtest {

struct PlatformPeer::State {
  mutable std::mutex mutex;
  std::vector<std::string> requests;
  std::vector<std::string> replies;
  bool failing = false;
  testsupport::LoopbackServer http;
};

PlatformPeer::PlatformPeer() : state_(std::make_unique<State>()) {
  State* state = state_.get();
  state->http.server().Post("/api", [state](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard lock(state->mutex);
    // Recorded before the failing check, so that refused tries are counted too.
    state->requests.push_back(req.get_param_value("A") + " " + req.get_param_value("P"));
    if (state->failing) {
      res.status = 503;
      return;
    }
    res.set_content(state->replies.empty() ? std::string(R"({"P":{}})") : state->replies.front(), "application/json");
    // The last reply is never removed, so it answers all later requests.
    if (state->replies.size() > 1) state->replies.erase(state->replies.begin());
  });
  state->http.server().set_keep_alive_max_count(1);
  state->http.Start();
}

// The handler uses the state through a raw pointer, so the server stops before the state is freed.
PlatformPeer::~PlatformPeer() { state_->http.Stop(); }

std::string PlatformPeer::Url() const { return state_->http.Url(""); }

std::vector<std::string> PlatformPeer::Requests() const {
  std::lock_guard lock(state_->mutex);
  return state_->requests;
}

void PlatformPeer::Clear() {
  std::lock_guard lock(state_->mutex);
  state_->requests.clear();
}

void PlatformPeer::Replies(std::vector<std::string> replies) {
  std::lock_guard lock(state_->mutex);
  state_->replies = std::move(replies);
}

void PlatformPeer::Failing(bool failing) {
  std::lock_guard lock(state_->mutex);
  state_->failing = failing;
}

}  // namespace platformtest
