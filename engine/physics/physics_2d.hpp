#pragma once
// The 2D physics world of the running engine: settings, the layer collision matrix, layer
// names, and the step the engine runs in every fixed step (its Physics phase).
//
// A step, in order: bodies move (see Rigidbody2D); every enabled collider on an active object
// gets its world shape (kept from the last step while its pose, layer and shape stay as they
// were, so a step costs little for what did not move); pairs are found (layers that do not collide are never compared); then
// the callbacks run: enter for new contacts and stay for lasting ones, in the order of the
// pairs' collider ids, then exit for the contacts that ended, in the same order; each pair
// tells the side with the lower id first. A behaviour added during a step hears the callbacks
// made after it came. A callback is only
// made while both colliders are still enabled and active, so a collider switched off by an
// earlier callback of the step reports nothing more in it. A collider that is disabled,
// deactivated or destroyed ends its contacts at once: the other side is told OnTrigger/
// CollisionExit2D right then (and its own object too, when that is still active). Callbacks
// reach every woken behaviour of the object, enabled or not. Steps do not run while the time
// scale is 0, because the engine runs no fixed steps then.

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/math/vector.hpp"

namespace engine {

class Collider2D;

class Physics2D {
 public:
  // Default (0, -9.81).
  static Vector2 gravity();
  static void SetGravity(Vector2 gravity);

  // Layers 0..31; everything collides until told otherwise. Out-of-range layers are refused
  // with a log line.
  static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layerA, int layerB);
  // Every layer collides with every layer again, gravity back to its default.
  static void ResetSettings();

  // Runs one step of `deltaTime` seconds now. The engine does this by itself in every fixed
  // step; call it directly only where no engine frame runs. A call from inside a physics
  // callback is refused with a log line.
  static void Simulate(float deltaTime);

  // The first enabled collider (lowest id) whose shape holds the point, on a layer in
  // `layerMask` (bit n for layer n); none when no collider does.
  static Collider2D* OverlapPoint(Vector2 point, int layerMask = -1);

  static std::size_t colliderCount();
  static std::size_t contactCount();
};

// Names of the 32 layers. Layers 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast",
// 4 "Water" and 5 "UI" are named from the start.
class LayerMask {
 public:
  // -1 when no layer has the name.
  static int NameToLayer(std::string_view name);
  // Empty for unnamed or out-of-range layers.
  static std::string LayerToName(int layer);
  // Refused with a log line for layers outside 0..31.
  static bool SetLayerName(int layer, std::string name);
  // Bits of the named layers; unknown names add nothing.
  static int GetMask(std::initializer_list<std::string_view> names);
};

}  // namespace engine
