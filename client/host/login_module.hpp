#pragma once
// LoginModule: the player's login. On most builds the native side logs the player in and hands
// the result over in its start-up answer. With the publisher's own account in use (the
// configuration's "UseZembra", or a user name stored by an earlier login), Init logs in
// automatically with the stored credentials and finishes once the service has answered; an
// account without a bound ID card then gets the account dialog on its ID-card panel.

#include <functional>
#include <memory>

#include "client/host/base_module.hpp"
#include "framework/json/json.hpp"

namespace GameClient {

class LoginModule : public BaseModule {
 public:
  using JObjectPtr = VelPlugin::Data::Json::JObjectPtr;
  using LoginDone = std::function<void(const JObjectPtr&)>;

  static constexpr const char* LOGOUT_EVENT = "User.Logout";

  void Init(Done onDone) override;
  void Ready() override {}
  void Destroy() override {}

  // The publisher account's dialog, or the native side's login.
  void Login(bool isAuto, LoginDone cb);
  void Logout();
  void OpenUserCenter();

  // The logged-in account, or none.
  JObjectPtr LoginData;

 private:
  // Replies that arrive after the module is gone find this expired.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace GameClient
