#include "client/host/notification_module.hpp"

#include "client/host/client.hpp"

namespace GameClient {

void NotificationModule::Init(Done onDone) {
  Clean();
  onDone();
}

void NotificationModule::Clean() {
  Client* client = Client::Ins();
  if (client && client->Native) client->Native->CleanNotification();
}

}  // namespace GameClient
