#pragma once
// A local update service on 127.0.0.1 for the hot-update tests: answers the check ("/check",
// and "/api/update/check" as the game-services host does) with the queued replies (the last one
// stays), serves patch files by name under "/PatchDownload/<name>-<version>", can cut one file
// off in the middle of its body, and can hold the check's answer until released. (Kept apart
// from the HTTP server's headers, whose TLS types clash with the game's names.)

#include <memory>
#include <string>
#include <vector>

namespace updatetest {

class UpdatePeer {
 public:
  UpdatePeer();
  ~UpdatePeer();
  UpdatePeer(const UpdatePeer&) = delete;
  UpdatePeer& operator=(const UpdatePeer&) = delete;

  std::string Url(const std::string& path = "") const;
  // While held, a check is received (and counted) but answered only once released.
  void Hold(bool held);
  void Replies(std::vector<std::string> replies);
  void Serve(const std::string& name, std::string content);
  void Cut(std::string name);
  // The "P" field of every check received, in order.
  std::vector<std::string> Checks() const;
  // The names of the files asked for, in order.
  std::vector<std::string> Fetched() const;
  void ClearFetched();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace updatetest
