#pragma once
// The contract of the weighted pick (_Scripts::Utils::RandomList): an item with a relative weight.

namespace UI {

class IRandomItem {
 public:
  virtual ~IRandomItem() = default;
  // The item's relative weight; 0 is never picked.
  virtual int Weight() const = 0;
};

}  // namespace UI
