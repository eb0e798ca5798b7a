#pragma once
// UpdateManager: the hot-update client. What stands here so far is the patch version of the
// local patch index, which the package version of the game's identity reads; the update
// check, the downloads and the listener come with the rest of the client.

#include <cstdint>

namespace VelPlugin::Update {

class UpdateManager {
 public:
  static UpdateManager* Ins();

  // The patch version of the local patch index file, read at each call: 0 when there is no
  // file, and also (logged) when it cannot be read.
  std::int32_t PatchVersionCode() const;
};

}  // namespace VelPlugin::Update
