#pragma once
// NativeBackPress: turns the phone's back key into the native side's quit. Once per frame, on
// Android only, a back key (the escape key code) released in this frame calls
// Client::Ins()->Native->Quit().

#include "engine/core/engine.hpp"

namespace GameClient {

class NativeBackPress : public engine::Behaviour {
 protected:
  void Update() override;
};

}  // namespace GameClient
