/*
 * Runs a loopback HTTP server whose handlers record incoming forms and send back configurable
 * JSON. Server threads and the test share one State: a request passes the optional gate, then
 * takes the mutex, is recorded and gets its reply. The getters and setters take the same mutex.
 */
#include "tests/client/services/account_peer.hpp"

#include <httplib.h>

#include <mutex>

#include "tests/support/loopback_server.hpp"

namespace accounttest {

// The mutex guards the two lists and the two replies. The hold flag is atomic because handlers
// read it before locking.
struct AccountPeer::State {
  mutable std::mutex mutex;
  std::vector<std::string> forms;
  std::vector<std::string> paths;
  std::string reply = R"({"code":0,"data":{"username":"pilot_01","password":"secret1","open_id":"o-1",)"
                      R"("token":"t+1/=","id_card":true}})";
  std::string bindReply = R"({"code":0})";
  std::atomic<bool> hold{false};
  testsupport::Gate gate;
  testsupport::LoopbackServer http;
};

AccountPeer::AccountPeer() : state_(std::make_unique<State>()) {
  // The handlers keep this plain pointer, which stays valid because the State lives on the heap
  // until the destructor has stopped the server.
  State* state = state_.get();
  for (const char* path : {"/ucenter/user/login_with_visitor", "/ucenter/user/login_with_username",
                           "/ucenter/user/register_with_username", "/ucenter/user/bind_card"}) {
    state->http.server().Post(path, [state](const httplib::Request& req, httplib::Response& res) {
      // Waiting happens before locking, so a held request blocks no getter or setter. It is
      // recorded after its release and gets the reply set by then.
      if (state->hold) state->gate.Wait();
      std::lock_guard lock(state->mutex);
      state->forms.push_back(req.path + "?" + req.body);
      state->paths.push_back(req.path);
      res.set_content(req.path == "/ucenter/user/bind_card" ? state->bindReply : state->reply, "application/json");
    });
  }
  // One request per connection, so no idle kept-alive connection is left for Stop to wait on.
  state->http.server().set_keep_alive_max_count(1);
  state->http.Start();
}

AccountPeer::~AccountPeer() {
  // Opened first, so that handlers still waiting at the gate can finish before the server stops.
  state_->gate.Open();
  state_->http.Stop();
}

std::string AccountPeer::Url() const { return state_->http.Url(""); }

std::vector<std::string> AccountPeer::Forms() const {
  std::lock_guard lock(state_->mutex);
  return state_->forms;
}

std::vector<std::string> AccountPeer::Paths() const {
  std::lock_guard lock(state_->mutex);
  return state_->paths;
}

void AccountPeer::SetReply(std::string reply) {
  std::lock_guard lock(state_->mutex);
  state_->reply = std::move(reply);
}

void AccountPeer::SetBindReply(std::string reply) {
  std::lock_guard lock(state_->mutex);
  state_->bindReply = std::move(reply);
}

void AccountPeer::Hold() { state_->hold = true; }
// Leaves the hold flag set; later requests still go through the gate's Wait.
void AccountPeer::Release() { state_->gate.Open(); }

int UnusedPort() { return testsupport::UnusedLoopbackPort(); }

}  // namespace accounttest
