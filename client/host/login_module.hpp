#pragma once
// LoginModule: login. Its Init finishes at once, or, when the publisher's account is in use,
// after the automatic login has answered. Until the account client exists, Init only
// finishes.

#include "client/host/base_module.hpp"

namespace GameClient {

class LoginModule : public BaseModule {
 public:
  void Init(Done onDone) override { onDone(); }
  void Ready() override {}
  void Destroy() override {}
};

}  // namespace GameClient
