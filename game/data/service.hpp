#pragma once
// A game service: made and initialised once by the service registry at start-up, saved by it
// when the application pauses or quits. A service whose Init raised is replaced by the registry
// with an empty one that reads as not Available: code that depends on it loads nothing from it
// and saves nothing over the records it could not read.

class IService {
 public:
  virtual ~IService() = default;
  // Reads what the service needs (tables, stored records). Called once, in the registry's order.
  virtual void Init() = 0;
  // Writes the service's state to the store; services without state do nothing.
  virtual void Save() = 0;

  // False for the empty stand-in of a service whose Init raised.
  bool Available() const { return available_; }
  void MarkUnavailable() { available_ = false; }

 private:
  bool available_ = true;
};
