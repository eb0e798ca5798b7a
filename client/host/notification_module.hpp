#pragma once
// NotificationModule: local notifications. Init clears every scheduled notification, then
// finishes. The host calls Register when the application goes to the background and Clean
// when it comes back, both only once the client has finished initialising.

#include "client/host/base_module.hpp"

namespace GameClient {

class NotificationModule : public BaseModule {
 public:
  void Init(Done onDone) override;
  void Ready() override {}
  void Destroy() override {}

  // Clears all scheduled notifications of the app (through the native module).
  virtual void Clean();
  // Schedules the daily repeating notifications; nothing while none is kept.
  virtual void Register() {}
};

}  // namespace GameClient
