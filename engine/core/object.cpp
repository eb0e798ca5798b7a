#include "engine/core/object.hpp"

#include <atomic>

#include "engine/core/recycling_allocator.hpp"

namespace engine {
namespace {
std::atomic<std::int64_t> nextInstanceId{1};
}  // namespace

// Tokens come with every object and outlive it while Refs hold them: their blocks are recycled,
// so making objects costs no more than before tokens came with them, and they come from slabs
// of their own, so they do not sit between the objects (and the components' walks over them).
Object::Object()
    : instanceId_(nextInstanceId.fetch_add(1, std::memory_order_relaxed)),
      life_(std::allocate_shared<detail::LifeToken>(SlabAllocator<detail::LifeToken>())) {}

Object::~Object() {
  if (life_) life_->alive = false;
}

void Object::MarkDead() {
  dead_ = true;
  if (life_) life_->alive = false;
}

}  // namespace engine
