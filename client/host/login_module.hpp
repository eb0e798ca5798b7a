#pragma once
// LoginModule: login. Its Init finishes at once, or, when the publisher's account is in use,
// after the automatic login has answered. Until the account client exists, Init only
// finishes.

#include "client/host/base_module.hpp"
#include "framework/json/json.hpp"

namespace GameClient {

class LoginModule : public BaseModule {
 public:
  void Init(Done onDone) override { onDone(); }
  void Ready() override {}
  void Destroy() override {}

  // The logged-in account, or none; the native side's start-up answer sets it.
  VelPlugin::Data::Json::JObjectPtr LoginData;
};

}  // namespace GameClient
