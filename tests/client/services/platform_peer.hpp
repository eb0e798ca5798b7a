#pragma once
// A local game-services platform on 127.0.0.1 for one test: its "/api" endpoint records every
// request as "<A> <P>" and answers with the replies given, in order (the last one repeats), or
// with 503 while failing. (Kept apart from the HTTP server's headers, whose TLS types clash
// with the game's names.)

#include <memory>
#include <string>
#include <vector>

namespace platformtest {

class PlatformPeer {
 public:
  PlatformPeer();
  ~PlatformPeer();
  PlatformPeer(const PlatformPeer&) = delete;
  PlatformPeer& operator=(const PlatformPeer&) = delete;

  std::string Url() const;
  std::vector<std::string> Requests() const;
  void Clear();
  void Replies(std::vector<std::string> replies);
  void Failing(bool failing);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace platformtest
