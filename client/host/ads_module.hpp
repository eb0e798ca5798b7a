#pragma once
// AdsModule: adverts. Its Init finishes at once; the native side is asked to set adverts up
// only after that call of onDone returns. In the TV edition Ready creates the publisher's
// advert client and fetches a first advert. Until the advert clients exist, Init only
// finishes and Ready does nothing.

#include "client/host/base_module.hpp"

namespace GameClient {

class AdsModule : public BaseModule {
 public:
  void Init(Done onDone) override { onDone(); }
  void Ready() override {}
  void Destroy() override {}
};

}  // namespace GameClient
