/*
 * Polls for the escape key's release every frame and passes it to the live host's native module,
 * doing nothing when either is absent.
 */
#include "client/host/native_back_press.hpp"

#include "client/host/client.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/device.hpp"

namespace GameClient {

void NativeBackPress::Update() {
  if (engine::Device::Platform() != engine::RuntimePlatform::Android) return;
  if (!engine::Input::GetKeyUp(engine::KeyCode::Escape)) return;
  Client* client = Client::Ins();
  if (client && client->Native) client->Native->Quit();
}

}  // namespace GameClient
