#pragma once
// Object: the base of game objects and components (an instance id and a liveness token), and
// Ref<T>, the weak handle that reads as none once its object has been destroyed.

#include <cstdint>
#include <memory>

namespace engine {

namespace detail {
// Shared by an object and every Ref that points at it; cleared when the object is destroyed.
struct LifeToken {
  bool alive = true;
};
}  // namespace detail

class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  // Unique for the run, never reused.
  std::int64_t GetInstanceID() const { return instanceId_; }
  // False from the moment the object is destroyed (for Destroy, at the end of the frame).
  bool IsAlive() const { return !dead_; }
  // True once Destroy was called (the object still answers until the end of the frame).
  bool IsDestroyPending() const { return destroyPending_; }
  // True from the moment its destruction began (hooks running) until it is gone.
  bool IsDestroying() const { return destroying_ || dead_; }

  // The token Refs share; made with the object, so handing out a Ref never allocates.
  const std::shared_ptr<detail::LifeToken>& LifeToken() const { return life_; }

 protected:
  Object();

 private:
  friend class Engine;
  void MarkDead();

  std::int64_t instanceId_;
  std::shared_ptr<detail::LifeToken> life_;
  bool dead_ = false;
  bool destroyPending_ = false;
  bool destroying_ = false;  // OnDisable/OnDestroy are running
};

// A weak handle to a game object or component. Reads as none (Get() == nullptr, false in a
// test) once the object is destroyed; before that, also while a Destroy is pending, it answers.
template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : ptr_(object) {
    if (object) life_ = static_cast<const Object*>(object)->LifeToken();
  }
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.Get()) {}

  T* Get() const { return (life_ && life_->alive) ? ptr_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  // True when the handle pointed at an object that has since been destroyed.
  bool WasDestroyed() const { return life_ && !life_->alive; }
  void Reset() {
    life_.reset();
    ptr_ = nullptr;
  }

  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

 private:
  std::shared_ptr<detail::LifeToken> life_;
  T* ptr_ = nullptr;
};

}  // namespace engine
