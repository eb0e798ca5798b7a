#pragma once
// NativeModule: the client's bridge to the phone's native side. Its Init finishes when the
// native side has answered the bridge's start-up call; Ready registers the handler of the
// named native event "Config.Update". Until the bridge is attached to this module, Init
// finishes at once and the native calls below do nothing.

#include "client/host/base_module.hpp"

namespace GameClient {

class NativeModule : public BaseModule {
 public:
  void Init(Done onDone) override { onDone(); }
  void Ready() override {}
  void Destroy() override {}

  // Clears every local notification the app has scheduled.
  virtual void CleanNotification() {}
};

}  // namespace GameClient
