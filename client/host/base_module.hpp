#pragma once
// BaseModule: a module of the client host. The host creates its modules in a fixed order,
// calls Init on one after another (each may finish in a later frame), then Ready on all of
// them, and Destroy on all of them when the host goes.

#include <functional>

namespace GameClient {

class BaseModule {
 public:
  using Done = std::function<void()>;

  virtual ~BaseModule() = default;

  // Prepares the module; calls onDone exactly once when the module is ready for use, at once
  // or in a later frame.
  virtual void Init(Done onDone) = 0;
  // Called on every module after all modules have finished Init.
  virtual void Ready() = 0;
  // Called on every module when the client host is destroyed.
  virtual void Destroy() = 0;
};

}  // namespace GameClient
