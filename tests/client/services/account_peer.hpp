#pragma once
// A local account service on 127.0.0.1 for one test: the four form paths, every form body as it
// arrived, one reply for the logins and one for the card binding, and a gate that holds replies
// back. (Kept apart from the HTTP server's headers, whose TLS types clash with the game's names.)

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace accounttest {

class AccountPeer {
 public:
  AccountPeer();
  ~AccountPeer();
  AccountPeer(const AccountPeer&) = delete;
  AccountPeer& operator=(const AccountPeer&) = delete;

  std::string Url() const;
  // "path?body" of every form received, in order.
  std::vector<std::string> Forms() const;
  std::vector<std::string> Paths() const;
  void SetReply(std::string reply);
  void SetBindReply(std::string reply);
  // While held, replies wait (at most five seconds each) until Release.
  void Hold();
  void Release();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// A port on the loopback nothing listens on.
int UnusedPort();

}  // namespace accounttest
