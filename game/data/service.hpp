#pragma once
// A game service: made and initialised once by the service registry at start-up, saved by it
// when the application pauses or quits.

class IService {
 public:
  virtual ~IService() = default;
  // Reads what the service needs (tables, stored records). Called once, in the registry's order.
  virtual void Init() = 0;
  // Writes the service's state to the store; services without state do nothing.
  virtual void Save() = 0;
};
