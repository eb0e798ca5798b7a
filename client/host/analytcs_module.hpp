#pragma once
// AnalytcsModule: analytics events and the game-services client. Its Init starts the
// game-services client and sets the device id as its current account, then finishes in the
// same call. Until that client is started here, Init only finishes.

#include "client/host/base_module.hpp"

namespace GameClient {

class AnalytcsModule : public BaseModule {
 public:
  void Init(Done onDone) override { onDone(); }
  void Ready() override {}
  void Destroy() override {}
};

}  // namespace GameClient
