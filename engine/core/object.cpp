#include "engine/core/object.hpp"

#include <atomic>

namespace engine {
namespace {
std::atomic<std::int64_t> nextInstanceId{1};
}

Object::Object() : instanceId_(nextInstanceId.fetch_add(1, std::memory_order_relaxed)) {}

Object::~Object() {
  if (life_) life_->alive = false;
}

const std::shared_ptr<detail::LifeToken>& Object::LifeToken() const {
  if (!life_) {
    life_ = std::make_shared<detail::LifeToken>();
    life_->alive = !dead_;
  }
  return life_;
}

void Object::MarkDead() {
  dead_ = true;
  if (life_) life_->alive = false;
}

}  // namespace engine
